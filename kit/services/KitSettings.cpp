#include "kit/services/KitSettings.h"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace kit {

std::optional<std::string> KitSettings::text(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::int64_t KitSettings::number(const char* name, std::int64_t defaultValue, std::int64_t min,
                                 std::int64_t max) {
    auto value = text(name);
    if (!value) return defaultValue;
    std::int64_t parsed = 0;
    const char* first = value->data();
    const char* last = first + value->size();
    auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last || parsed < min || parsed > max) {
        std::cerr << "Kit settings: " << name << "=\"" << *value << "\" is not a number from " << min
                  << " to " << max << "; using " << defaultValue << '\n';
        return defaultValue;
    }
    return parsed;
}

namespace {

// Why address may not be used, or empty when it may.
std::string refusal(const ServiceAddress& address, KitSettings::AddressForm form) {
    if (address.scheme() != "https" && address.scheme() != "http") return "only http and https are allowed";
    // Checked before the host: a user name ahead of a loopback-looking text is how a check of the
    // text's start is fooled.
    if (address.hasUserInfo()) return "a user name or password is not allowed";
    if (address.scheme() == "http" && !address.isLoopback())
        return "plain http is allowed only to this machine (localhost, 127.x.x.x, [::1]); use https";
    if (form == KitSettings::AddressForm::Origin &&
        (address.path() != "/" || address.hasQuery() || address.hasFragment()))
        return "only a scheme, host and port are allowed, without a path, query or fragment";
    if (address.hasFragment()) return "a fragment (\"#...\") is not allowed";
    return {};
}

}  // namespace

std::optional<ServiceAddress> KitSettings::address(const char* name, AddressForm form) {
    auto value = text(name);
    if (!value) return std::nullopt;
    std::string reason;
    try {
        ServiceAddress address = ServiceAddress::parse(*value);
        reason = refusal(address, form);
        if (reason.empty()) return address;
    } catch (const std::invalid_argument& failure) {
        reason = std::string("not an address: ") + failure.what();
    }
    // The value itself is left out: it may hold a password.
    std::cerr << "Kit settings: " << name << " refused (" << reason << "); treated as unset\n";
    return std::nullopt;
}

}  // namespace kit
