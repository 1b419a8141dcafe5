#include "app/AppSettings.h"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "kit/services/KitSettings.h"
#include "kit/services/ServiceAddress.h"

namespace bandora {

namespace {

std::string setting(const char* name, const std::string& defaultValue) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return defaultValue;
    return value;
}

constexpr const char* DEFAULT_SHOP_HOST = "kelvaro.example";

}  // namespace

std::string AppSettings::bundleId() {
    return setting(BUNDLE_ID, "org.example.bandorafree");
}

std::string AppSettings::developerEmail() {
    return setting(DEVELOPER_EMAIL, "developer@bandora.example");
}

std::string AppSettings::analyticsTrackingId() {
    return setting(ANALYTICS_TRACKING_ID, "");
}

std::string AppSettings::analyticsDomain() {
    return setting(ANALYTICS_DOMAIN, "bandora.example");
}

std::string AppSettings::registrationUrl() {
    // The service's own path is added here, so the setting may name nothing after the host and port.
    auto address = kit::KitSettings::address(REGISTRATION_URL, kit::KitSettings::AddressForm::Origin);
    if (!address) return {};
    std::string base = address->url();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/registerDeviceServlet";
}

std::string AppSettings::shopHost() {
    std::string value = setting(SHOP_HOST, "");
    if (value.empty()) return DEFAULT_SHOP_HOST;
    // Read as part of the link it goes into, by the parser every other address goes through, so that
    // what is checked here is what the browser is given.
    std::string reason = "not a host with an optional port";
    try {
        auto address = kit::ServiceAddress::parse("http://" + value + "/");
        if (!address.hasUserInfo() && address.path() == "/" && !address.hasQuery() &&
            !address.hasFragment()) {
            return address.port().empty() ? address.host() : address.host() + ":" + address.port();
        }
    } catch (const std::invalid_argument& failure) {
        reason = failure.what();
    }
    std::cerr << "bandora-free: " << SHOP_HOST << " refused (" << reason << "); using " << DEFAULT_SHOP_HOST
              << "\n";
    return DEFAULT_SHOP_HOST;
}

std::string AppSettings::shopDomain() {
    return setting(SHOP_DOMAIN, shopHost());
}

std::string AppSettings::shopLink() {
    return "http://" + shopHost() + "/?referrer=bandoraApp";
}

}  // namespace bandora
