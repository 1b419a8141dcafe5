/*
 * Writes a resource file in memory with two PNG images and one theme, reads the theme back through
 * kit::Resources, installs it in the UIManager singleton and checks the styles, images and
 * constants it answers. The helpers run in a chain: pngRecord feeds applicationFile, readTheme
 * parses its bytes, and lookup routes a state name to the matching UIManager accessor. Each test
 * installs a test port before installing a theme, because scaled Form backgrounds and percentage
 * margins are measured against the port's width and height. The native-theme tests write a second
 * resource file into a temporary directory and point the port at it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "resources/Resources.h"
#include "resources/UIManager.h"
#include "tests/uimanager/ThemeTestSupport.h"
#include "tools/ResourceWriter.h"

using kit::Style;
using kit::UIManager;
using testing::HasSubstr;
using testing::Not;

namespace {

// Reads the PNG from the test data directory and records the given size beside the bytes. The 4×3
// and 10×20 passed below are the sizes the style tests measure for these files.
restool::EncodedImageRecord pngRecord(const std::string& file, int width, int height) {
    restool::EncodedImageRecord record;
    record.data = testsupport::readFileBytes(testsupport::dataDir() / file);
    record.size = restool::EncodedImageRecord::Size{width, height, true};
    return record;
}

// Keys follow UIID.state#attribute. A key with no dot belongs to the default style, and a leading
// @ marks a theme constant. The derive entries chain Button.press to Button.sel to Button, and
// TextField to Label.
restool::ThemeRecord applicationTheme() {
    restool::ThemeRecord t;
    t.color("bgColor", 0xfafafa)
        .color("sel#fgColor", 0x202020)
        .color("Button.fgColor", 0x112233)
        .color("Button.bgColor", 0xeeeeee)
        .transparency("Button.transparency", 200)
        .add("Button.padding", std::array<std::uint8_t, 4>{1, 2, 3, 4})
        .unit("Button.padUnit", {2, 2, 2, 2})
        .border("Button.border", {restool::LineBorder{2, 0xff0000}, std::nullopt, std::nullopt})
        .font("Button.font", restool::FontProperty{std::nullopt, 0, 1, 16, std::nullopt})
        .text("Button.sel#derive", "Button")
        .color("Button.sel#bgColor", 0x0000ff)
        .text("Button.press#derive", "Button.sel")
        .align("Button.press#align", 4)
        .text("Title.bgImage", "backdrop")
        .byteValue("Title.bgType", 2)
        .text("Form.bgImage", "backdrop")
        .byteValue("Form.bgType", 1)
        .gradient("Label.bgGradient", restool::GradientProperty{0x111111, 0x222222, 0.5f, 0.5f, 0.75f})
        .byteValue("Label.bgType", 6)
        .align("Label.textDecoration", 1)
        .add("Label.margin", std::array<std::uint8_t, 4>{5, 6, 7, 8})
        .unit("Label.marUnit", {1, 0, 1, 0})
        .text("Label.dis#derive", "Label")
        .color("Label.dis#fgColor", 0x999999)
        .background("Tabs.background", restool::BackgroundProperty{0xF6, "", 0, 0x333333, 0x444444})
        .border("TextField.border", {restool::RoundBorder{4, 4, std::nullopt}, std::nullopt, std::nullopt})
        .text("TextField.derive", "Label")
        .text("@includeNativeBool", "false")
        .text("@iconImage", "tile")
        .text("@tabsCount", "3");
    return t;
}

std::vector<std::uint8_t> applicationFile() {
    restool::ResourceWriter writer;
    writer.header(1, 6)
        .image("tile", pngRecord("tile.png", 4, 3))
        .image("backdrop", pngRecord("backdrop.png", 10, 20))
        .theme("Main", applicationTheme());
    return writer.bytes();
}

// Feeds the bytes to kit::Resources as a string stream and asks it for the theme with the given
// id. Callers check the result against null.
std::shared_ptr<kit::ThemeTable> readTheme(const std::vector<std::uint8_t>& bytes, const std::string& id) {
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    auto resources = std::make_shared<kit::Resources>(stream, -1);
    return resources->getTheme(id);
}

// Only the exact text "sel" reaches the selected-style accessor. Every other non-empty state goes
// through the custom-state path.
Style lookup(UIManager& manager, const std::string& uiid, const std::string& state) {
    if (state.empty()) return manager.getComponentStyle(uiid);
    if (state == "sel") return manager.getComponentSelectedStyle(uiid);
    return manager.getComponentCustomStyle(uiid, state);
}

}  // namespace

TEST(ResourceTheme, ResolvedThemeAnswersStylesForEveryUiidItDefines) {
    auto port = themetest::installTestPort();
    auto table = readTheme(applicationFile(), "Main");
    ASSERT_NE(table, nullptr);
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(*table);

    std::set<std::pair<std::string, std::string>> styles;
    // Rebuilds every UIID and state pair the theme mentions, skipping constants and the name
    // entry. For "Button.sel#bgColor" the dot gives Button and the hash gives sel. "sel#fgColor"
    // has no dot, so its UIID is empty and its state is sel.
    for (const auto& [key, value] : *table) {
        if (key.empty() || key[0] == '@' || key == "name") continue;
        const std::size_t dot = key.find('.');
        const std::string uiid = dot == std::string::npos ? "" : key.substr(0, dot);
        const std::string attribute = dot == std::string::npos ? key : key.substr(dot + 1);
        const std::size_t hash = attribute.find('#');
        styles.emplace(uiid, hash == std::string::npos ? "" : attribute.substr(0, hash));
    }
    // The eleven pairs are: the default style plain and sel; Button plain, sel and press; Label
    // plain and dis; and Title, Form, Tabs and TextField plain.
    EXPECT_EQ(styles.size(), 11u);
    // A style that fails to resolve prints an error line to stdout. An empty capture after every
    // pair has been looked up in five states therefore means none of them failed.
    testing::internal::CaptureStdout();
    for (const auto& [uiid, state] : styles) {
        lookup(manager, uiid, state);
        lookup(manager, uiid, "");
        lookup(manager, uiid, "sel");
        lookup(manager, uiid, "press");
        lookup(manager, uiid, "dis");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    const Style button = manager.getComponentStyle("Button");
    EXPECT_EQ(button.getFgColor(), 0x112233);
    EXPECT_EQ(button.getBgColor(), 0xeeeeee);
    EXPECT_EQ(button.getBgTransparency(), 200);
    // Padding bytes run top, bottom, left, right, so the second byte is the bottom.
    EXPECT_EQ(button.getPadding(Style::TOP), 1);
    EXPECT_EQ(button.getPadding(Style::BOTTOM), 2);
    EXPECT_EQ(button.getPaddingUnit()[Style::LEFT], Style::UNIT_TYPE_DIPS);
    EXPECT_EQ(button.getBorder(), table->getBorder("Button.border"));
    ASSERT_NE(button.getFont(), nullptr);
    EXPECT_EQ(button.getFont()->getStyle(), kit::Font::STYLE_BOLD);
    EXPECT_EQ(button.getFont()->getSize(), kit::Font::SIZE_LARGE);

    const Style selected = manager.getComponentSelectedStyle("Button");
    EXPECT_EQ(selected.getBgColor(), 0x0000ff);
    EXPECT_EQ(selected.getFgColor(), 0x112233);  // the derived base, not the default selected style
    // Other has no keys, so its selected style is the default selected one and takes sel#fgColor.
    EXPECT_EQ(manager.getComponentSelectedStyle("Other").getFgColor(), 0x202020);
    const Style pressed = manager.getComponentCustomStyle("Button", "press");
    EXPECT_EQ(pressed.getBgColor(), 0x0000ff);
    EXPECT_EQ(pressed.getAlignment(), Style::CENTER);

    // Title's background type keeps the very image the table holds. Form's type gives the style an
    // image sized to the port's display instead of the 10×20 backdrop.
    EXPECT_EQ(manager.getComponentStyle("Title").getBgImage(), table->getImage("Title.bgImage"));
    const auto form = manager.getComponentStyle("Form").getBgImage();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getWidth(), port->width);
    EXPECT_EQ(form->getHeight(), port->height);

    const Style label = manager.getComponentStyle("Label");
    EXPECT_EQ(label.getBackgroundType(), Style::BACKGROUND_GRADIENT_LINEAR_VERTICAL);
    EXPECT_EQ(label.getBackgroundGradient(),
              (kit::BackgroundGradient{0x111111, 0x222222, 0.5f, 0.5f, 0.75f}));
    EXPECT_TRUE(label.isUnderline());
    EXPECT_EQ(label.getMargin(Style::RIGHT), 8);
    EXPECT_EQ(label.getMarginUnit()[Style::TOP], Style::UNIT_TYPE_SCREEN_PERCENTAGE);
    // marUnit gives the top margin the screen-percentage unit, so its 5 becomes 5% of the port
    // height in pixels.
    EXPECT_EQ(label.getMarginPixels(Style::TOP), port->height * 5 / 100);
    EXPECT_EQ(manager.getComponentCustomStyle("Label", "dis").getFgColor(), 0x999999);
    // TextField derives Label, so it picks up Label's right margin of 8.
    EXPECT_EQ(manager.getComponentStyle("TextField").getMargin(Style::RIGHT), 8);

    const Style tabs = manager.getComponentStyle("Tabs");
    // The Tabs background entry stores a type that drawnBackgroundType maps to a vertical linear
    // gradient. The start colour comes from that entry's fourth field.
    EXPECT_EQ(Style::drawnBackgroundType(tabs.getBackgroundType()),
              Style::BACKGROUND_GRADIENT_LINEAR_VERTICAL);
    EXPECT_EQ(tabs.getBackgroundGradient().startColor, 0x333333);

    EXPECT_EQ(manager.getComponentStyle("Anything").getBgColor(), 0xfafafa);
    // Constants are read without their @, so "@tabsCount" answers the number 3.
    EXPECT_EQ(manager.getThemeConstant("tabsCount", 0), 3);
    EXPECT_EQ(manager.getThemeImageConstant("iconImage"), table->getImage("@iconImage"));
    const auto mask = manager.getThemeMaskConstant("iconImage");
    ASSERT_TRUE(mask.has_value());
    EXPECT_NE(std::get<std::shared_ptr<kit::Image>>(*mask), nullptr);
}

TEST(ResourceTheme, NativeThemeFileIsInstalledUnderTheApplicationTheme) {
    testsupport::TempDir bundle;
    restool::ThemeRecord native;
    // Label here derives NativeLabel. The application theme then makes Button derive Label, so
    // Button reaches the native colour through two links.
    native.color("NativeLabel.fgColor", 0x010203)
        .text("Label.derive", "NativeLabel")
        .text("@nativeOnly", "yes")
        .text("@shared", "native");
    restool::ResourceWriter nativeWriter;
    nativeWriter.header(1, 6).theme("Native", native);
    nativeWriter.writeTo(bundle.path() / "native.res");

    // Installation finds the native file through resourceDirectory and nativeThemeResourceName, so
    // both are set before setThemeProps runs.
    auto port = themetest::installTestPort();
    port->resourceDirectory = bundle.path().string();
    port->nativeTheme = true;
    port->nativeThemeResourceName = "/native.res";

    restool::ThemeRecord app;
    // The capitalised "True" still turns the native theme on, as the native keys checked below
    // show.
    app.text("@includeNativeBool", "True")
        .text("@shared", "app")
        .text("Button.derive", "Label")
        .color("Label.bgColor", 0x0a0a0a);
    restool::ResourceWriter appWriter;
    appWriter.header(1, 6).theme("App", app);
    auto table = readTheme(appWriter.bytes(), "App");
    ASSERT_NE(table, nullptr);

    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(*table);
    const kit::ThemeTable& props = manager.getThemeProps();
    // The native colour 0x010203 is stored as hex text without leading zeros.
    EXPECT_EQ(*props.getText("NativeLabel.fgColor"), "10203");
    EXPECT_TRUE(props.contains("Button.border"));  // the defaults were filtered by the native theme
    EXPECT_EQ(*props.getText("name"), "App");
    EXPECT_EQ(*manager.getThemeConstant("nativeOnly", std::nullopt), "yes");
    // Where both themes define a constant, the application's value wins.
    EXPECT_EQ(*manager.getThemeConstant("shared", std::nullopt), "app");
    const Style label = manager.getComponentStyle("Label");
    // Label takes its foreground from the native NativeLabel base and its background from the
    // application's own key.
    EXPECT_EQ(label.getFgColor(), 0x010203);
    EXPECT_EQ(label.getBgColor(), 0x0a0a0a);
    EXPECT_EQ(manager.getComponentStyle("Button").getFgColor(), 0x010203);
}

TEST(ResourceTheme, MissingNativeThemeFileFailsTheInstallation) {
    testsupport::TempDir bundle;
    auto port = themetest::installTestPort();
    port->resourceDirectory = bundle.path().string();
    port->nativeTheme = true;
    port->nativeThemeResourceName = "/native.res";
    // Nothing was written into the temporary directory, so the requested native file is absent and
    // installation throws std::runtime_error.
    EXPECT_THROW(UIManager::getInstance().setThemeProps(themetest::theme({{"@includeNativeBool", "true"}})),
                 std::runtime_error);
}
