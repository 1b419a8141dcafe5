/*
 * Tests the built-in default theme table in four ways: its overall counts, how guard keys in a
 * theme switch entries off, the kinds of values a reset puts, and the state the UI manager starts
 * with. The table is also checked entry by entry against kDesignedTable, a prose description that
 * designedTable parses into key, guard and value words. describe renders each code row in those
 * same words, so the two maps can be compared directly. expectValue then checks each value a reset
 * actually put against its words. Every check goes through reset: with no theme every row is put,
 * and with a theme each row whose guard key the theme holds is skipped.
 */
#include "resources/DefaultThemeTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "resources/UIManager.h"
#include "tests/uimanager/ThemeTestSupport.h"

using kit::DefaultThemeTable;
using kit::ThemeTable;
using kit::UIManager;

namespace {

// Takes the text after the first '.' and then after the first '#'; a missing separator gives npos
// + 1 == 0, keeping the whole text. So "Button.sel#border" gives "border" and "dis#fgColor" gives
// "fgColor".
std::string attributeOf(const std::string& key) {
    std::string attribute = key.substr(key.find('.') + 1);
    return attribute.substr(attribute.find('#') + 1);
}

// Applies the built-in table to an empty ThemeTable, with theme's keys as guards, and returns the
// result. A null theme switches nothing off; disabledColor becomes the text of the dis#fgColor
// entries.
ThemeTable reset(const ThemeTable* theme, int disabledColor = 0xcccccc) {
    ThemeTable props;
    DefaultThemeTable::apply(props, theme, disabledColor);
    return props;
}

}  // namespace

// Checks counts over the code's rows and checks that guards remove exactly the guarded rows.
TEST(DefaultThemeTable, HasTheDocumentedShape) {
    std::set<std::string> keys, guards, uiids;
    std::map<std::string, int> attributes;
    int guarded = 0;
    for (const auto& row : DefaultThemeTable::rows()) {
        keys.insert(row.key);
        const std::string key = row.key;
        // Only keys with a '.' name a UIID, so the two bare keys "dis#fgColor" and
        // "sel#transparency" add none.
        if (key.find('.') != std::string::npos) uiids.insert(key.substr(0, key.find('.')));
        // Counts entries per attribute, so sel# and press# variants count under their base
        // attribute.
        ++attributes[attributeOf(key)];
        if (row.guard != nullptr) {
            guards.insert(row.guard);
            ++guarded;
        }
    }
    // Equal row and key counts mean no key appears twice in the table.
    EXPECT_EQ(DefaultThemeTable::rows().size(), 245u);
    EXPECT_EQ(keys.size(), 245u);
    EXPECT_EQ(uiids.size(), 62u);
    EXPECT_EQ(guards.size(), 76u);
    // 191 rows carry one of 76 distinct guards, so several rows share a guard key; the remaining
    // 54 are always put.
    EXPECT_EQ(guarded, 191);
    // These counts sum to 245, so every row's attribute falls in one of these eleven names.
    const std::map<std::string, int> expected{{"derive", 70}, {"transparency", 39}, {"padding", 34},
                                              {"margin", 26}, {"border", 22},       {"bgColor", 14},
                                              {"align", 13},  {"fgColor", 12},      {"font", 7},
                                              {"bgType", 4},  {"bgGradient", 4}};
    EXPECT_EQ(attributes, expected);

    // A theme holding every guard leaves exactly the always-put entries.
    ThemeTable all;
    // Only the presence of a guard key matters, so an empty value is enough.
    for (const std::string& guard : guards) all.put(guard, "");
    // 245 - 191 = 54 entries survive when every guard is present.
    EXPECT_EQ(reset(&all).size(), 245u - 191u);
}

// Runs cases of theme keys and checks the size after reset along with keys that must be gone or
// kept.
TEST(DefaultThemeTable, GuardKeysSwitchOffTheirBlocks) {
    struct Case {
        std::vector<std::string> themeKeys;
        std::size_t size;
        std::vector<std::string> absent;
        std::vector<std::string> present;
    };
    // Button.derive drops only border and padding (245 to 243), since its other blocks have their
    // own guards. TabbedPane entries are all always-put, so its key removes nothing.
    // CommandList.derive drops four, and adding its sel# guard drops two more (239), while the
    // always-put sel#derive stays. Toolbar's block holds its own guard key, so that key
    // disappears.
    const Case cases[] = {
        {{}, 245, {}, {"Button.border", "dis#fgColor", "sel#transparency", "WebBrowser.derive"}},
        {{"Button.derive"},
         243,
         {"Button.border", "Button.padding"},
         {"Button.sel#border", "Button.sel#bgColor", "Button.sel#padding", "Button.press#border",
          "Button.press#derive", "Button.press#padding", "Button.dis#derive"}},
        {{"TabbedPane.derive"},
         245,
         {},
         {"TabbedPane.margin", "TabbedPane.padding", "TabbedPane.transparency", "TabbedPane.sel#margin",
          "TabbedPane.sel#padding"}},
        {{"CommandList.derive"},
         241,
         {"CommandList.margin", "CommandList.padding", "CommandList.transparency", "CommandList.border"},
         {"CommandList.sel#derive", "CommandList.sel#transparency", "CommandList.sel#border"}},
        {{"CommandList.derive", "CommandList.sel#derive"},
         239,
         {"CommandList.sel#transparency", "CommandList.sel#border"},
         {"CommandList.sel#derive"}},
        {{"Toolbar.derive"}, 244, {"Toolbar.derive"}, {}},
        {{"SideCommand.sel#derive"},
         243,
         {"SideCommand.sel#derive", "SideCommand.sel#align"},
         {"SideCommand.derive", "SideCommand.align", "SideCommand.press#derive", "SideCommand.press#align"}},
        {{"TouchCommand.dis#derive"},
         243,
         {"TouchCommand.dis#derive", "TouchCommand.dis#fgColor"},
         {"dis#fgColor"}},
        // Letter case counts, and only guard keys do.
        {{"button.derive", "Button.Derive", "Button.border"}, 245, {}, {"Button.border", "Button.padding"}},
    };
    for (const Case& c : cases) {
        ThemeTable theme;
        for (const std::string& key : c.themeKeys) theme.put(key, "");  // the empty text is a value like any
        const ThemeTable props = reset(&theme);
        // The first theme key labels failures; "(none)" marks the empty theme.
        const std::string label = c.themeKeys.empty() ? "(none)" : c.themeKeys.front();
        EXPECT_EQ(props.size(), c.size) << label;
        for (const std::string& key : c.absent) EXPECT_FALSE(props.contains(key)) << label << ": " << key;
        for (const std::string& key : c.present) EXPECT_TRUE(props.contains(key)) << label << ": " << key;
    }
}

// Reads single entries back through typed getters to check that each is stored as the kind of
// value its consumers ask for.
TEST(DefaultThemeTable, ValuesHaveTheirKinds) {
    themetest::installTestPort();
    // A disabled colour other than the default shows the conversion: 0x0a0b0c is expected back as
    // "a0b0c", without the leading zero, in both the bare and the TouchCommand entry.
    const ThemeTable props = reset(nullptr, 0x0a0b0c);
    EXPECT_EQ(*props.getText("dis#fgColor"), "a0b0c");
    EXPECT_EQ(*props.getText("TouchCommand.dis#fgColor"), "a0b0c");
    EXPECT_EQ(*props.getText("Button.sel#bgColor"), "a0a0a0");
    EXPECT_EQ(*props.getText("VKBButton.fgColor"), "FFFFFF");
    // Alignments are stored as int32: centre is 4, right is 3 and left is 1, as describe also maps
    // them.
    EXPECT_EQ(*props.getIf<std::int32_t>("CalendarDay.align"), 4);
    EXPECT_EQ(*props.getIf<std::int32_t>("SoftButtonRight.align"), 3);
    EXPECT_EQ(*props.getIf<std::int32_t>("SideCommand.press#align"), 1);
    // bgType is stored as an int8, not an int.
    EXPECT_EQ(*props.getIf<std::int8_t>("VKBSpecialButton.bgType"), 6);
    // The gradient's start and end colours come first; the three trailing fields are all zero.
    EXPECT_EQ(*props.getIf<kit::Gradient>("VKBButton.sel#bgGradient"),
              (kit::Gradient{0x666666, 0, 0, 0, 0.0f}));
    EXPECT_EQ(*props.getIf<kit::Gradient>("VKBSpecialButton.press#bgGradient"),
              (kit::Gradient{0x666666, 0xcccccc, 0, 0, 0.0f}));

    // The default border is the one shared object; the others are made per entry.
    EXPECT_EQ(props.getBorder("Button.border"), kit::Border::getDefaultBorder());
    // Both are "default border" entries, so both hold the same shared pointer.
    EXPECT_EQ(props.getBorder("TextField.border"), props.getBorder("Spinner.border"));
    ASSERT_NE(props.getBorder("Button.press#border"), nullptr);
    ASSERT_NE(props.getBorder("TouchCommand.press#border"), nullptr);
    // Both are "line border 1", yet they are separate objects, because non-default borders are
    // built per entry.
    EXPECT_NE(props.getBorder("Tab.sel#border"), props.getBorder("CommandList.border"));
    ASSERT_NE(props.getBorder("VKBtooltip.border"), nullptr);

    // The font getters return pointers, so each is checked for null before it is dereferenced.
    const auto bold = props.getFont("OnOffSwitch.font");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->getStyle(), kit::Font::STYLE_BOLD);
    EXPECT_EQ(bold->getSize(), kit::Font::SIZE_MEDIUM);
    EXPECT_EQ(props.getFont("TextHint.font")->getStyle(), kit::Font::STYLE_ITALIC);
    EXPECT_EQ(props.getFont("VKBtooltip.font")->getSize(), kit::Font::SIZE_LARGE);
}

// Reads the singleton manager before any theme is installed in this test, so the result relies on
// nothing else in the process having installed one.
TEST(DefaultThemeTable, ManagerStartsWithTheWholeTable) {
    UIManager& manager = UIManager::getInstance();
    // All 245 entries are present, because the manager's initial table applies no guards.
    EXPECT_EQ(manager.getThemeProps().size(), 245u);
    // The default disabled colour gives "cccccc".
    EXPECT_EQ(*manager.getThemeProps().getText("dis#fgColor"), "cccccc");
    EXPECT_TRUE(manager.getThemeConstants().empty());
    // Styles asked for before any installation come from the table alone.
    EXPECT_EQ(manager.getComponentStyle("Button").getPadding(kit::Style::TOP), 4);
    // Styles parse the table's text values: "4,4,4,4" gives a top padding of 4, and "a0a0a0" gives
    // the colour 0xa0a0a0.
    EXPECT_EQ(manager.getComponentSelectedStyle("Button").getBgColor(), 0xa0a0a0);
    // The custom "dis" style reads TouchCommand.dis#fgColor, which holds the disabled-colour text.
    EXPECT_EQ(manager.getComponentCustomStyle("TouchCommand", "dis").getFgColor(), 0xcccccc);
}

namespace {

// The built-in table as designed, one row per UIID in alphabetical order ("no UIID" holds the two
// entries whose keys are the attributes alone). "Unless" and a guard key open a block that a theme
// holding that key switches off; "Always" opens entries put at every reset. Indented lines continue
// the row above.
const char* const kDesignedTable = R"(
no UIID | Always: sel#transparency = "255"; dis#fgColor = the disabled-colour text.
AdsComponent | Unless "AdsComponent.sel#derive": sel#border = default border; sel#padding = "2,2,2,2";
    sel#transparency = "0". Always: derive = "Container".
AutoCompletePopup | Unless "AutoCompletePopup.derive": transparency = "255"; border = line border 1.
    Unless "AutoCompletePopup.sel#derive": sel#transparency = "255"; sel#border = line border 1.
Button | Unless "Button.derive": border = default border; padding = "4,4,4,4". Unless
    "Button.sel#derive": sel#border = default border; sel#bgColor = "a0a0a0"; sel#padding = "4,4,4,4".
    Unless "Button.press#derive": press#border = pressed default border; press#derive = "Button";
    press#padding = "4,4,4,4". Always: dis#derive = "Button".
CalendarDay | Unless "CalendarDay.derive": align = centre. Always: dis#derive = "CalendarDay";
    press#derive = "CalendarDay". Unless "CalendarDay.sel#derive": sel#align = centre.
CalendarSelectedDay | Unless "CalendarSelectedDay.derive": border = default border; align = centre.
    Always: sel#derive = "CalendarSelectedDay".
CalendarTitle | Unless "CalendarTitle.derive": align = centre.
ComboBox | Unless "ComboBox.derive": border = default border. Always: sel#derive = "ComboBox".
ComboBoxItem | Unless "ComboBoxItem.derive": margin = "0,0,0,0"; transparency = "0". Always: sel#derive
    = "ComboBoxItem"; dis#derive = "ComboBoxItem".
ComboBoxList | Unless "ComboBoxList.derive": margin = "2,2,2,2"; padding = "0,0,0,0"; transparency =
    "0". Unless "ComboBoxList.sel#derive": sel#margin = "2,2,2,2"; sel#padding = "0,0,0,0";
    sel#transparency = "0".
ComboBoxPopup | Unless "ComboBoxPopup.derive": border = default border. Always: sel#derive =
    "ComboBoxPopup".
Command | Unless "Command.derive": margin = "0,0,0,0"; transparency = "0". Always: sel#derive =
    "Command"; dis#derive = "Command".
CommandList | Unless "CommandList.derive": margin = "0,0,0,0"; padding = "0,0,0,0"; transparency =
    "255"; border = line border 1. Always: sel#derive = "CommandList". Unless "CommandList.sel#derive":
    sel#transparency = "255"; sel#border = line border 1.
ComponentGroup | Unless "ComponentGroup.derive": derive = "Container".
Container | Unless "Container.derive": transparency = "0"; margin = "0,0,0,0"; padding = "0,0,0,0".
    Always: sel#derive = "Container"; dis#derive = "Container".
ContentPane | Unless "ContentPane.derive": transparency = "0"; margin = "0,0,0,0"; padding = "0,0,0,0".
    Always: sel#derive = "ContentPane".
DialogContentPane | Unless "DialogContentPane.derive": margin = "0,0,0,0"; padding = "0,0,0,0";
    transparency = "0".
DialogTitle | Unless "DialogTitle.derive": align = centre.
Form | Unless "Form.derive": padding = "0,0,0,0"; margin = "0,0,0,0". Always: sel#derive = "Form".
HorizontalScroll | Unless "HorizontalScroll.derive": margin = "0,0,0,0"; padding = "1,1,1,1".
HorizontalScrollThumb | Unless "HorizontalScrollThumb.derive": padding = "0,0,0,0"; bgColor = "0";
    margin = "0,0,0,0".
List | Unless "List.derive": transparency = "0"; margin = "0,0,0,0". Always: sel#derive = "List".
ListRenderer | Unless "ListRenderer.derive": transparency = "0". Unless "ListRenderer.sel#derive":
    sel#transparency = "100". Always: dis#derive = "ListRenderer".
MapZoomIn | Unless "MapZoomIn.derive": derive = "Button". Always: sel#derive = "Button.sel";
    press#derive = "Button.press".
MapZoomOut | Unless "MapZoomOut.derive": derive = "Button". Always: sel#derive = "Button.sel";
    press#derive = "Button.press".
Menu | Unless "Menu.derive": padding = "0,0,0,0". Always: sel#derive = "Menu".
MenuButton | Unless "MenuButton.derive": transparency = "0".
OnOffSwitch | Unless "OnOffSwitch.derive": transparency = "255"; bgColor = "222222"; padding =
    "0,0,0,0"; font = system bold medium. Unless "OnOffSwitch.sel#derive": sel#transparency = "255";
    sel#bgColor = "222222"; sel#padding = "0,0,0,0"; sel#font = system bold medium.
PopupContentPane | Unless "PopupContentPane.derive": transparency = "0".
PullToRefresh | Unless "PullToRefresh.derive": padding = "0,0,0,0"; margin = "0,0,0,0"; align = centre;
    transparency = "0"; fgColor = "0".
Scroll | Unless "Scroll.derive": margin = "0,0,0,0"; padding = "1,1,1,1".
ScrollThumb | Unless "ScrollThumb.derive": padding = "0,0,0,0"; margin = "0,0,0,0"; bgColor = "0".
SideCommand | Unless "SideCommand.derive": derive = "TouchCommand"; align = left. Unless
    "SideCommand.sel#derive": sel#derive = "TouchCommand.sel"; sel#align = left. Unless
    "SideCommand.press#derive": press#derive = "TouchCommand.press"; press#align = left.
SideNavigationPanel | Unless "SideNavigationPanel.derive": padding = "0,0,0,0"; margin = "0,0,0,0";
    bgColor = "343434"; transparency = "255".
SliderFull | Unless "SliderFull.derive": bgColor = "0". Always: sel#derive = "SliderFull".
SoftButton | Unless "SoftButton.derive": transparency = "255"; margin = "0,0,0,0"; padding = "0,0,0,0".
    Always: sel#derive = "SoftButton".
SoftButtonCenter | Unless "SoftButtonCenter.derive": align = centre; transparency = "0"; derive =
    "SoftButton"; padding = "4,4,4,4". Always: sel#derive = "SoftButtonCenter"; press#derive =
    "SoftButtonCenter"; dis#derive = "SoftButtonCenter".
SoftButtonLeft | Unless "SoftButtonLeft.derive": transparency = "0"; derive = "SoftButton"; padding =
    "4,4,4,4". Always: sel#derive = "SoftButtonLeft"; press#derive = "SoftButtonLeft"; dis#derive =
    "SoftButtonLeft".
SoftButtonRight | Unless "SoftButtonRight.derive": align = right; transparency = "0"; derive =
    "SoftButton"; padding = "4,4,4,4". Always: sel#derive = "SoftButtonRight"; press#derive =
    "SoftButtonRight"; dis#derive = "SoftButtonRight".
Spinner | Unless "Spinner.derive": border = default border. Always: sel#derive = "Spinner".
SpinnerOverlay | Unless "SpinnerOverlay.derive": transparency = "0".
Tab | Unless "Tab.derive": margin = "1,1,1,1". Unless "Tab.sel#derive": sel#derive = "Tab"; sel#border =
    line border 1.
TabbedPane | Always: margin = "0,0,0,0"; padding = "0,0,0,0"; transparency = "0"; sel#margin =
    "0,0,0,0"; sel#padding = "0,0,0,0".
Table | Unless "Table.derive": border = default border. Always: sel#derive = "Table".
TableCell | Unless "TableCell.derive": transparency = "0". Always: sel#derive = "TableCell".
TableHeader | Unless "TableHeader.derive": transparency = "0". Always: sel#derive = "TableHeader".
Tabs | Unless "Tabs.derive": bgColor = "a0a0a0"; padding = "0,0,0,0".
TabsContainer | Unless "TabsContainer.derive": padding = "0,0,0,0"; margin = "0,0,0,0"; bgColor =
    "a0a0a0".
TextArea | Unless "TextArea.derive": border = default border. Always: sel#derive = "TextArea";
    dis#derive = "TextArea".
TextAreaInvalid | Unless "TextAreaInvalid.derive": derive = "TextArea"; fgColor = "ff0000"; sel#fgColor
    = "ff0000"; sel#derive = "TextArea"; dis#derive = "TextArea".
TextField | Unless "TextField.derive": border = default border. Always: sel#derive = "TextField";
    dis#derive = "TextField".
TextFieldInvalid | Unless "TextFieldInvalid.derive": derive = "TextField"; fgColor = "ff0000";
    sel#fgColor = "ff0000"; sel#derive = "TextField"; dis#derive = "TextField".
TextHint | Unless "TextHint.derive": transparency = "0"; fgColor = "cccccc"; font = system italic
    medium.
Title | Unless "Title.derive": margin = "0,0,0,0"; transparency = "255"; align = centre. Always:
    sel#derive = "Title".
TitleArea | Unless "TitleArea.derive": transparency = "0"; margin = "0,0,0,0"; padding = "0,0,0,0".
Toolbar | Unless "Toolbar.derive": derive = "TitleArea".
TouchCommand | Unless "TouchCommand.derive": border = default border; padding = "10,10,10,10"; margin =
    "0,0,0,0"; align = centre. Unless "TouchCommand.press#derive": press#border = pressed default
    border; press#derive = "TouchCommand". Always: sel#derive = "TouchCommand". Unless
    "TouchCommand.dis#derive": dis#derive = "TouchCommand"; dis#fgColor = the disabled-colour text.
VKB | Unless "VKB.derive": bgColor = "666666"; padding = "1,1,1,1"; transparency = "255".
VKBButton | Unless "VKBButton.derive": fgColor = "FFFFFF"; bgColor = "0"; border = round border 8, 8;
    margin = "2,2,1,1"; padding = "8,8,4,4"; font = system bold medium; transparency = "255". Unless
    "VKBButton.sel#derive": sel#derive = "VKBButton"; sel#bgType = byte 6; sel#bgGradient = gradient
    0x666666 to 0x000000; sel#transparency = "255". Unless "VKBButton.press#derive": press#derive =
    "VKBButton"; press#bgType = byte 6; press#bgGradient = gradient 0x000000 to 0x666666;
    press#transparency = "255".
VKBSpecialButton | Unless "VKBSpecialButton.derive": fgColor = "FFFFFF"; bgColor = "0"; border = round
    border 8, 8; bgType = byte 6; bgGradient = gradient 0xcccccc to 0x666666; margin = "2,2,1,1";
    padding = "6,6,4,4"; font = system bold medium. Always: sel#derive = "VKBSpecialButton". Unless
    "VKBSpecialButton.press#derive": press#derive = "VKBSpecialButton"; press#bgType = byte 6;
    press#bgGradient = gradient 0x666666 to 0xcccccc.
VKBTextInput | Unless "VKBTextInput.derive": fgColor = "FFFFFF"; bgColor = "0"; font = system bold
    medium; border = default border; transparency = "255". Always: sel#derive = "VKBTextInput".
VKBtooltip | Unless "VKBtooltip.derive": padding = "8,8,8,8"; font = system bold large; bgColor =
    "FFFFFF"; fgColor = "0"; border = round border 8, 8; transparency = "255".
WebBrowser | Always: derive = "Container".
)";

// One designed entry: the guard key of its block, or none for an Always block, plus the value
// words.
struct Designed {
    std::optional<std::string> guard;
    std::string value;  // as the designed table writes it
};

// Builds a map from full key to Designed out of kDesignedTable, flagging malformed blocks and
// repeated keys as test failures.
std::map<std::string, Designed> designedTable() {
    std::vector<std::string> rows;
    std::istringstream lines(kDesignedTable);
    // The raw string starts with a newline, so its first line is empty and is skipped.
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // A line indented by four spaces continues the previous row; it is joined with one space
        // so the words read on.
        if (line.starts_with("    ")) {
            rows.back() += " " + line.substr(4);
        } else {
            rows.push_back(line);
        }
    }
    // A block: its opening word (with the guard key), then "attribute = value" entries, the last one
    // ending in "."; the next block begins with " Unless \"" or " Always:".
    const auto nextBlock = [](const std::string& text, std::size_t from) {
        // find returns npos when nothing matches, and npos is the largest size_t, so min picks the
        // nearer marker and gives npos only when neither remains.
        return std::min(text.find(" Unless \"", from), text.find(" Always:", from));
    };
    std::map<std::string, Designed> table;
    for (const std::string& row : rows) {
        const std::size_t bar = row.find(" | ");
        const std::string uiid = row.substr(0, bar);
        // "no UIID" rows give bare keys such as "dis#fgColor"; other rows prefix the UIID and a
        // dot.
        const std::string prefix = uiid == "no UIID" ? "" : uiid + ".";
        // A leading space is added so the first block also begins with " Unless \"" or " Always:"
        // and is found at 0.
        const std::string entries = " " + row.substr(bar + 3);
        // Walks block to block: at points at the space before the current block, and next at the
        // space before the following one.
        for (std::size_t at = nextBlock(entries, 0); at != std::string::npos;) {
            const std::size_t next = nextBlock(entries, at + 1);
            // The block runs from after its leading space up to the space before the next block,
            // or to the end of the row when next is npos.
            std::string block = entries.substr(at + 1, next == std::string::npos ? next : next - at - 1);
            std::optional<std::string> guard;
            if (block.starts_with("Unless \"")) {
                // The guard runs from after the eight characters `Unless "` to the closing
                // quote-colon.
                const std::size_t close = block.find("\":", 8);
                guard = block.substr(8, close - 8);
                // Skipping three characters drops the quote, colon and space before the first
                // entry.
                block = block.substr(close + 3);
            } else {
                // "Always: " is eight characters, just like `Unless "`.
                block = block.substr(std::string("Always: ").size());
            }
            // Every block ends in a full stop, which is dropped before the entries are split on
            // ';'.
            EXPECT_TRUE(block.ends_with(".")) << block;
            block.pop_back();
            std::istringstream list(block);
            for (std::string entry; std::getline(list, entry, ';');) {
                // Entries after a ';' start with one space, which is removed so the key starts
                // cleanly.
                if (entry.starts_with(" ")) entry.erase(0, 1);
                // The value is kept verbatim, quotes included, to compare with describe's output.
                const std::size_t equals = entry.find(" = ");
                EXPECT_NE(equals, std::string::npos) << entry;
                const std::string key = prefix + entry.substr(0, equals);
                // A key repeated anywhere in the designed table counts as a failure.
                EXPECT_EQ(table.count(key), 0u) << key;
                table[key] = Designed{guard, entry.substr(equals + 3)};
            }
            at = next;
        }
    }
    return table;
}

// A row of the code's table in the designed table's words.
std::string describe(const DefaultThemeTable::Row& row) {
    using K = DefaultThemeTable::Kind;
    // Large enough for the longest gradient description, two six-digit colours.
    char gradient[64];
    switch (row.kind) {
        case K::Text:
            return '"' + std::string(row.text) + '"';
        case K::Alignment:
            // Any other alignment number gives "?", which then fails to match the designed words.
            return row.number == 4 ? "centre" : row.number == 3 ? "right" : row.number == 1 ? "left" : "?";
        case K::Byte:
            return "byte " + std::to_string(row.number);
        case K::Gradient:
            // %06x pads each colour to six hex digits, so a zero end colour prints as 0x000000,
            // just as the designed table writes it.
            std::snprintf(gradient, sizeof gradient, "gradient 0x%06x to 0x%06x", row.number, row.number2);
            return gradient;
        case K::DefaultBorder:
            return "default border";
        case K::PressedBorder:
            return "pressed default border";
        case K::LineBorder:
            return "line border 1";
        case K::RoundBorder:
            return "round border 8, 8";
        case K::FontBoldMedium:
            return "system bold medium";
        case K::FontItalicMedium:
            return "system italic medium";
        case K::FontBoldLarge:
            return "system bold large";
        case K::DisabledColor:
            return "the disabled-colour text";
    }
    // Reached only for a kind value outside the listed cases; "?" then fails the comparison.
    return "?";
}

// Whether the value a reset put matches the designed table's words for it.
void expectValue(const kit::ThemeValue* value, const std::string& designed, const std::string& disabledText) {
    // An ASSERT in a void helper returns from it, so the branches below never dereference a
    // missing value.
    ASSERT_NE(value, nullptr);
    // Checks a font value's face, style and size; an ASSERT here leaves only this lambda.
    const auto system = [&](int style, int size) {
        const auto* font = std::get_if<std::shared_ptr<kit::Font>>(value);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ((*font)->getFace(), kit::Font::FACE_SYSTEM);
        EXPECT_EQ((*font)->getStyle(), style);
        EXPECT_EQ((*font)->getSize(), size);
    };
    // Yields null when the value holds something other than a border, so the null checks below
    // catch the wrong kind.
    const auto border = [&]() -> std::shared_ptr<kit::Border> {
        const auto* b = std::get_if<std::shared_ptr<kit::Border>>(value);
        return b ? *b : nullptr;
    };
    const std::shared_ptr<kit::Border> defaultBorder = kit::Border::getDefaultBorder();
    unsigned start = 0, end = 0;
    int byte = 0;
    // The branches are tried in order: quoted text, alignment words, byte, gradient, then each
    // border and font phrase. Anything left over is a failure.
    if (designed.starts_with('"')) {
        // The designed value keeps its quotes, so they are stripped before comparing.
        EXPECT_EQ(std::get<std::string>(*value), designed.substr(1, designed.size() - 2));
    } else if (designed == "centre" || designed == "right" || designed == "left") {
        EXPECT_EQ(std::get<std::int32_t>(*value), designed == "centre" ? 4 : designed == "right" ? 3 : 1);
    } else if (std::sscanf(designed.c_str(), "byte %d", &byte) == 1) {
        EXPECT_EQ(std::get<std::int8_t>(*value), byte);
    } else if (std::sscanf(designed.c_str(), "gradient 0x%x to 0x%x", &start, &end) == 2) {
        // The designed words give only the two colours, so the remaining three fields must be
        // zero.
        EXPECT_EQ(std::get<kit::Gradient>(*value),
                  (kit::Gradient{static_cast<int>(start), static_cast<int>(end), 0.0f, 0.0f, 0.0f}));
    } else if (designed == "default border") {
        EXPECT_EQ(border(), defaultBorder);
    } else if (designed == "pressed default border") {
        // A pressed version is built here only to compare against. The entry must be a distinct
        // object that matches it in type, thickness and use of theme colours, not in identity.
        const auto pressed = defaultBorder->createPressedVersion();
        ASSERT_NE(border(), nullptr);
        EXPECT_NE(border(), defaultBorder);
        EXPECT_EQ(border()->getType(), pressed->getType());
        EXPECT_EQ(border()->getThickness(), pressed->getThickness());
        EXPECT_EQ(border()->hasThemeColors(), pressed->hasThemeColors());
    } else if (designed == "line border 1") {
        ASSERT_NE(border(), nullptr);
        EXPECT_NE(border(), defaultBorder);
        EXPECT_EQ(border()->getType(), kit::Border::Type::Line);
        EXPECT_EQ(border()->getThickness(), 1);
        EXPECT_TRUE(border()->hasThemeColors());
    } else if (designed == "round border 8, 8") {
        ASSERT_NE(border(), nullptr);
        EXPECT_EQ(border()->getType(), kit::Border::Type::Round);
        EXPECT_EQ(border()->getArcWidth(), 8);
        EXPECT_EQ(border()->getArcHeight(), 8);
        EXPECT_TRUE(border()->hasThemeColors());
    } else if (designed == "system bold medium") {
        system(kit::Font::STYLE_BOLD, kit::Font::SIZE_MEDIUM);
    } else if (designed == "system italic medium") {
        system(kit::Font::STYLE_ITALIC, kit::Font::SIZE_MEDIUM);
    } else if (designed == "system bold large") {
        system(kit::Font::STYLE_BOLD, kit::Font::SIZE_LARGE);
    } else if (designed == "the disabled-colour text") {
        // The expected text is supplied by the caller, so this checks the colour passed to reset.
        EXPECT_EQ(std::get<std::string>(*value), disabledText);
    } else {
        ADD_FAILURE() << "no such value in the designed table: " << designed;
    }
}

}  // namespace

// Compares the code's table with the designed table in both directions, checks each value a reset
// puts, and checks that each guard removes exactly its own entries.
TEST(DefaultThemeTable, EveryEntryIsAsDesigned) {
    themetest::installTestPort();
    const std::map<std::string, Designed> designed = designedTable();

    // Key, guard and kind of value, row by row.
    std::map<std::string, Designed> code;
    for (const auto& row : DefaultThemeTable::rows()) {
        EXPECT_EQ(code.count(row.key), 0u) << row.key;
        // A null guard becomes nullopt, so Always entries compare equal to the parsed ones.
        code[row.key] =
            Designed{row.guard ? std::optional<std::string>(row.guard) : std::nullopt, describe(row)};
    }
    // This loop finds designed entries that are missing or different in the code; the loop after
    // it finds code rows that were never designed.
    for (const auto& [key, entry] : designed) {
        SCOPED_TRACE(key);
        auto it = code.find(key);
        ASSERT_NE(it, code.end());
        EXPECT_EQ(it->second.guard, entry.guard);
        EXPECT_EQ(it->second.value, entry.value);
    }
    for (const auto& [key, entry] : code) EXPECT_EQ(designed.count(key), 1u) << "not designed: " << key;

    // The values a reset puts, with a disabled-text colour of its own.
    const ThemeTable props = reset(nullptr, 0x0a0b0c);
    // With no theme, every designed entry must be put, and nothing else.
    EXPECT_EQ(props.size(), designed.size());
    std::set<std::shared_ptr<kit::Border>> madePerEntry;
    std::size_t borderEntriesMadePerEntry = 0;
    for (const auto& [key, entry] : designed) {
        SCOPED_TRACE(key);
        expectValue(props.get(key), entry.value, "a0b0c");
        // Every border phrase except "default border" names an object made per entry. Collecting
        // the pointers in a set shows whether any two entries share one.
        if (entry.value.find("border") != std::string::npos && entry.value != "default border") {
            madePerEntry.insert(props.getBorder(key));
            ++borderEntriesMadePerEntry;
        }
    }
    EXPECT_EQ(madePerEntry.size(), borderEntriesMadePerEntry) << "a border shared between entries";

    // Each guard key switches off exactly its own block.
    std::set<std::string> guards;
    for (const auto& [key, entry] : designed) {
        if (entry.guard) guards.insert(*entry.guard);
    }
    // The theme holds only this guard, with any value, so a key may vanish only if that guard is
    // its own.
    for (const std::string& guard : guards) {
        SCOPED_TRACE(guard);
        ThemeTable theme;
        theme.put(guard, "x");
        const ThemeTable filtered = reset(&theme);
        for (const auto& [key, entry] : designed) {
            // An unguarded entry has nullopt, which never equals a guard, so it must always stay.
            EXPECT_EQ(filtered.contains(key), entry.guard != guard) << key;
        }
    }
}
