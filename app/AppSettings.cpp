#include "app/AppSettings.h"

#include <cstdlib>
#include <iostream>

namespace bandora {

namespace {

std::string setting(const char* name, const std::string& defaultValue) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return defaultValue;
    return value;
}

bool isHostName(const std::string& text) {
    if (text.empty() || text.size() > 253 + 6) return false;
    std::size_t colon = text.find(':');
    std::string host = text.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '.';
        if (!ok) return false;
    }
    if (colon == std::string::npos) return true;
    std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5) return false;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
    }
    return std::atoi(port.c_str()) <= 65535;
}

// Plain http only to this machine, where nothing travels over a network.
bool isLoopbackHttp(const std::string& url) {
    for (const char* prefix : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        std::string p = prefix;
        if (url.rfind(p, 0) == 0 && (url.size() == p.size() || url[p.size()] == ':' || url[p.size()] == '/'))
            return true;
    }
    return false;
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
    std::string base = setting(REGISTRATION_URL, "");
    if (base.empty()) return {};
    if (base.rfind("https://", 0) != 0 && !isLoopbackHttp(base)) {
        std::cerr << "bandora-free: " << REGISTRATION_URL
                  << " must be an https address (http only on this machine); registration disabled\n";
        return {};
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/registerDeviceServlet";
}

std::string AppSettings::shopHost() {
    std::string host = setting(SHOP_HOST, DEFAULT_SHOP_HOST);
    if (!isHostName(host)) {
        std::cerr << "bandora-free: " << SHOP_HOST << " is not a host name; using " << DEFAULT_SHOP_HOST
                  << "\n";
        return DEFAULT_SHOP_HOST;
    }
    return host;
}

std::string AppSettings::shopDomain() {
    return setting(SHOP_DOMAIN, shopHost());
}

std::string AppSettings::shopLink() {
    return "http://" + shopHost() + "/?referrer=bandoraApp";
}

}  // namespace bandora
