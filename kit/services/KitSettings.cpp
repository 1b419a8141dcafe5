/*
 * Reads the kit's settings from environment variables: text treats an unset or empty variable as
 * absent, and number and address build on it, answering the default or nothing after one line on
 * stderr when the value is refused.
 */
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
    // from_chars stops at the first character that is not a digit, so "10ms" parses as 10 with end
    // short of last and is refused as a whole; a leading '+' or space also fails.
    if (error != std::errc() || end != last || parsed < min || parsed > max) {
        std::cerr << "bandora-free: " << name << "=\"" << *value << "\" is not a number from " << min
                  << " to " << max << "; using " << defaultValue << '\n';
        return defaultValue;
    }
    return parsed;
}

std::optional<ServiceAddress> KitSettings::address(const char* name, AddressForm form) {
    auto value = text(name);
    if (!value) return std::nullopt;
    try {
        return ServiceAddress::parseToSend(*value, form);
    } catch (const std::invalid_argument& failure) {
        // The value itself is left out: it may hold a password.
        std::cerr << "bandora-free: " << name << " refused (" << failure.what() << "); treated as unset\n";
        return std::nullopt;
    }
}

}  // namespace kit
