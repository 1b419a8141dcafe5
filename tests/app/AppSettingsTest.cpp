/*
 * Checks how AppSettings reads its environment variables. With nothing set, it falls back to
 * placeholder defaults. A registration base address is accepted only as https, or as http to a
 * loopback host, and is then given the registration servlet path; anything else gives an empty
 * address. A shop host is accepted only as a plain host name with an optional port, and otherwise
 * the default shop domain is used. The variables set here stay set for later tests in the same
 * process.
 */
#include "app/AppSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

using bandora::AppSettings;

namespace {

TEST(AppSettings, DefaultsNameNothingReal) {
    // Unsets every variable so that each getter shows its built-in value. The tracking ID and
    // registration URL are empty by default.
    for (const char* name :
         {AppSettings::BUNDLE_ID, AppSettings::DEVELOPER_EMAIL, AppSettings::ANALYTICS_TRACKING_ID,
          AppSettings::ANALYTICS_DOMAIN, AppSettings::REGISTRATION_URL, AppSettings::SHOP_HOST,
          AppSettings::SHOP_DOMAIN}) {
        ::unsetenv(name);
    }
    EXPECT_EQ(AppSettings::bundleId(), "org.example.bandorafree");
    EXPECT_EQ(AppSettings::developerEmail(), "developer@bandora.example");
    EXPECT_EQ(AppSettings::analyticsTrackingId(), "");
    EXPECT_EQ(AppSettings::analyticsDomain(), "bandora.example");
    EXPECT_EQ(AppSettings::registrationUrl(), "");
    EXPECT_EQ(AppSettings::shopDomain(), "kelvaro.example");
    EXPECT_EQ(AppSettings::shopLink(), "http://kelvaro.example/?referrer=bandoraApp");
}

TEST(AppSettings, RegistrationNeedsHttpsOrThisMachine) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://register.example", "https://register.example/registerDeviceServlet"},
        {"https://register.example/", "https://register.example/registerDeviceServlet"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/registerDeviceServlet"},
        {"http://localhost/", "http://localhost/registerDeviceServlet"},
        {"HTTP://[::1]:8080", "http://[::1]:8080/registerDeviceServlet"},
        {"http://register.example", ""},
        {"http://127.0.0.1.evil.example", ""},
        {"http://localhost@evil.example", ""},
        {"http://127.0.0.1:1@127.0.0.2:8080/", ""},
        {"https://register.example/api", ""},
        {"https://register.example/?next=", ""},
        {"https://register.example/#x", ""},
        {"ftp://register.example", ""},
        {"file:///etc/passwd", ""},
    };
    // REGISTRATION_URL is left holding the last case's value after the loop.
    for (const auto& [value, expected] : cases) {
        ::setenv(AppSettings::REGISTRATION_URL, value, 1);
        EXPECT_EQ(AppSettings::registrationUrl(), expected) << value;
    }
}

TEST(AppSettings, ShopHostMustBeAPlainHostName) {
    // Accepted forms: host names (underscores allowed), a port, and a bracketed IPv6 address.
    // Rejected forms fall back to kelvaro.example: paths or queries, user-info, fragments,
    // backslashes, spaces, a label starting with '-', and port 99999.
    const std::pair<const char*, const char*> cases[] = {
        {"shop.kelvaro.example", "http://shop.kelvaro.example/?referrer=bandoraApp"},
        {"kelvaro.example:8080", "http://kelvaro.example:8080/?referrer=bandoraApp"},
        {"evil.example/x?y=", "http://kelvaro.example/?referrer=bandoraApp"},
        {"user@evil.example", "http://kelvaro.example/?referrer=bandoraApp"},
        {"kelvaro.example:1@evil.example", "http://kelvaro.example/?referrer=bandoraApp"},
        {"evil.example#", "http://kelvaro.example/?referrer=bandoraApp"},
        {"evil.example\\@kelvaro.example", "http://kelvaro.example/?referrer=bandoraApp"},
        {"kelvaro.example:99999", "http://kelvaro.example/?referrer=bandoraApp"},
        {"-x.example", "http://kelvaro.example/?referrer=bandoraApp"},
        {"shop.-x.example", "http://kelvaro.example/?referrer=bandoraApp"},
        {"shop_1.kelvaro.example", "http://shop_1.kelvaro.example/?referrer=bandoraApp"},
        {"[::1]:8080", "http://[::1]:8080/?referrer=bandoraApp"},
        {"a b", "http://kelvaro.example/?referrer=bandoraApp"},
    };
    for (const auto& [value, expected] : cases) {
        ::setenv(AppSettings::SHOP_HOST, value, 1);
        EXPECT_EQ(AppSettings::shopLink(), expected) << value;
    }
}

}  // namespace
