#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "kit/port/BundleLocator.h"
#include "tests/support/TestSupport.h"

using kit::BundleLocator;

TEST(BundleLocator, FindsTheBundleNextToTheProgram) {
    // One tree per case under <tmp>/<case>: the program sits in bin/ or app/, bundles where listed.
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        std::vector<const char*> bundles;  // folders (relative to the case) that hold theme.res
        const char* expected;              // relative to the case, or absolute when it starts with '/'
    };
    const Case cases[] = {
        {"installed", std::nullopt, {"share/bandora-free"}, "share/bandora-free"},
        {"build-tree", std::nullopt, {"bundle"}, "bundle"},
        {"installed-first", std::nullopt, {"share/bandora-free", "bundle"}, "share/bandora-free"},
        {"empty-setting", std::string(), {"bundle"}, "bundle"},
        {"setting-wins", std::string("/somewhere/else"), {"share/bandora-free"}, "/somewhere/else"},
        // Nothing found: the installed place, so that the missing theme is reported where it belongs.
        {"nothing", std::nullopt, {}, "share/bandora-free"},
        {"folder-named-like-the-theme", std::nullopt, {}, "share/bandora-free"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = dir.path() / c.name;
        std::filesystem::create_directories(root / "bin");
        for (const char* bundle : c.bundles) {
            std::filesystem::create_directories(root / bundle);
            std::ofstream(root / bundle / "theme.res") << "x";
        }
        if (std::string(c.name) == "folder-named-like-the-theme")
            std::filesystem::create_directories(root / "bundle" / "theme.res");
        const std::string expected = c.expected[0] == '/' ? c.expected : (root / c.expected).string();
        EXPECT_EQ(BundleLocator::locate(c.setting, root / "bin" / "bandora-free"), expected);
    }
}

TEST(BundleLocator, TheSettingComesFirst) {
    setenv(BundleLocator::SETTING, "/from/the/setting", 1);
    EXPECT_EQ(BundleLocator::find(), "/from/the/setting");
}
