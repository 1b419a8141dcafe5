#pragma once
#include <string>

namespace bandora {

/// The values the build leaves to whoever runs the application, read from environment variables
/// each time they are asked for. Unset or empty means the default. None of them is secret.
class AppSettings {
public:
    /// Bundle identifier in reverse-domain form (display property "package_name").
    static constexpr const char* BUNDLE_ID = "BANDORA_BUNDLE_ID";
    /// E-mail address of the developer account that built the application ("built_by_user").
    static constexpr const char* DEVELOPER_EMAIL = "BANDORA_DEVELOPER_EMAIL";
    /// Tracking identifier of the web-analytics property.
    static constexpr const char* ANALYTICS_TRACKING_ID = "BANDORA_ANALYTICS_TRACKING_ID";
    /// Domain registered with the analytics property.
    static constexpr const char* ANALYTICS_DOMAIN = "BANDORA_ANALYTICS_DOMAIN";
    /// Base address (scheme and host, optionally a port, nothing else) of the device-registration service.
    static constexpr const char* REGISTRATION_URL = "BANDORA_REGISTRATION_URL";
    /// Host name of the partner shop's web site.
    static constexpr const char* SHOP_HOST = "BANDORA_SHOP_HOST";
    /// The partner shop's web domain, as shown on the promotion button when there is no image.
    static constexpr const char* SHOP_DOMAIN = "BANDORA_SHOP_DOMAIN";

    static std::string bundleId();             ///< default "org.example.bandorafree"
    static std::string developerEmail();       ///< default "developer@bandora.example"
    static std::string analyticsTrackingId();  ///< default empty
    static std::string analyticsDomain();      ///< default "bandora.example"
    /// The registration service's address with its path "/registerDeviceServlet", or the empty text
    /// when no service is configured (the default) or the setting is refused, with one line on stderr:
    /// anything but an https address or an http address on this machine (localhost, 127.x.x.x, [::1]),
    /// a user name or password, a path, query or fragment (see kit::KitSettings::address).
    static std::string registrationUrl();
    /// default "kelvaro.example"; a value that is not a host with an optional ":port", as the kit's
    /// address parser reads it inside the shop link (kit::ServiceAddress: a host name of letters, digits,
    /// "-", "_" and ".", or an IP address), is refused with a warning and the default is used.
    static std::string shopHost();
    /// default: the shop host.
    static std::string shopDomain();
    /// "http://" + shopHost() + "/?referrer=bandoraApp".
    static std::string shopLink();

private:
    AppSettings() = delete;
};

}  // namespace bandora
