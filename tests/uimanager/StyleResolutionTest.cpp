/*
 * Checks how UIManager turns flat theme keys into styles. It covers which keys a UIID and state
 * read, how derive chains are followed and where they stop, how margins, units, colours, gradients
 * and fonts are parsed, and which bad values make a lookup fail. Most checks are rows of one table
 * test; each row installs its own theme on the UIManager singleton, looks up one style and reads
 * one attribute as an int. The remaining tests cover the error lines printed to stdout, derive
 * depth, cache copies, background image decoding and write-back, display-sized Form images, custom
 * states and the static parsers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "resources/UIManager.h"
#include "tests/uimanager/ThemeTestSupport.h"

using kit::Style;
using kit::UIManager;
using testing::HasSubstr;
using themetest::Key;
using themetest::theme;

namespace {

using Units = std::array<std::int8_t, 4>;

// An empty state is the plain style and exactly "sel" is the selected style. Anything else,
// including "selected", is a custom state.
Style lookup(UIManager& manager, const std::string& uiid, const std::string& state) {
    if (state.empty()) return manager.getComponentStyle(uiid);
    if (state == "sel") return manager.getComponentSelectedStyle(uiid);
    return manager.getComponentCustomStyle(uiid, state);
}

// Reduces one Style property to an int so every table row can compare with a single EXPECT_EQ. The
// name labels the failure message.
struct Attribute {
    const char* name;
    std::function<int(const Style&)> get;
};

const Attribute kFg{"fg", [](const Style& s) { return s.getFgColor(); }};
const Attribute kBg{"bg", [](const Style& s) { return s.getBgColor(); }};
const Attribute kTransparency{"transparency", [](const Style& s) { return s.getBgTransparency(); }};
const Attribute kMarginTop{"margin top", [](const Style& s) { return s.getMargin(Style::TOP); }};
const Attribute kMarginBottom{"margin bottom", [](const Style& s) { return s.getMargin(Style::BOTTOM); }};
const Attribute kMarginLeft{"margin left", [](const Style& s) { return s.getMargin(Style::LEFT); }};
const Attribute kMarginRight{"margin right", [](const Style& s) { return s.getMargin(Style::RIGHT); }};
const Attribute kPaddingTop{"padding top", [](const Style& s) { return s.getPadding(Style::TOP); }};
// Unit entries are small signed integers, widened to int here so the row can compare them.
const Attribute kMarginUnitTop{"margin unit top",
                               [](const Style& s) { return int{s.getMarginUnit()[Style::TOP]}; }};
const Attribute kPaddingUnitLeft{"padding unit left",
                                 [](const Style& s) { return int{s.getPaddingUnit()[Style::LEFT]}; }};
const Attribute kAlign{"align", [](const Style& s) { return s.getAlignment(); }};
const Attribute kDecoration{"decoration", [](const Style& s) { return s.getTextDecoration(); }};
const Attribute kBgType{"bg type", [](const Style& s) { return int{s.getBackgroundType()}; }};
const Attribute kGradientStart{"gradient start",
                               [](const Style& s) { return s.getBackgroundGradient().startColor; }};
// Scales the relative size by 100 and truncates it, so 0.25 reads as 25 and a four-element
// gradient's 1.0 as 100.
const Attribute kGradientSize{"gradient size x100", [](const Style& s) {
                                  return static_cast<int>(s.getBackgroundGradient().relativeSize * 100);
                              }};
const Attribute kModified{"modified flag", [](const Style& s) { return s.getModifiedFlag(); }};
// -1 marks a style with no font, which is what a font text matching no form leaves behind.
const Attribute kFontStyle{"font style",
                           [](const Style& s) { return s.getFont() ? s.getFont()->getStyle() : -1; }};

// One row: the theme keys to install, the UIID and state to look up, and the attribute value
// expected from the resolved style.
struct Case {
    const char* what;
    std::vector<Key> keys;
    std::string uiid;
    std::string state;  // "", "sel", or a custom state name
    Attribute attribute;
    int expected;
};

// Kit defaults, for the cases that expect them: black on opaque white, 2 pixels of spacing.
constexpr int kDefaultBg = 0xffffff;

}  // namespace

// The rows show the precedence rules. A UIID's own keys beat a derived base, and the base beats
// the keyless default style. Panel deriving Panel is ignored. Deriving "Base.sel" or "Base.sel#"
// takes Base's selected style, and "Base.press" its pressed one. Without derive, a selected style
// starts from the default selected style, but a custom state starts from the plain default style.
// Selected transparency falls back to the plain UIID's key, while custom states keep 255.
TEST(StyleResolution, ThemeKeysResolveByUiidAndState) {
    // clang-format off
    const Case cases[] = {
        {"own key", {{"Panel.fgColor", "ff0000"}}, "Panel", "", kFg, 0xff0000},
        {"key without UIID reaches a style without derive", {{"bgColor", "123456"}}, "Panel", "", kBg, 0x123456},
        {"own key over the default style", {{"bgColor", "123456"}, {"Panel.bgColor", "654321"}}, "Panel", "", kBg,
         0x654321},
        {"derive naming itself is ignored",
         {{"Panel.derive", "Panel"}, {"bgColor", "123456"}, {"Panel.fgColor", "ff"}}, "Panel", "", kBg, 0x123456},
        {"derive from another UIID", {{"Base.bgColor", "abcdef"}, {"Panel.derive", "Base"}}, "Panel", "", kBg,
         0xabcdef},
        {"own key over the derived base",
         {{"Base.fgColor", "1"}, {"Panel.derive", "Base"}, {"Panel.fgColor", "2"}}, "Panel", "", kFg, 2},
        {"selected starts from the default selected style",
         {{"sel#bgColor", "0000ff"}, {"Panel.bgColor", "123456"}}, "Panel", "sel", kBg, 0x0000ff},
        {"selected derives the unselected style",
         {{"sel#bgColor", "0000ff"}, {"Panel.bgColor", "123456"}, {"Panel.sel#derive", "Panel"}}, "Panel", "sel",
         kBg, 0x123456},
        {"default selected inherits the unselected default", {{"fgColor", "00ff00"}}, "Panel", "sel", kFg, 0x00ff00},
        {"derive UIID.sel takes the selected base",
         {{"Base.sel#bgColor", "111111"}, {"Base.bgColor", "222222"}, {"Panel.derive", "Base.sel"}}, "Panel", "", kBg,
         0x111111},
        {"derive UIID.sel# likewise", {{"Base.sel#bgColor", "111111"}, {"Panel.derive", "Base.sel#"}}, "Panel", "",
         kBg, 0x111111},
        {"derive UIID.press takes the pressed base",
         {{"Base.press#bgColor", "333333"}, {"Panel.derive", "Base.press"}}, "Panel", "", kBg, 0x333333},
        {"custom state from its own keys", {{"Panel.dis#fgColor", "444444"}}, "Panel", "dis", kFg, 0x444444},
        {"custom state without derive starts from the default style",
         {{"Panel.fgColor", "555555"}}, "Panel", "press", kFg, 0},
        {"selected transparency falls back to the unselected key", {{"Panel.transparency", "40"}}, "Panel", "sel",
         kTransparency, 40},
        {"custom states have no transparency fallback", {{"Panel.transparency", "40"}}, "Panel", "press",
         kTransparency, 255},
        {"fallback where the theme switched the default block off",
         {{"ComboBoxList.sel#derive", "Panel"}, {"ComboBoxList.transparency", "40"}}, "ComboBoxList", "sel",
         kTransparency, 40},
        {"margin top", {{"Panel.margin", "1,2,3,4"}}, "Panel", "", kMarginTop, 1},
        {"margin bottom is the second number", {{"Panel.margin", "1,2,3,4"}}, "Panel", "", kMarginBottom, 2},
        {"margin left is the third number", {{"Panel.margin", "1,2,3,4"}}, "Panel", "", kMarginLeft, 3},
        {"margin right is the fourth number", {{"Panel.margin", "1,2,3,4"}}, "Panel", "", kMarginRight, 4},
        {"margin text is trimmed", {{"Panel.margin", " 1,2,3,4\t"}}, "Panel", "", kMarginTop, 1},
        {"numbers past the fourth are ignored", {{"Panel.margin", "1,2,3,4,5"}}, "Panel", "", kMarginRight, 4},
        {"padding", {{"Panel.padding", "9,8,7,6"}}, "Panel", "", kPaddingTop, 9},
        {"margin without marUnit drops the base's units",
         {{"Base.marUnit", Units{1, 1, 1, 1}}, {"Panel.derive", "Base"}, {"Panel.margin", "1,2,3,4"}}, "Panel", "",
         kMarginUnitTop, 0},
        {"the base keeps its units", {{"Base.marUnit", Units{1, 1, 1, 1}}}, "Base", "", kMarginUnitTop, 1},
        {"marUnit without margin changes only the units",
         {{"Base.margin", "5,5,5,5"}, {"Panel.derive", "Base"}, {"Panel.marUnit", Units{2, 2, 2, 2}}}, "Panel", "",
         kMarginUnitTop, 2},
        {"marUnit without margin keeps the base's margin",
         {{"Base.margin", "5,5,5,5"}, {"Panel.derive", "Base"}, {"Panel.marUnit", Units{2, 2, 2, 2}}}, "Panel", "",
         kMarginTop, 5},
        {"units are indexed by side", {{"Panel.padUnit", Units{0, 1, 2, 0}}}, "Panel", "", kPaddingUnitLeft, 1},
        {"align", {{"Panel.align", kit::ThemeValue(std::int32_t{4})}}, "Panel", "", kAlign, 4},
        {"text decoration", {{"Panel.textDecoration", kit::ThemeValue(std::int32_t{1})}}, "Panel", "", kDecoration,
         1},
        {"background type", {{"Panel.bgType", kit::ThemeValue(std::int8_t{7})}}, "Panel", "", kBgType, 7},
        {"four-element gradient gets size 1.0",
         {{"Panel.bgGradient", kit::Gradient{0x10, 0x20, 0.5f, 0.5f, std::nullopt}}}, "Panel", "", kGradientSize,
         100},
        {"five-element gradient passes unchanged",
         {{"Panel.bgGradient", kit::Gradient{0x10, 0x20, 0.5f, 0.5f, 0.25f}}}, "Panel", "", kGradientSize, 25},
        {"gradient colours", {{"Panel.bgGradient", kit::Gradient{0x10, 0x20, 0.5f, 0.5f, 0.25f}}}, "Panel", "",
         kGradientStart, 0x10},
        {"font text", {{"Panel.font", "System{FACE_SYSTEM;STYLE_ITALIC;SIZE_SMALL}"}}, "Panel", "", kFontStyle, 2},
        {"font text matching no form leaves no font", {{"Panel.font", "Arial"}}, "Panel", "", kFontStyle, -1},
        {"nothing the theme set counts as modified", {{"Panel.fgColor", "1"}, {"Panel.margin", "1,1,1,1"}}, "Panel",
         "", kModified, 0},
        {"default table: Button padding", {}, "Button", "", kPaddingTop, 4},
        {"default table: selected Button colour", {}, "Button", "sel", kBg, 0xa0a0a0},
        {"default table: MapZoomIn selected derives Button.sel", {}, "MapZoomIn", "sel", kBg, 0xa0a0a0},
        {"default table: SideCommand pressed align", {}, "SideCommand", "press", kAlign, 1},
        {"default table: SoftButtonRight pressed keeps its align", {}, "SoftButtonRight", "press", kAlign, 3},
        {"default table: VKBButton selected gradient", {}, "VKBButton", "sel", kBgType, 6},
        {"default table: TouchCommand disabled colour", {}, "TouchCommand", "dis", kFg, 0xcccccc},
        {"default table: ListRenderer selected transparency", {}, "ListRenderer", "sel", kTransparency, 100},
        {"default table: Toolbar derives TitleArea", {}, "Toolbar", "", kTransparency, 0},
        {"default table: Button colour from the theme", {{"Button.sel#bgColor", "00aa00"}}, "Button", "sel", kBg,
         0x00aa00},
        {"two UIIDs deriving each other stop",
         {{"A.derive", "B"}, {"B.derive", "A"}, {"B.bgColor", "0000aa"}}, "A", "", kBg, 0x0000aa},
        {"selected style deriving itself stops",
         {{"Panel.sel#derive", "Panel.sel"}, {"Panel.sel#bgColor", "0000bb"}}, "Panel", "sel", kBg, 0x0000bb},
        {"default style deriving the default style stops", {{"derive", ""}, {"bgColor", "0000cc"}}, "Panel", "",
         kBg, 0x0000cc},
        {"default selected style deriving itself stops", {{"sel#derive", ".sel"}, {"sel#bgColor", "0000dd"}}, "Panel",
         "sel", kBg, 0x0000dd},
        {"selected style deriving another selected-like state keeps its own keys",
         {{"Panel.sel#derive", "Panel.selected"}, {"Panel.selected#bgColor", "101010"},
          {"Panel.sel#fgColor", "202020"}}, "Panel", "sel", kFg, 0x202020},
        {"selected style deriving another selected-like state takes the rest from it",
         {{"Panel.sel#derive", "Panel.selected"}, {"Panel.selected#bgColor", "101010"},
          {"Panel.sel#fgColor", "202020"}}, "Panel", "sel", kBg, 0x101010},
        {"derive of a UIID and a dot names a state without a name", {{"Panel.derive", "Panel."},
         {"Panel.#bgColor", "0000ee"}}, "Panel", "", kBg, 0x0000ee},
        {"longer chains resolve", {{"C.bgColor", "c0c0c0"}, {"B.derive", "C"}, {"A.derive", "B"}}, "A", "", kBg,
         0xc0c0c0},
        {"an empty UIID names the default style", {{"bgColor", "0a0a0a"}}, "", "", kBg, 0x0a0a0a},
        // Failures answer a copy of the default style.
        {"margin with spaces after the commas fails", {{"Panel.bgColor", "ff0000"}, {"Panel.margin", "1, 2, 3, 4"}},
         "Panel", "", kBg, kDefaultBg},
        {"margin with three numbers fails", {{"Panel.bgColor", "ff0000"}, {"Panel.margin", "1,2,3"}}, "Panel", "",
         kBg, kDefaultBg},
        {"negative padding fails", {{"Panel.bgColor", "ff0000"}, {"Panel.padding", "-1,0,0,0"}}, "Panel", "", kBg,
         kDefaultBg},
        {"eight-digit colour beyond 32 signed bits fails", {{"Panel.bgColor", "ff0000"}, {"Panel.fgColor", "ff000000"}},
         "Panel", "", kBg, kDefaultBg},
        {"colour that is not hexadecimal fails", {{"Panel.bgColor", "zz"}}, "Panel", "", kBg, kDefaultBg},
        {"transparency beyond 255 fails", {{"Panel.bgColor", "ff0000"}, {"Panel.transparency", "256"}}, "Panel", "",
         kBg, kDefaultBg},
        {"system font text without its parts fails",
         {{"Panel.bgColor", "ff0000"}, {"Panel.font", "System{FACE_SYSTEM}"}}, "Panel", "", kBg, kDefaultBg},
        {"hexadecimal image of odd length fails", {{"Panel.bgColor", "ff0000"}, {"Panel.bgImage", "abc"}}, "Panel",
         "", kBg, kDefaultBg},
        {"value of the wrong kind fails", {{"Panel.bgColor", kit::ThemeValue(std::int32_t{5})}}, "Panel", "", kBg,
         kDefaultBg},
        {"failing base leaves the derived style standing",
         {{"Base.margin", "x"}, {"Panel.derive", "Base"}, {"Panel.fgColor", "77"}}, "Panel", "", kFg, 0x77},
    };
    // clang-format on
    themetest::installTestPort();
    // Failing rows print error lines. They are captured here only to keep the output quiet.
    testing::internal::CaptureStdout();
    // Margin rows: "1,2,3,4" gives top 1, bottom 2, left 3, right 4. Surrounding whitespace is
    // trimmed and numbers after the fourth are dropped. A margin without marUnit resets the units
    // to 0 even when the base had some, while marUnit alone keeps the base's margin.
    for (const Case& c : cases) {
        // Loop rows: A and B deriving each other, a selected style naming itself, and the default
        // style deriving "" or ".sel" all stop. Each still applies its own keys. A three-UIID
        // chain resolves to the last one's colour.
        SCOPED_TRACE(c.what);
        UIManager& manager = UIManager::getInstance();
        // Each row installs a new theme, which empties the style caches, so nothing from an
        // earlier row leaks in. Rows with no keys read the built-in table, e.g. Button padding 4
        // and a selected background of 0xa0a0a0, which MapZoomIn's selected style also reaches
        // through Button.sel.
        manager.setThemeProps(theme(c.keys));
        // Failure rows see kDefaultBg even though Panel.bgColor was set. The failures include
        // spaces after commas, three margin numbers, negative padding, "ff000000" (past 32 signed
        // bits), a non-hex colour, transparency 256, a System font without its three parts, an
        // odd-length hex image, and a value of the wrong kind. A broken base fails alone, and the
        // style deriving it still stands.
        EXPECT_EQ(c.attribute.get(lookup(manager, c.uiid, c.state)), c.expected) << c.attribute.name;
    }
    testing::internal::GetCapturedStdout();
}

// Each failing lookup prints one line naming the UIID, whether the selected style was asked for,
// and the key prefix: empty for the plain style, sel# for selected, dis# for the custom state.
TEST(StyleResolution, FailingLookupPrintsItsLineEachTime) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(
        theme({{"Panel.margin", "1,2"}, {"Panel.sel#padding", "x"}, {"Panel.dis#fgColor", "q"}}));
    testing::internal::CaptureStdout();
    manager.getComponentStyle("Panel");
    // The repeated request prints a second identical line.
    manager.getComponentStyle("Panel");
    manager.getComponentSelectedStyle("Panel");
    manager.getComponentCustomStyle("Panel", "dis");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error creating style Panel. selected: false prefix: \n"
              "Error creating style Panel. selected: false prefix: \n"
              "Error creating style Panel. selected: true prefix: sel#\n"
              "Error creating style Panel. selected: false prefix: dis#\n");
}

TEST(StyleResolution, DeriveChainsAreBoundedInDepth) {
    UIManager& manager = UIManager::getInstance();
    // Builds Chain0 deriving Chain1, Chain1 deriving Chain2 and so on up to ChainN, with the
    // colour only on the last link. A lookup of Chain0 must follow all N links to find 0x123.
    const auto chain = [](int length) {
        kit::ThemeTable table;
        for (int i = 0; i < length; ++i) {
            table.put("Chain" + std::to_string(i) + ".derive", "Chain" + std::to_string(i + 1));
        }
        table.put("Chain" + std::to_string(length) + ".fgColor", "123");
        return table;
    };
    manager.setThemeProps(chain(200));
    EXPECT_EQ(manager.getComponentStyle("Chain0").getFgColor(), 0x123);

    // Far too deep: the innermost link fails like any broken style, the rest still resolve.
    manager.setThemeProps(chain(20000));
    testing::internal::CaptureStdout();
    // Chain0 comes back with the default foreground 0, and an error line is printed.
    EXPECT_EQ(manager.getComponentStyle("Chain0").getFgColor(), 0);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::StartsWith("Error creating style Chain"));
    // Starting at Chain19990 leaves only ten links to the colour, so that lookup resolves
    // normally.
    EXPECT_EQ(manager.getComponentStyle("Chain19990").getFgColor(), 0x123);
}

TEST(StyleResolution, LookupsHandOutCopiesOfTheCache) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(theme({{"Panel.fgColor", "10"}, {"Panel.sel#fgColor", "20"}}));
    Style style = manager.getComponentStyle("Panel");
    // Lookups return copies, so changing the returned plain and selected styles leaves the next
    // lookups at the theme's values.
    style.setFgColor(0x99);
    Style selected = manager.getComponentSelectedStyle("Panel");
    selected.setFgColor(0x99);
    EXPECT_EQ(manager.getComponentStyle("Panel").getFgColor(), 0x10);
    EXPECT_EQ(manager.getComponentSelectedStyle("Panel").getFgColor(), 0x20);

    // A new installation empties the caches: styles come from the new theme only.
    manager.setThemeProps(theme({{"Panel.bgColor", "30"}}));
    // 0 is the default foreground, since the new theme has no Panel.fgColor.
    EXPECT_EQ(manager.getComponentStyle("Panel").getFgColor(), 0);
    EXPECT_EQ(manager.getComponentStyle("Panel").getBgColor(), 0x30);
}

TEST(StyleResolution, DerivedStyleKeepsItsBaseAsFirstBuilt) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    manager.setThemeProps(theme({{"Base.fgColor", "10"}, {"Panel.derive", "Base"}}));
    EXPECT_EQ(manager.getComponentStyle("Panel").getFgColor(), 0x10);
    // Panel was already built from Base. The edit touches a copy of Base, so a later Panel lookup
    // still shows the theme's colour.
    manager.getComponentStyle("Base").setFgColor(0x99);  // changes a copy only
    EXPECT_EQ(manager.getComponentStyle("Panel").getFgColor(), 0x10);
}

TEST(StyleResolution, BackgroundImageTextsDecodeOnceAndAreWrittenBack) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    const std::string hex = themetest::hexOfDataFile("tile.png");
    manager.setThemeProps(
        theme({{"A.bgImage", hex.c_str()}, {"B.sel#bgImage", hex.c_str()}, {"C.bgImage", "/tile.png"}}));

    const auto a = manager.getComponentStyle("A").getBgImage();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getWidth(), 4);
    EXPECT_EQ(a->getHeight(), 3);
    // B's selected style gets the very image object decoded for A. Both table entries now hold
    // that image instead of the text.
    EXPECT_EQ(manager.getComponentSelectedStyle("B").getBgImage(), a);
    EXPECT_EQ(manager.getThemeProps().getImage("A.bgImage"), a);
    EXPECT_EQ(manager.getThemeProps().getImage("B.sel#bgImage"), a);

    // The path form is loaded into its own image object, which is also stored back into the table
    // under C.bgImage.
    const auto c = manager.getComponentStyle("C").getBgImage();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_EQ(c->getWidth(), 4);
    EXPECT_EQ(manager.getThemeProps().getImage("C.bgImage"), c);
}

TEST(StyleResolution, UndecodableBackgroundImageIsReportedAndSkipped) {
    themetest::installTestPort();
    UIManager& manager = UIManager::getInstance();
    // 00ff is valid hex but not an image, and /../x.png names no loadable file. Each failure
    // prints one line naming its key.
    manager.setThemeProps(
        theme({{"Panel.bgImage", "00ff"}, {"Panel.fgColor", "12"}, {"Other.bgImage", "/../x.png"}}));
    testing::internal::CaptureStdout();
    const Style style = manager.getComponentStyle("Panel");
    const Style other = manager.getComponentStyle("Other");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "failed to parse image for id = Panel.bgImage\nfailed to parse image for id = Other.bgImage\n");
    // The broken image is skipped, but the rest of the style, here the foreground, is still
    // applied. The table keeps the original text.
    EXPECT_EQ(style.getBgImage(), nullptr);
    EXPECT_EQ(style.getFgColor(), 0x12);
    EXPECT_EQ(other.getBgImage(), nullptr);
    EXPECT_EQ(*manager.getThemeProps().getText("Panel.bgImage"), "00ff");
}

TEST(StyleResolution, FormBackgroundsOfTheScaledTypeFillTheDisplay) {
    auto port = themetest::installTestPort();
    port->width = 100;
    port->height = 150;
    UIManager& manager = UIManager::getInstance();
    const std::string backdrop = themetest::hexOfDataFile("backdrop.png");
    const std::string tile = themetest::hexOfDataFile("tile.png");
    // The value in scaled is the background type that stretches Form images to the display; type 2
    // on TiledForm does not.
    const kit::ThemeValue scaled(std::int8_t{1});
    manager.setThemeProps(theme({{"Form.bgImage", backdrop.c_str()},
                                 {"Form.bgType", scaled},
                                 {"Dialog.bgImage", tile.c_str()},
                                 {"Dialog.bgType", scaled},
                                 {"MyForm.sel#bgImage", "/tile.png"},
                                 {"MyForm.sel#bgType", scaled},
                                 {"TiledForm.bgImage", "/backdrop.png"},
                                 {"TiledForm.bgType", kit::ThemeValue(std::int8_t{2})}}));
    // Form and MyForm's selected image come out at the 100×150 display size. Dialog has the same
    // type yet keeps tile.png's width of 4, and TiledForm keeps the backdrop's 10×20.
    const auto form = manager.getComponentStyle("Form").getBgImage();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getWidth(), 100);
    EXPECT_EQ(form->getHeight(), 150);
    const auto dialog = manager.getComponentStyle("Dialog").getBgImage();
    EXPECT_EQ(dialog->getWidth(), 4);
    const auto selected = manager.getComponentSelectedStyle("MyForm").getBgImage();
    EXPECT_EQ(selected->getWidth(), 100);
    const auto tiled = manager.getComponentStyle("TiledForm").getBgImage();
    EXPECT_EQ(tiled->getWidth(), 10);
    EXPECT_EQ(tiled->getHeight(), 20);
}

TEST(StyleResolution, CustomStateStylesAreBuiltAfreshOnEveryRequestEvenAcrossThemes) {
    auto port = themetest::installTestPort();
    port->width = 100;
    port->height = 150;
    UIManager& manager = UIManager::getInstance();
    const kit::ThemeValue scaled(std::int8_t{1});
    manager.setThemeProps(theme({{"Form.press#bgImage", "/backdrop.png"},
                                 {"Form.press#bgType", scaled},
                                 {"Panel.press#fgColor", "111111"},
                                 {"Panel.sel#fgColor", "333333"}}));
    // The first request loads the image, writes it back and scales it to the 100-pixel display.
    const auto image = manager.getComponentCustomStyle("Form", "press").getBgImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 100);
    // Built again for the new display size, from the image the first request wrote back.
    port->width = 60;
    port->height = 80;
    EXPECT_EQ(manager.getComponentCustomStyle("Form", "press").getBgImage(), image);
    // The same image object now measures 60×80, so it was resized in place for the new display.
    EXPECT_EQ(image->getWidth(), 60);
    EXPECT_EQ(image->getHeight(), 80);

    EXPECT_EQ(manager.getComponentCustomStyle("Panel", "press").getFgColor(), 0x111111);
    // A state whose name contains "sel" is a custom state too, and not the cached selected style.
    EXPECT_EQ(manager.getComponentCustomStyle("Panel", "selected").getFgColor(), 0);
    // The selected style still answers from its own sel# key.
    EXPECT_EQ(manager.getComponentSelectedStyle("Panel").getFgColor(), 0x333333);

    // The next theme's keys alone make the styles of the same UIIDs and states.
    manager.setThemeProps(theme({{"Panel.press#bgColor", "222222"}, {"Panel.selected#fgColor", "444444"}}));
    const Style pressed = manager.getComponentCustomStyle("Panel", "press");
    EXPECT_EQ(pressed.getFgColor(), 0);
    EXPECT_EQ(pressed.getBgColor(), 0x222222);
    EXPECT_EQ(manager.getComponentCustomStyle("Panel", "selected").getFgColor(), 0x444444);
    // The new theme has no Form.press keys, so no pressed image remains.
    EXPECT_EQ(manager.getComponentCustomStyle("Form", "press").getBgImage(), nullptr);
}

TEST(StyleResolution, ParsersReadTheirTextForms) {
    // toIntArray reads four comma-separated integers with an optional sign. Text after the fourth,
    // even "x", is ignored.
    EXPECT_EQ(UIManager::toIntArray("1,2,3,4"), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(UIManager::toIntArray("-1,+2,3,4,x"), (std::array<int, 4>{-1, 2, 3, 4}));
    // Fewer than four numbers, an empty field, or a value beyond int range throw
    // std::invalid_argument.
    EXPECT_THROW(UIManager::toIntArray("1,2,3"), std::invalid_argument);
    EXPECT_THROW(UIManager::toIntArray("1,,3,4"), std::invalid_argument);
    EXPECT_THROW(UIManager::toIntArray("1,2,3,99999999999"), std::invalid_argument);

    // parseInt covers the signed 32-bit range in the given radix: 7fffffff and -80000000 are
    // accepted, and 80000000, one past the maximum, throws.
    EXPECT_EQ(UIManager::parseInt("7fffffff", 16), 0x7fffffff);
    EXPECT_EQ(UIManager::parseInt("-80000000", 16), std::numeric_limits<int>::min());
    EXPECT_EQ(UIManager::parseInt("FFFFFF", 16), 0xffffff);
    EXPECT_THROW(UIManager::parseInt("80000000", 16), std::invalid_argument);
    // Empty text, a lone minus sign and a digit outside the radix throw.
    EXPECT_THROW(UIManager::parseInt("", 10), std::invalid_argument);
    EXPECT_THROW(UIManager::parseInt("-", 10), std::invalid_argument);
    EXPECT_THROW(UIManager::parseInt("1a", 10), std::invalid_argument);

    // parseImage rejects a non-hex digit and an odd number of digits.
    EXPECT_THROW(UIManager::parseImage("0g"), std::invalid_argument);
    EXPECT_THROW(UIManager::parseImage("000"), std::invalid_argument);
    EXPECT_NE(UIManager::parseImage(themetest::hexOfDataFile("tile.png")), nullptr);
}

TEST(StyleResolution, FontTextsGiveSystemAndBitmapFonts) {
    themetest::installTestPort();
    // Each row holds a System font text and the face, style and size parseFont should produce from
    // it.
    struct Row {
        const char* text;
        int face, style, size;
    };
    // Names are matched whole. Unknown words, or two names separated by a space, give 0, while
    // STYLE_BOLD|STYLE_ITALIC combines to 3. Only the System prefix and its brace are checked, so
    // Systemic{a;b;c;d} still parses, to all zeros.
    const Row system[] = {
        {"System{FACE_MONOSPACE;STYLE_BOLD|STYLE_ITALIC;SIZE_LARGE}", 32, 3, 16},
        {"System{nothing;STYLE_PLAIN STYLE_BOLD;SIZE_SMALL}", 0, 0, 8},
        {"System{FACE_PROPORTIONAL;STYLE_UNDERLINED;other}", 64, 4, 0},
        {"System{FACE_SYSTEM FACE_MONOSPACE;STYLE_ITALIC;SIZE_MEDIUM SIZE_LARGE}", 0, 2, 0},
        {"Systemic{a;b;c;d}", 0, 0, 0},
    };
    for (const Row& row : system) {
        const auto font = UIManager::parseFont(row.text);
        ASSERT_NE(font, nullptr) << row.text;
        EXPECT_EQ(font->getFace(), row.face) << row.text;
        EXPECT_EQ(font->getStyle(), row.style) << row.text;
        EXPECT_EQ(font->getSize(), row.size) << row.text;
    }
    // Fewer than three parts, or no braces at all, throw. The lowercase system{ text further down
    // answers null instead.
    EXPECT_THROW(UIManager::parseFont("System{a;b}"), std::invalid_argument);
    EXPECT_THROW(UIManager::parseFont("System"), std::invalid_argument);

    const auto strip = kit::Image::createImage(2, 1, {0xff000000u, 0x80000000u});
    // Registers a bitmap font called Digits on a 2×1 image so parseFont can find it by name.
    const auto registered = kit::Font::createBitmapFont("Digits", strip, {0, 1}, {1, 1}, "01");
    // bitmap{Name} returns the registered font object itself. The prefix ignores case, and an
    // optional HighContrast part before the name is accepted.
    EXPECT_EQ(UIManager::parseFont("bitmap{Digits}"), registered);
    EXPECT_EQ(UIManager::parseFont("BITMAP{HighContrast;Digits}"), registered);
    // An unknown name or a missing closing brace gives null rather than throwing.
    EXPECT_EQ(UIManager::parseFont("bitmap{Nowhere}"), nullptr);
    EXPECT_EQ(UIManager::parseFont("bitmap{highcontrast;Nowhere}"), nullptr);
    EXPECT_EQ(UIManager::parseFont("bitmap{Digits"), nullptr);
    EXPECT_EQ(UIManager::parseFont("system{FACE_SYSTEM;STYLE_BOLD;SIZE_LARGE}"), nullptr);
    EXPECT_EQ(UIManager::parseFont("Arial"), nullptr);
}
