/*
 * Tests how UIManager::setThemeProps installs a theme table. The built-in default styles are laid
 * under the theme's keys, "@" keys move into the constants, and each installation starts from the
 * defaults again. The disabled colour is read around the style refresh, and a failure while
 * building default styles leaves the built-in theme installed. An "@includeNativeBool" flag pulls
 * a platform theme in underneath. A fake installer registered on the Display stands in for the
 * platform and counts its calls, and the test port's nativeTheme switch decides whether the native
 * step runs at all.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "kit/graphics/Border.h"
#include "resources/LookAndFeel.h"
#include "resources/UIManager.h"
#include "tests/uimanager/ThemeTestSupport.h"

using kit::ThemeTable;
using kit::UIManager;
using themetest::theme;

namespace {

// Stands in for the platform: installs a fixed native theme through the manager, as ports do.
class FakeNativeTheme : public kit::NativeThemeInstaller {
public:
    // Holds the table to install by value, so the caller's table may go out of scope.
    explicit FakeNativeTheme(ThemeTable table) : table_(std::move(table)) {}
    // Counts the call, then installs its table through the same setThemeProps an application uses.
    // When the application's theme asks for the native one, this makes a nested installation.
    void installNativeTheme() override {
        ++installs;
        UIManager::getInstance().setThemeProps(table_);
    }
    // Number of installNativeTheme calls, read by the tests to show whether the native step ran.
    int installs = 0;

private:
    ThemeTable table_;
};

// Keeps the port and the fake together. The Display holds only a raw pointer to the fake, so this
// struct must outlive every installation made through it.
struct NativeSetup {
    std::shared_ptr<kit::TestPort> port;
    std::unique_ptr<FakeNativeTheme> native;
};

NativeSetup withNativeTheme(ThemeTable native) {
    NativeSetup setup{themetest::installTestPort(), std::make_unique<FakeNativeTheme>(std::move(native))};
    // The port claims a native theme, so the flag in an installed theme is honoured.
    setup.port->nativeTheme = true;
    UIManager::getInstance();  // registers itself first; the fake replaces it
    // The Display gets a non-owning pointer; ownership stays with the returned setup.
    kit::Display::getInstance().setNativeThemeInstaller(setup.native.get());
    return setup;
}

}  // namespace

// Traced: the built-in table's 245 entries plus the helper's "name" key give 246 with an empty
// theme.
TEST(ThemeInstall, ThemeKeysLieOverTheDefaultsAndConstantsAreSplitOff) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(theme({}));
    EXPECT_EQ(manager.getThemeProps().size(), 246u);
    EXPECT_EQ(*manager.getThemeProps().getText("name"), "Theme");
    EXPECT_TRUE(manager.getThemeConstants().empty());
    // The two entries without UIID reach the default styles through the lookups.
    EXPECT_EQ(manager.getComponentSelectedStyle("").getBgTransparency(), 255);
    EXPECT_EQ(manager.getComponentCustomStyle("", "dis").getFgColor(), 0xcccccc);

    // "@" alone becomes a constant whose name is the empty text.
    manager.setThemeProps(theme({{"@", "empty"},
                                 {"@size", "12"},
                                 {"Button.padding", "9,9,9,9"},
                                 {"Button.derive", "Container"},
                                 {"fgColor", "abcdef"}}));
    const ThemeTable& props = manager.getThemeProps();
    // Less Button's block of two, plus name, Button.padding, Button.derive and fgColor.
    EXPECT_EQ(props.size(), 245u - 2u + 4u);
    // The theme's own Button keys remove the defaults' two-entry Button block, so Button.border is
    // gone.
    EXPECT_FALSE(props.contains("Button.border"));
    EXPECT_EQ(*props.getText("Button.padding"), "9,9,9,9");
    // "@size" is kept neither under its own key nor under the bare name; it lives only in the
    // constants.
    EXPECT_FALSE(props.contains("@size"));
    EXPECT_FALSE(props.contains("size"));
    EXPECT_EQ(*manager.getThemeConstants().getText(""), "empty");
    EXPECT_EQ(*manager.getThemeConstants().getText("size"), "12");
    // A bare fgColor with no UIID prefix applies to every component, including UIIDs no entry
    // names.
    EXPECT_EQ(manager.getComponentStyle("Anything").getFgColor(), 0xabcdef);
}

TEST(ThemeInstall, EachInstallationStartsFromScratch) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(
        theme({{"@a", "1"}, {"Panel.fgColor", "111111"}, {"bgColor", "222222"}, {"Button.derive", "Panel"}}));
    EXPECT_EQ(manager.getComponentStyle("Panel").getFgColor(), 0x111111);
    EXPECT_EQ(manager.getComponentStyle("Other").getBgColor(), 0x222222);

    // The second theme replaces the first entirely, keys and constants alike; nothing of the first
    // theme carries over.
    manager.setThemeProps(theme({{"@b", "2"}}));
    const ThemeTable& props = manager.getThemeProps();
    EXPECT_FALSE(props.contains("Panel.fgColor"));
    EXPECT_FALSE(props.contains("bgColor"));
    EXPECT_TRUE(props.contains("Button.border"));  // B does not switch the block off
    EXPECT_EQ(manager.getThemeConstant("a", std::nullopt), std::nullopt);
    // "2" from the new constants parses to the integer 2.
    EXPECT_EQ(manager.getThemeConstant("b", -1), 2);
    // With the first theme gone, Panel's foreground falls back to the default 0 and the background
    // to the default 0xffffff.
    EXPECT_EQ(manager.getComponentStyle("Panel").getFgColor(), 0);
    EXPECT_EQ(manager.getComponentStyle("Other").getBgColor(), 0xffffff);
}

TEST(ThemeInstall, DisabledColourOfTheDefaultsIsReadBeforeTheRefresh) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    EXPECT_EQ(manager.getLookAndFeel().getDisableColor(), 0xcccccc);
    manager.setThemeProps(theme({{"@disabledColor", "0A0B0C"}}));
    // During this installation dis#fgColor still holds cccccc, the colour read from the defaults
    // before the refresh took 0A0B0C from the constant.
    EXPECT_EQ(*manager.getThemeProps().getText("dis#fgColor"), "cccccc");
    EXPECT_EQ(manager.getLookAndFeel().getDisableColor(), 0x0a0b0c);

    manager.setThemeProps(theme({}));
    // The next installation writes the colour read before its refresh, 0x0a0b0c, as lowercase hex
    // without a leading zero, hence "a0b0c", into each dis#fgColor key.
    EXPECT_EQ(*manager.getThemeProps().getText("dis#fgColor"), "a0b0c");
    EXPECT_EQ(*manager.getThemeProps().getText("TouchCommand.dis#fgColor"), "a0b0c");
    // That theme named no colour: the complete refresh went back to the kit's.
    EXPECT_EQ(manager.getLookAndFeel().getDisableColor(), 0xcccccc);
    manager.setThemeProps(theme({}));
    // A third installation sees cccccc again, because the second refresh had gone back to the
    // kit's colour.
    EXPECT_EQ(*manager.getThemeProps().getText("dis#fgColor"), "cccccc");
}

TEST(ThemeInstall, FailureWhileBuildingTheDefaultStylesReachesTheCallerAfterTheBuiltInThemeIsInstalled) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(theme({{"@a", "1"}, {"Panel.fgColor", "111111"}}));
    EXPECT_EQ(manager.getComponentStyle("Panel").getFgColor(), 0x111111);

    // One of these values fails while the default styles are built. The exception reaches the
    // caller only after the built-in table has replaced everything.
    EXPECT_THROW(manager.setThemeProps(theme({{"@disabledColor", "123"}, {"sel#margin", "1,2"}})),
                 std::invalid_argument);
    // Nothing of either theme is left: the manager holds the built-in theme as a whole.
    const ThemeTable& props = manager.getThemeProps();
    // 245 entries and no name key: the built-in table alone, with no part of the helper's theme.
    EXPECT_EQ(props.size(), 245u);
    EXPECT_FALSE(props.contains("name"));
    EXPECT_FALSE(props.contains("sel#margin"));
    EXPECT_TRUE(manager.getThemeConstants().empty());
    EXPECT_EQ(manager.getLookAndFeel().getDisableColor(), 0xcccccc);
    EXPECT_EQ(manager.getComponentStyle("Panel").getFgColor(), 0);
    // The default styles were rebuilt from the built-in table, not left as the failed theme made them.
    const int builtInMargin = manager.getComponentStyle("").getMargin(kit::Style::LEFT);
    // The selected style's left margin matches the plain style's, so the sel# entries no longer
    // hold the failed value.
    EXPECT_EQ(manager.getComponentSelectedStyle("").getMargin(kit::Style::LEFT), builtInMargin);
    EXPECT_EQ(manager.getComponentSelectedStyle("").getBgTransparency(), 255);
}

// Only "true" in any letter case turns the native theme on. Unlike boolean constants, "1" does
// not.
TEST(ThemeInstall, NativeFlagInstallsThePlatformThemeUnderneath) {
    struct Case {
        const char* flag;
        bool native;
    };
    const Case cases[] = {{"true", true}, {"TRUE", true}, {"tRuE", true},
                          {"1", false},   {"yes", false}, {"", false}};
    for (const Case& c : cases) {
        // Each case gets a new fake, so its install count starts at zero.
        auto setup = withNativeTheme(theme({{"Native.fgColor", "1"}}));
        UIManager::getInstance().setThemeProps(theme({{"@includeNativeBool", c.flag}}));
        EXPECT_EQ(setup.native->installs, c.native ? 1 : 0) << c.flag;
        EXPECT_EQ(UIManager::getInstance().getThemeProps().contains("Native.fgColor"), c.native) << c.flag;
    }
}

TEST(ThemeInstall, PlatformWithoutNativeThemeSkipsIt) {
    auto setup = withNativeTheme(theme({{"Native.fgColor", "1"}}));
    // The port now reports no native theme, so even "true" never calls the installer.
    setup.port->nativeTheme = false;
    UIManager::getInstance().setThemeProps(theme({{"@includeNativeBool", "true"}}));
    EXPECT_EQ(setup.native->installs, 0);
}

TEST(ThemeInstall, NativePrecedenceIsDefaultsThenNativeThenTheme) {
    auto setup = withNativeTheme(theme({{"@nativeOnly", "n"},
                                        {"@shared", "native"},
                                        {"@disabledColor", "111111"},
                                        {"Label.derive", "Native"},
                                        {"Native.fgColor", "aaaaaa"},
                                        {"Shared.fgColor", "bbbbbb"}}));
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(theme({{"@includeNativeBool", "true"},
                                 {"@shared", "app"},
                                 {"Button.derive", "Container"},
                                 {"Button.padding", "7,7,7,7"},
                                 {"Shared.fgColor", "cccccc"}}));
    const ThemeTable& props = manager.getThemeProps();
    // The defaults were filtered by the native theme's guards, not the application's.
    EXPECT_TRUE(props.contains("Button.border"));
    // Application keys override native and default ones, while the native Label.derive survives
    // where the application is silent.
    EXPECT_EQ(*props.getText("Button.padding"), "7,7,7,7");
    EXPECT_EQ(*props.getText("Button.derive"), "Container");
    EXPECT_EQ(*props.getText("Label.derive"), "Native");
    EXPECT_EQ(*props.getText("Native.fgColor"), "aaaaaa");
    EXPECT_EQ(*props.getText("Shared.fgColor"), "cccccc");
    // Constants follow the same order: native-only keys remain, and shared names take the
    // application's value.
    EXPECT_EQ(*manager.getThemeConstant("nativeOnly", std::nullopt), "n");
    EXPECT_EQ(*manager.getThemeConstant("shared", std::nullopt), "app");
    EXPECT_EQ(manager.getComponentStyle("Shared").getFgColor(), 0xcccccc);
    // Refreshed twice: for the native theme alone, then for the combined result.
    EXPECT_EQ(manager.getLookAndFeel().getDisableColor(), 0x111111);
    EXPECT_EQ(*props.getText("dis#fgColor"), "cccccc");
}

// The native installation runs inside the outer setThemeProps, and its own includeNativeBool does
// not start another one, so the count stays 1.
TEST(ThemeInstall, NativeThemeAskingForItselfDoesNotRecurse) {
    auto setup = withNativeTheme(theme({{"@includeNativeBool", "true"}, {"Native.fgColor", "1"}}));
    UIManager::getInstance().setThemeProps(theme({{"@includeNativeBool", "true"}}));
    EXPECT_EQ(setup.native->installs, 1);
    EXPECT_TRUE(UIManager::getInstance().getThemeProps().contains("Native.fgColor"));
}

TEST(ThemeInstall, ManagerIsTheDisplaysNativeThemeInstaller) {
    // Without a native theme resource the manager's installer does nothing at all.
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    // The Display forwards to the manager, which registered itself when getInstance created it.
    // With no native resource, the props stay at the built-in 245.
    kit::Display::getInstance().installNativeTheme();
    EXPECT_EQ(manager.getThemeProps().size(), 245u);
}
