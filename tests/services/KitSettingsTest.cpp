#include "kit/services/KitSettings.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using kit::KitSettings;
using Form = KitSettings::AddressForm;

namespace {

constexpr const char* SETTING = "BANDORA_TEST_ADDRESS";

struct AddressCase {
    std::string value;
    // The address as it will be requested, or nothing when refused; for each form.
    std::optional<std::string> full;
    std::optional<std::string> origin;
};

// What the kit may send to: decided on libcurl's parse of the address, not on how its text begins.
TEST(KitSettings, ServiceAddressesAreHttpsOrPlainHttpToThisMachine) {
    const std::optional<std::string> refused;
    const AddressCase cases[] = {
        {"https://register.example", "https://register.example/", "https://register.example/"},
        {"HTTPS://register.example:8443/", "https://register.example:8443/",
         "https://register.example:8443/"},
        {"https://stats.example/collect?v=1", "https://stats.example/collect?v=1", refused},
        {"http://localhost:8080", "http://localhost:8080/", "http://localhost:8080/"},
        {"HTTP://LOCALHOST:8080/", "http://LOCALHOST:8080/", "http://LOCALHOST:8080/"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"http://127.9.8.7/", "http://127.9.8.7/", "http://127.9.8.7/"},
        {"http://127.1/", "http://127.0.0.1/", "http://127.0.0.1/"},
        {"http://[::1]:8080", "http://[::1]:8080/", "http://[::1]:8080/"},
        {"http://[0:0::1]/", "http://[::1]/", "http://[::1]/"},
        // Paths, queries and fragments: only where the form allows them.
        {"http://127.0.0.1:8080/base", "http://127.0.0.1:8080/base", refused},
        {"http://127.0.0.1:8080/?x=1", "http://127.0.0.1:8080/?x=1", refused},
        {"https://register.example/#top", refused, refused},
        // Plain http to another machine, however it is spelt.
        {"http://register.example", refused, refused},
        {"http://127.0.0.1.evil.example/", refused, refused},
        {"http://128.0.0.1/", refused, refused},
        {"http://[::2]/", refused, refused},
        {"http://localhost.evil.example/", refused, refused},
        // A user name or password, even in front of a loopback host or over https.
        {"http://127.0.0.1:1@127.0.0.2:8080/", refused, refused},
        {"http://127.0.0.1:1@evil.example:8080/", refused, refused},
        {"http://localhost@evil.example", refused, refused},
        {"http://127.0.0.1\\@evil.example/", refused, refused},
        {"https://user:secret@register.example", refused, refused},
        {"https://user;login=x@register.example", refused, refused},
        // Other schemes, and text that is no absolute address.
        {"ftp://127.0.0.1/", refused, refused},
        {"file:///etc/passwd", refused, refused},
        {"gopher://127.0.0.1/", refused, refused},
        {"javascript:alert(1)", refused, refused},
        {"//127.0.0.1/x", refused, refused},
        {"127.0.0.1:8080/x", refused, refused},
        {"https://a b.example/", refused, refused},
        {"https://register.example:99999/", refused, refused},
        {"http://127.0.0.1:9999999999999999999/", refused, refused},
        {"http://127.0.0.1:00080/", "http://127.0.0.1:80/", "http://127.0.0.1:80/"},
        // Host names: one rule, for the settings and every request alike.
        {"https://reg_1.example/", "https://reg_1.example/", "https://reg_1.example/"},
        {"https://-reg.example/", refused, refused},
        {"https://reg.-x.example/", refused, refused},
        {"https://" + std::string(250, 'a') + ".example/", refused, refused},
        // A last label that reads as a number makes the host an IPv4 address or nothing.
        {"https://register.0x/", refused, refused},
        {"https://register.0X/", refused, refused},
        {"http://0x/", refused, refused},
        {"https://register.0x1g/", "https://register.0x1g/", "https://register.0x1g/"},
    };
    for (const auto& c : cases) {
        for (Form form : {Form::Full, Form::Origin}) {
            const auto& expected = form == Form::Full ? c.full : c.origin;
            SCOPED_TRACE(c.value + (form == Form::Full ? " (full)" : " (origin)"));
            ::setenv(SETTING, c.value.c_str(), 1);
            testing::internal::CaptureStderr();
            auto address = KitSettings::address(SETTING, form);
            std::string printed = testing::internal::GetCapturedStderr();
            ASSERT_EQ(address.has_value(), expected.has_value());
            if (expected) {
                EXPECT_EQ(address->url(), *expected);
                EXPECT_EQ(printed, "");
            } else {
                // One line naming the setting; the value is left out, it may hold a password.
                EXPECT_NE(printed.find(SETTING), std::string::npos) << printed;
                EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
                EXPECT_EQ(printed.find("secret"), std::string::npos) << printed;
            }
        }
    }
}

TEST(KitSettings, UnsetOrEmptyAddressIsUnsetWithoutLoadingTheNetworkLibrary) {
    ::unsetenv(SETTING);
    EXPECT_FALSE(KitSettings::address(SETTING, Form::Full).has_value());
    ::setenv(SETTING, "", 1);
    EXPECT_FALSE(KitSettings::address(SETTING, Form::Origin).has_value());
    EXPECT_EQ(::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// Whether an address is accepted is known at start-up without loading libcurl, set or not, accepted or not.
TEST(KitSettings, CheckingAnAddressLoadsNoNetworkLibrary) {
    for (const char* value : {"https://stats.example/collect?v=1", "http://127.0.0.1:8080", "http://[::1]/",
                              "http://register.example", "ftp://127.0.0.1/", "no address at all"}) {
        ::setenv(SETTING, value, 1);
        testing::internal::CaptureStderr();
        KitSettings::address(SETTING, Form::Full);
        KitSettings::address(SETTING, Form::Origin);
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(::dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

}  // namespace
