#include "resources/DefaultThemeTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "resources/UIManager.h"
#include "tests/uimanager/ThemeTestSupport.h"

using kit::DefaultThemeTable;
using kit::ThemeTable;
using kit::UIManager;

namespace {

std::string attributeOf(const std::string& key) {
    std::string attribute = key.substr(key.find('.') + 1);
    return attribute.substr(attribute.find('#') + 1);
}

ThemeTable reset(const ThemeTable* theme, int disabledColor = 0xcccccc) {
    ThemeTable props;
    DefaultThemeTable::apply(props, theme, disabledColor);
    return props;
}

}  // namespace

TEST(DefaultThemeTable, HasTheDocumentedShape) {
    std::set<std::string> keys, guards, uiids;
    std::map<std::string, int> attributes;
    int guarded = 0;
    for (const auto& row : DefaultThemeTable::rows()) {
        keys.insert(row.key);
        const std::string key = row.key;
        if (key.find('.') != std::string::npos) uiids.insert(key.substr(0, key.find('.')));
        ++attributes[attributeOf(key)];
        if (row.guard != nullptr) {
            guards.insert(row.guard);
            ++guarded;
        }
    }
    EXPECT_EQ(DefaultThemeTable::rows().size(), 245u);
    EXPECT_EQ(keys.size(), 245u);
    EXPECT_EQ(uiids.size(), 62u);
    EXPECT_EQ(guards.size(), 76u);
    EXPECT_EQ(guarded, 191);
    const std::map<std::string, int> expected{{"derive", 70}, {"transparency", 39}, {"padding", 34},
                                              {"margin", 26}, {"border", 22},       {"bgColor", 14},
                                              {"align", 13},  {"fgColor", 12},      {"font", 7},
                                              {"bgType", 4},  {"bgGradient", 4}};
    EXPECT_EQ(attributes, expected);

    // A theme holding every guard leaves exactly the always-put entries.
    ThemeTable all;
    for (const std::string& guard : guards) all.put(guard, "");
    EXPECT_EQ(reset(&all).size(), 245u - 191u);
}

TEST(DefaultThemeTable, GuardKeysSwitchOffTheirBlocks) {
    struct Case {
        std::vector<std::string> themeKeys;
        std::size_t size;
        std::vector<std::string> absent;
        std::vector<std::string> present;
    };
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
        const std::string label = c.themeKeys.empty() ? "(none)" : c.themeKeys.front();
        EXPECT_EQ(props.size(), c.size) << label;
        for (const std::string& key : c.absent) EXPECT_FALSE(props.contains(key)) << label << ": " << key;
        for (const std::string& key : c.present) EXPECT_TRUE(props.contains(key)) << label << ": " << key;
    }
}

TEST(DefaultThemeTable, ValuesHaveTheirKinds) {
    themetest::installTestPort();
    const ThemeTable props = reset(nullptr, 0x0a0b0c);
    EXPECT_EQ(*props.getText("dis#fgColor"), "a0b0c");
    EXPECT_EQ(*props.getText("TouchCommand.dis#fgColor"), "a0b0c");
    EXPECT_EQ(*props.getText("Button.sel#bgColor"), "a0a0a0");
    EXPECT_EQ(*props.getText("VKBButton.fgColor"), "FFFFFF");
    EXPECT_EQ(*props.getIf<std::int32_t>("CalendarDay.align"), 4);
    EXPECT_EQ(*props.getIf<std::int32_t>("SoftButtonRight.align"), 3);
    EXPECT_EQ(*props.getIf<std::int32_t>("SideCommand.press#align"), 1);
    EXPECT_EQ(*props.getIf<std::int8_t>("VKBSpecialButton.bgType"), 6);
    EXPECT_EQ(*props.getIf<kit::Gradient>("VKBButton.sel#bgGradient"),
              (kit::Gradient{0x666666, 0, 0, 0, 0.0f}));
    EXPECT_EQ(*props.getIf<kit::Gradient>("VKBSpecialButton.press#bgGradient"),
              (kit::Gradient{0x666666, 0xcccccc, 0, 0, 0.0f}));

    // The default border is the one shared object; the others are made per entry.
    EXPECT_EQ(props.getBorder("Button.border"), kit::Border::getDefaultBorder());
    EXPECT_EQ(props.getBorder("TextField.border"), props.getBorder("Spinner.border"));
    ASSERT_NE(props.getBorder("Button.press#border"), nullptr);
    ASSERT_NE(props.getBorder("TouchCommand.press#border"), nullptr);
    EXPECT_NE(props.getBorder("Tab.sel#border"), props.getBorder("CommandList.border"));
    ASSERT_NE(props.getBorder("VKBtooltip.border"), nullptr);

    const auto bold = props.getFont("OnOffSwitch.font");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->getStyle(), kit::Font::STYLE_BOLD);
    EXPECT_EQ(bold->getSize(), kit::Font::SIZE_MEDIUM);
    EXPECT_EQ(props.getFont("TextHint.font")->getStyle(), kit::Font::STYLE_ITALIC);
    EXPECT_EQ(props.getFont("VKBtooltip.font")->getSize(), kit::Font::SIZE_LARGE);
}

TEST(DefaultThemeTable, ManagerStartsWithTheWholeTable) {
    UIManager& manager = UIManager::getInstance();
    EXPECT_EQ(manager.getThemeProps().size(), 245u);
    EXPECT_EQ(*manager.getThemeProps().getText("dis#fgColor"), "cccccc");
    EXPECT_TRUE(manager.getThemeConstants().empty());
    // Styles asked for before any installation come from the table alone.
    EXPECT_EQ(manager.getComponentStyle("Button").getPadding(kit::Style::TOP), 4);
    EXPECT_EQ(manager.getComponentSelectedStyle("Button").getBgColor(), 0xa0a0a0);
    EXPECT_EQ(manager.getComponentCustomStyle("TouchCommand", "dis").getFgColor(), 0xcccccc);
}
