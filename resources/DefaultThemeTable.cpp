/*
 * Holds the kit's built-in theme defaults as a constant table and writes them into a property
 * table. Each row gives a guard key, a target key, a kind, and up to one text and two numbers.
 * apply walks the rows in table order, skips a row when the installed theme holds its guard, and
 * turns the row's kind into a value: a text, an alignment, a byte, a gradient, a border, a system
 * font or the disabled colour as hex. The default border is fetched once and shared by all rows
 * that use it; the other borders and fonts are created row by row. rows exposes the same table
 * read-only.
 */
#include "resources/DefaultThemeTable.h"

#include <cstdint>
#include <cstdio>

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"

namespace kit {

namespace {

using K = DefaultThemeTable::Kind;

// One row per entry, grouped by UIID in alphabetical order; the first column is the key whose
// presence in the installed theme switches the row off (null: always put).
constexpr DefaultThemeTable::Row kRows[] = {
    {nullptr, "sel#transparency", K::Text, "255"},
    {nullptr, "dis#fgColor", K::DisabledColor},
    {"AdsComponent.sel#derive", "AdsComponent.sel#border", K::DefaultBorder},
    {"AdsComponent.sel#derive", "AdsComponent.sel#padding", K::Text, "2,2,2,2"},
    {"AdsComponent.sel#derive", "AdsComponent.sel#transparency", K::Text, "0"},
    {nullptr, "AdsComponent.derive", K::Text, "Container"},
    {"AutoCompletePopup.derive", "AutoCompletePopup.transparency", K::Text, "255"},
    {"AutoCompletePopup.derive", "AutoCompletePopup.border", K::LineBorder},
    {"AutoCompletePopup.sel#derive", "AutoCompletePopup.sel#transparency", K::Text, "255"},
    {"AutoCompletePopup.sel#derive", "AutoCompletePopup.sel#border", K::LineBorder},
    {"Button.derive", "Button.border", K::DefaultBorder},
    {"Button.derive", "Button.padding", K::Text, "4,4,4,4"},
    {"Button.sel#derive", "Button.sel#border", K::DefaultBorder},
    {"Button.sel#derive", "Button.sel#bgColor", K::Text, "a0a0a0"},
    {"Button.sel#derive", "Button.sel#padding", K::Text, "4,4,4,4"},
    {"Button.press#derive", "Button.press#border", K::PressedBorder},
    {"Button.press#derive", "Button.press#derive", K::Text, "Button"},
    {"Button.press#derive", "Button.press#padding", K::Text, "4,4,4,4"},
    {nullptr, "Button.dis#derive", K::Text, "Button"},
    {"CalendarDay.derive", "CalendarDay.align", K::Alignment, nullptr, 4},
    {nullptr, "CalendarDay.dis#derive", K::Text, "CalendarDay"},
    {nullptr, "CalendarDay.press#derive", K::Text, "CalendarDay"},
    {"CalendarDay.sel#derive", "CalendarDay.sel#align", K::Alignment, nullptr, 4},
    {"CalendarSelectedDay.derive", "CalendarSelectedDay.border", K::DefaultBorder},
    {"CalendarSelectedDay.derive", "CalendarSelectedDay.align", K::Alignment, nullptr, 4},
    {nullptr, "CalendarSelectedDay.sel#derive", K::Text, "CalendarSelectedDay"},
    {"CalendarTitle.derive", "CalendarTitle.align", K::Alignment, nullptr, 4},
    {"ComboBox.derive", "ComboBox.border", K::DefaultBorder},
    {nullptr, "ComboBox.sel#derive", K::Text, "ComboBox"},
    {"ComboBoxItem.derive", "ComboBoxItem.margin", K::Text, "0,0,0,0"},
    {"ComboBoxItem.derive", "ComboBoxItem.transparency", K::Text, "0"},
    {nullptr, "ComboBoxItem.sel#derive", K::Text, "ComboBoxItem"},
    {nullptr, "ComboBoxItem.dis#derive", K::Text, "ComboBoxItem"},
    {"ComboBoxList.derive", "ComboBoxList.margin", K::Text, "2,2,2,2"},
    {"ComboBoxList.derive", "ComboBoxList.padding", K::Text, "0,0,0,0"},
    {"ComboBoxList.derive", "ComboBoxList.transparency", K::Text, "0"},
    {"ComboBoxList.sel#derive", "ComboBoxList.sel#margin", K::Text, "2,2,2,2"},
    {"ComboBoxList.sel#derive", "ComboBoxList.sel#padding", K::Text, "0,0,0,0"},
    {"ComboBoxList.sel#derive", "ComboBoxList.sel#transparency", K::Text, "0"},
    {"ComboBoxPopup.derive", "ComboBoxPopup.border", K::DefaultBorder},
    {nullptr, "ComboBoxPopup.sel#derive", K::Text, "ComboBoxPopup"},
    {"Command.derive", "Command.margin", K::Text, "0,0,0,0"},
    {"Command.derive", "Command.transparency", K::Text, "0"},
    {nullptr, "Command.sel#derive", K::Text, "Command"},
    {nullptr, "Command.dis#derive", K::Text, "Command"},
    {"CommandList.derive", "CommandList.margin", K::Text, "0,0,0,0"},
    {"CommandList.derive", "CommandList.padding", K::Text, "0,0,0,0"},
    {"CommandList.derive", "CommandList.transparency", K::Text, "255"},
    {"CommandList.derive", "CommandList.border", K::LineBorder},
    {nullptr, "CommandList.sel#derive", K::Text, "CommandList"},
    {"CommandList.sel#derive", "CommandList.sel#transparency", K::Text, "255"},
    {"CommandList.sel#derive", "CommandList.sel#border", K::LineBorder},
    {"ComponentGroup.derive", "ComponentGroup.derive", K::Text, "Container"},
    {"Container.derive", "Container.transparency", K::Text, "0"},
    {"Container.derive", "Container.margin", K::Text, "0,0,0,0"},
    {"Container.derive", "Container.padding", K::Text, "0,0,0,0"},
    {nullptr, "Container.sel#derive", K::Text, "Container"},
    {nullptr, "Container.dis#derive", K::Text, "Container"},
    {"ContentPane.derive", "ContentPane.transparency", K::Text, "0"},
    {"ContentPane.derive", "ContentPane.margin", K::Text, "0,0,0,0"},
    {"ContentPane.derive", "ContentPane.padding", K::Text, "0,0,0,0"},
    {nullptr, "ContentPane.sel#derive", K::Text, "ContentPane"},
    {"DialogContentPane.derive", "DialogContentPane.margin", K::Text, "0,0,0,0"},
    {"DialogContentPane.derive", "DialogContentPane.padding", K::Text, "0,0,0,0"},
    {"DialogContentPane.derive", "DialogContentPane.transparency", K::Text, "0"},
    {"DialogTitle.derive", "DialogTitle.align", K::Alignment, nullptr, 4},
    {"Form.derive", "Form.padding", K::Text, "0,0,0,0"},
    {"Form.derive", "Form.margin", K::Text, "0,0,0,0"},
    {nullptr, "Form.sel#derive", K::Text, "Form"},
    {"HorizontalScroll.derive", "HorizontalScroll.margin", K::Text, "0,0,0,0"},
    {"HorizontalScroll.derive", "HorizontalScroll.padding", K::Text, "1,1,1,1"},
    {"HorizontalScrollThumb.derive", "HorizontalScrollThumb.padding", K::Text, "0,0,0,0"},
    {"HorizontalScrollThumb.derive", "HorizontalScrollThumb.bgColor", K::Text, "0"},
    {"HorizontalScrollThumb.derive", "HorizontalScrollThumb.margin", K::Text, "0,0,0,0"},
    {"List.derive", "List.transparency", K::Text, "0"},
    {"List.derive", "List.margin", K::Text, "0,0,0,0"},
    {nullptr, "List.sel#derive", K::Text, "List"},
    {"ListRenderer.derive", "ListRenderer.transparency", K::Text, "0"},
    {"ListRenderer.sel#derive", "ListRenderer.sel#transparency", K::Text, "100"},
    {nullptr, "ListRenderer.dis#derive", K::Text, "ListRenderer"},
    {"MapZoomIn.derive", "MapZoomIn.derive", K::Text, "Button"},
    {nullptr, "MapZoomIn.sel#derive", K::Text, "Button.sel"},
    {nullptr, "MapZoomIn.press#derive", K::Text, "Button.press"},
    {"MapZoomOut.derive", "MapZoomOut.derive", K::Text, "Button"},
    {nullptr, "MapZoomOut.sel#derive", K::Text, "Button.sel"},
    {nullptr, "MapZoomOut.press#derive", K::Text, "Button.press"},
    {"Menu.derive", "Menu.padding", K::Text, "0,0,0,0"},
    {nullptr, "Menu.sel#derive", K::Text, "Menu"},
    {"MenuButton.derive", "MenuButton.transparency", K::Text, "0"},
    {"OnOffSwitch.derive", "OnOffSwitch.transparency", K::Text, "255"},
    {"OnOffSwitch.derive", "OnOffSwitch.bgColor", K::Text, "222222"},
    {"OnOffSwitch.derive", "OnOffSwitch.padding", K::Text, "0,0,0,0"},
    {"OnOffSwitch.derive", "OnOffSwitch.font", K::FontBoldMedium},
    {"OnOffSwitch.sel#derive", "OnOffSwitch.sel#transparency", K::Text, "255"},
    {"OnOffSwitch.sel#derive", "OnOffSwitch.sel#bgColor", K::Text, "222222"},
    {"OnOffSwitch.sel#derive", "OnOffSwitch.sel#padding", K::Text, "0,0,0,0"},
    {"OnOffSwitch.sel#derive", "OnOffSwitch.sel#font", K::FontBoldMedium},
    {"PopupContentPane.derive", "PopupContentPane.transparency", K::Text, "0"},
    {"PullToRefresh.derive", "PullToRefresh.padding", K::Text, "0,0,0,0"},
    {"PullToRefresh.derive", "PullToRefresh.margin", K::Text, "0,0,0,0"},
    {"PullToRefresh.derive", "PullToRefresh.align", K::Alignment, nullptr, 4},
    {"PullToRefresh.derive", "PullToRefresh.transparency", K::Text, "0"},
    {"PullToRefresh.derive", "PullToRefresh.fgColor", K::Text, "0"},
    {"Scroll.derive", "Scroll.margin", K::Text, "0,0,0,0"},
    {"Scroll.derive", "Scroll.padding", K::Text, "1,1,1,1"},
    {"ScrollThumb.derive", "ScrollThumb.padding", K::Text, "0,0,0,0"},
    {"ScrollThumb.derive", "ScrollThumb.margin", K::Text, "0,0,0,0"},
    {"ScrollThumb.derive", "ScrollThumb.bgColor", K::Text, "0"},
    {"SideCommand.derive", "SideCommand.derive", K::Text, "TouchCommand"},
    {"SideCommand.derive", "SideCommand.align", K::Alignment, nullptr, 1},
    {"SideCommand.sel#derive", "SideCommand.sel#derive", K::Text, "TouchCommand.sel"},
    {"SideCommand.sel#derive", "SideCommand.sel#align", K::Alignment, nullptr, 1},
    {"SideCommand.press#derive", "SideCommand.press#derive", K::Text, "TouchCommand.press"},
    {"SideCommand.press#derive", "SideCommand.press#align", K::Alignment, nullptr, 1},
    {"SideNavigationPanel.derive", "SideNavigationPanel.padding", K::Text, "0,0,0,0"},
    {"SideNavigationPanel.derive", "SideNavigationPanel.margin", K::Text, "0,0,0,0"},
    {"SideNavigationPanel.derive", "SideNavigationPanel.bgColor", K::Text, "343434"},
    {"SideNavigationPanel.derive", "SideNavigationPanel.transparency", K::Text, "255"},
    {"SliderFull.derive", "SliderFull.bgColor", K::Text, "0"},
    {nullptr, "SliderFull.sel#derive", K::Text, "SliderFull"},
    {"SoftButton.derive", "SoftButton.transparency", K::Text, "255"},
    {"SoftButton.derive", "SoftButton.margin", K::Text, "0,0,0,0"},
    {"SoftButton.derive", "SoftButton.padding", K::Text, "0,0,0,0"},
    {nullptr, "SoftButton.sel#derive", K::Text, "SoftButton"},
    {"SoftButtonCenter.derive", "SoftButtonCenter.align", K::Alignment, nullptr, 4},
    {"SoftButtonCenter.derive", "SoftButtonCenter.transparency", K::Text, "0"},
    {"SoftButtonCenter.derive", "SoftButtonCenter.derive", K::Text, "SoftButton"},
    {"SoftButtonCenter.derive", "SoftButtonCenter.padding", K::Text, "4,4,4,4"},
    {nullptr, "SoftButtonCenter.sel#derive", K::Text, "SoftButtonCenter"},
    {nullptr, "SoftButtonCenter.press#derive", K::Text, "SoftButtonCenter"},
    {nullptr, "SoftButtonCenter.dis#derive", K::Text, "SoftButtonCenter"},
    {"SoftButtonLeft.derive", "SoftButtonLeft.transparency", K::Text, "0"},
    {"SoftButtonLeft.derive", "SoftButtonLeft.derive", K::Text, "SoftButton"},
    {"SoftButtonLeft.derive", "SoftButtonLeft.padding", K::Text, "4,4,4,4"},
    {nullptr, "SoftButtonLeft.sel#derive", K::Text, "SoftButtonLeft"},
    {nullptr, "SoftButtonLeft.press#derive", K::Text, "SoftButtonLeft"},
    {nullptr, "SoftButtonLeft.dis#derive", K::Text, "SoftButtonLeft"},
    {"SoftButtonRight.derive", "SoftButtonRight.align", K::Alignment, nullptr, 3},
    {"SoftButtonRight.derive", "SoftButtonRight.transparency", K::Text, "0"},
    {"SoftButtonRight.derive", "SoftButtonRight.derive", K::Text, "SoftButton"},
    {"SoftButtonRight.derive", "SoftButtonRight.padding", K::Text, "4,4,4,4"},
    {nullptr, "SoftButtonRight.sel#derive", K::Text, "SoftButtonRight"},
    {nullptr, "SoftButtonRight.press#derive", K::Text, "SoftButtonRight"},
    {nullptr, "SoftButtonRight.dis#derive", K::Text, "SoftButtonRight"},
    {"Spinner.derive", "Spinner.border", K::DefaultBorder},
    {nullptr, "Spinner.sel#derive", K::Text, "Spinner"},
    {"SpinnerOverlay.derive", "SpinnerOverlay.transparency", K::Text, "0"},
    {"Tab.derive", "Tab.margin", K::Text, "1,1,1,1"},
    {"Tab.sel#derive", "Tab.sel#derive", K::Text, "Tab"},
    {"Tab.sel#derive", "Tab.sel#border", K::LineBorder},
    {nullptr, "TabbedPane.margin", K::Text, "0,0,0,0"},
    {nullptr, "TabbedPane.padding", K::Text, "0,0,0,0"},
    {nullptr, "TabbedPane.transparency", K::Text, "0"},
    {nullptr, "TabbedPane.sel#margin", K::Text, "0,0,0,0"},
    {nullptr, "TabbedPane.sel#padding", K::Text, "0,0,0,0"},
    {"Table.derive", "Table.border", K::DefaultBorder},
    {nullptr, "Table.sel#derive", K::Text, "Table"},
    {"TableCell.derive", "TableCell.transparency", K::Text, "0"},
    {nullptr, "TableCell.sel#derive", K::Text, "TableCell"},
    {"TableHeader.derive", "TableHeader.transparency", K::Text, "0"},
    {nullptr, "TableHeader.sel#derive", K::Text, "TableHeader"},
    {"Tabs.derive", "Tabs.bgColor", K::Text, "a0a0a0"},
    {"Tabs.derive", "Tabs.padding", K::Text, "0,0,0,0"},
    {"TabsContainer.derive", "TabsContainer.padding", K::Text, "0,0,0,0"},
    {"TabsContainer.derive", "TabsContainer.margin", K::Text, "0,0,0,0"},
    {"TabsContainer.derive", "TabsContainer.bgColor", K::Text, "a0a0a0"},
    {"TextArea.derive", "TextArea.border", K::DefaultBorder},
    {nullptr, "TextArea.sel#derive", K::Text, "TextArea"},
    {nullptr, "TextArea.dis#derive", K::Text, "TextArea"},
    {"TextAreaInvalid.derive", "TextAreaInvalid.derive", K::Text, "TextArea"},
    {"TextAreaInvalid.derive", "TextAreaInvalid.fgColor", K::Text, "ff0000"},
    {"TextAreaInvalid.derive", "TextAreaInvalid.sel#fgColor", K::Text, "ff0000"},
    {"TextAreaInvalid.derive", "TextAreaInvalid.sel#derive", K::Text, "TextArea"},
    {"TextAreaInvalid.derive", "TextAreaInvalid.dis#derive", K::Text, "TextArea"},
    {"TextField.derive", "TextField.border", K::DefaultBorder},
    {nullptr, "TextField.sel#derive", K::Text, "TextField"},
    {nullptr, "TextField.dis#derive", K::Text, "TextField"},
    {"TextFieldInvalid.derive", "TextFieldInvalid.derive", K::Text, "TextField"},
    {"TextFieldInvalid.derive", "TextFieldInvalid.fgColor", K::Text, "ff0000"},
    {"TextFieldInvalid.derive", "TextFieldInvalid.sel#fgColor", K::Text, "ff0000"},
    {"TextFieldInvalid.derive", "TextFieldInvalid.sel#derive", K::Text, "TextField"},
    {"TextFieldInvalid.derive", "TextFieldInvalid.dis#derive", K::Text, "TextField"},
    {"TextHint.derive", "TextHint.transparency", K::Text, "0"},
    {"TextHint.derive", "TextHint.fgColor", K::Text, "cccccc"},
    {"TextHint.derive", "TextHint.font", K::FontItalicMedium},
    {"Title.derive", "Title.margin", K::Text, "0,0,0,0"},
    {"Title.derive", "Title.transparency", K::Text, "255"},
    {"Title.derive", "Title.align", K::Alignment, nullptr, 4},
    {nullptr, "Title.sel#derive", K::Text, "Title"},
    {"TitleArea.derive", "TitleArea.transparency", K::Text, "0"},
    {"TitleArea.derive", "TitleArea.margin", K::Text, "0,0,0,0"},
    {"TitleArea.derive", "TitleArea.padding", K::Text, "0,0,0,0"},
    {"Toolbar.derive", "Toolbar.derive", K::Text, "TitleArea"},
    {"TouchCommand.derive", "TouchCommand.border", K::DefaultBorder},
    {"TouchCommand.derive", "TouchCommand.padding", K::Text, "10,10,10,10"},
    {"TouchCommand.derive", "TouchCommand.margin", K::Text, "0,0,0,0"},
    {"TouchCommand.derive", "TouchCommand.align", K::Alignment, nullptr, 4},
    {"TouchCommand.press#derive", "TouchCommand.press#border", K::PressedBorder},
    {"TouchCommand.press#derive", "TouchCommand.press#derive", K::Text, "TouchCommand"},
    {nullptr, "TouchCommand.sel#derive", K::Text, "TouchCommand"},
    {"TouchCommand.dis#derive", "TouchCommand.dis#derive", K::Text, "TouchCommand"},
    {"TouchCommand.dis#derive", "TouchCommand.dis#fgColor", K::DisabledColor},
    {"VKB.derive", "VKB.bgColor", K::Text, "666666"},
    {"VKB.derive", "VKB.padding", K::Text, "1,1,1,1"},
    {"VKB.derive", "VKB.transparency", K::Text, "255"},
    {"VKBButton.derive", "VKBButton.fgColor", K::Text, "FFFFFF"},
    {"VKBButton.derive", "VKBButton.bgColor", K::Text, "0"},
    {"VKBButton.derive", "VKBButton.border", K::RoundBorder},
    {"VKBButton.derive", "VKBButton.margin", K::Text, "2,2,1,1"},
    {"VKBButton.derive", "VKBButton.padding", K::Text, "8,8,4,4"},
    {"VKBButton.derive", "VKBButton.font", K::FontBoldMedium},
    {"VKBButton.derive", "VKBButton.transparency", K::Text, "255"},
    {"VKBButton.sel#derive", "VKBButton.sel#derive", K::Text, "VKBButton"},
    {"VKBButton.sel#derive", "VKBButton.sel#bgType", K::Byte, nullptr, 6},
    {"VKBButton.sel#derive", "VKBButton.sel#bgGradient", K::Gradient, nullptr, 0x666666, 0x000000},
    {"VKBButton.sel#derive", "VKBButton.sel#transparency", K::Text, "255"},
    {"VKBButton.press#derive", "VKBButton.press#derive", K::Text, "VKBButton"},
    {"VKBButton.press#derive", "VKBButton.press#bgType", K::Byte, nullptr, 6},
    {"VKBButton.press#derive", "VKBButton.press#bgGradient", K::Gradient, nullptr, 0x000000, 0x666666},
    {"VKBButton.press#derive", "VKBButton.press#transparency", K::Text, "255"},
    {"VKBSpecialButton.derive", "VKBSpecialButton.fgColor", K::Text, "FFFFFF"},
    {"VKBSpecialButton.derive", "VKBSpecialButton.bgColor", K::Text, "0"},
    {"VKBSpecialButton.derive", "VKBSpecialButton.border", K::RoundBorder},
    {"VKBSpecialButton.derive", "VKBSpecialButton.bgType", K::Byte, nullptr, 6},
    {"VKBSpecialButton.derive", "VKBSpecialButton.bgGradient", K::Gradient, nullptr, 0xcccccc, 0x666666},
    {"VKBSpecialButton.derive", "VKBSpecialButton.margin", K::Text, "2,2,1,1"},
    {"VKBSpecialButton.derive", "VKBSpecialButton.padding", K::Text, "6,6,4,4"},
    {"VKBSpecialButton.derive", "VKBSpecialButton.font", K::FontBoldMedium},
    {nullptr, "VKBSpecialButton.sel#derive", K::Text, "VKBSpecialButton"},
    {"VKBSpecialButton.press#derive", "VKBSpecialButton.press#derive", K::Text, "VKBSpecialButton"},
    {"VKBSpecialButton.press#derive", "VKBSpecialButton.press#bgType", K::Byte, nullptr, 6},
    {"VKBSpecialButton.press#derive", "VKBSpecialButton.press#bgGradient", K::Gradient, nullptr, 0x666666,
     0xcccccc},
    {"VKBTextInput.derive", "VKBTextInput.fgColor", K::Text, "FFFFFF"},
    {"VKBTextInput.derive", "VKBTextInput.bgColor", K::Text, "0"},
    {"VKBTextInput.derive", "VKBTextInput.font", K::FontBoldMedium},
    {"VKBTextInput.derive", "VKBTextInput.border", K::DefaultBorder},
    {"VKBTextInput.derive", "VKBTextInput.transparency", K::Text, "255"},
    {nullptr, "VKBTextInput.sel#derive", K::Text, "VKBTextInput"},
    {"VKBtooltip.derive", "VKBtooltip.padding", K::Text, "8,8,8,8"},
    {"VKBtooltip.derive", "VKBtooltip.font", K::FontBoldLarge},
    {"VKBtooltip.derive", "VKBtooltip.bgColor", K::Text, "FFFFFF"},
    {"VKBtooltip.derive", "VKBtooltip.fgColor", K::Text, "0"},
    {"VKBtooltip.derive", "VKBtooltip.border", K::RoundBorder},
    {"VKBtooltip.derive", "VKBtooltip.transparency", K::Text, "255"},
    {nullptr, "WebBrowser.derive", K::Text, "Container"},
};

}  // namespace

// The span covers the whole namespace-scope constant array in the order apply uses. Because the
// array has static storage, the span stays valid for the life of the program.
std::span<const DefaultThemeTable::Row> DefaultThemeTable::rows() {
    return kRows;
}

// Formats the colour as lowercase hex with no prefix and no leading zeros: 0x666666 gives
// "666666", 0xff gives "ff", and 0 gives "0". The cast to unsigned makes a negative int print as
// its bit pattern, so -1 gives "ffffffff" where unsigned is 32 bits.
std::string DefaultThemeTable::toHex(int color) {
    char buffer[9];
    // The nine-byte buffer holds the eight hex digits of a 32-bit value plus the terminating null.
    std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(color));
    return buffer;
}

// Writes every row that its guard does not switch off into props. A null theme switches off no
// guard, so every row is put. Rows are handled strictly in table order, one put per row.
void DefaultThemeTable::apply(ThemeTable& props, const ThemeTable* theme, int disabledColor) {
    // Converted once before the loop, because both DisabledColor rows ("dis#fgColor" and
    // "TouchCommand.dis#fgColor") use the same text.
    const std::string disabledText = toHex(disabledColor);
    // The default border is one shared object on purpose: a theme that sets its pressed or focused
    // instance changes it for every entry at once.
    const std::shared_ptr<Border> defaultBorder = Border::getDefaultBorder();
    // Each row is read fresh from the constant table, and nothing here modifies kRows, so repeated
    // calls with the same inputs put the same keys.
    for (const Row& row : kRows) {
        // The guard is looked up in the installed theme, not in props. A theme that defines
        // "Button.derive" switches off Button.border and Button.padding, but the Button.sel# rows
        // still apply unless the theme also has "Button.sel#derive". Keys put earlier in this loop
        // never switch off later rows: putting "CommandList.sel#derive" from its unguarded row
        // does not stop the rows guarded by that same key.
        if (row.guard != nullptr && theme != nullptr && theme->contains(row.guard)) continue;
        // Each kind maps to exactly one put below; a row whose kind had no case here would put
        // nothing.
        switch (row.kind) {
            case K::Text:
                // The text is stored exactly as written in the table, so colours, number lists,
                // transparency values and UIID names all arrive as plain strings; every Text row
                // in the table carries a non-null text.
                props.put(row.key, std::string(row.text));
                break;
            case K::Alignment:
                // Alignment rows carry the values 1, 3 or 4 in their first number, which is
                // narrowed to a 32-bit integer before it is put.
                props.put(row.key, static_cast<std::int32_t>(row.number));
                break;
            case K::Byte:
                // Narrowed to a signed byte; the only value the table uses for these rows, 6, fits
                // without change.
                props.put(row.key, static_cast<std::int8_t>(row.number));
                break;
            case K::Gradient:
                // The row's two numbers become the gradient's first two fields, and the three
                // remaining fields are zero. The press rows swap the colours of the sel rows:
                // VKBButton.sel# uses 0x666666 then 0x000000, while VKBButton.press# uses 0x000000
                // then 0x666666.
                props.put(row.key, Gradient{row.number, row.number2, 0.0f, 0.0f, 0.0f});
                break;
            case K::DefaultBorder:
                // Every DefaultBorder row receives the same pointer fetched before the loop, so
                // props holds many references to one border object.
                props.put(row.key, defaultBorder);
                break;
            // Two rows take this path: Button.press#border and TouchCommand.press#border.
            case K::PressedBorder:
                // A border of its own per entry: the kit answers a line border's pressed version with
                // the border itself, which would tie these entries to the shared default border.
                props.put(row.key, defaultBorder->createPressedVersion()->copy());
                break;
            case K::LineBorder:
                // createLineBorder is called once per row here, unlike the default border, which
                // is fetched only once before the loop.
                props.put(row.key, Border::createLineBorder(1));
                break;
            case K::RoundBorder:
                // Used for the VKBButton, VKBSpecialButton and VKBtooltip borders, with a new call
                // for each of those rows.
                props.put(row.key, Border::createRoundBorder(8, 8));
                break;
            case K::FontBoldMedium:
                // A bold medium system font, requested once per row, for OnOffSwitch,
                // OnOffSwitch.sel#, VKBButton, VKBSpecialButton and VKBTextInput.
                props.put(row.key,
                          Font::createSystemFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_MEDIUM));
                break;
            case K::FontItalicMedium:
                // Only TextHint.font takes this italic medium font.
                props.put(row.key,
                          Font::createSystemFont(Font::FACE_SYSTEM, Font::STYLE_ITALIC, Font::SIZE_MEDIUM));
                break;
            case K::FontBoldLarge:
                // Only VKBtooltip.font takes this bold large font.
                props.put(row.key,
                          Font::createSystemFont(Font::FACE_SYSTEM, Font::STYLE_BOLD, Font::SIZE_LARGE));
                break;
            case K::DisabledColor:
                // The hex text computed before the loop. The global "dis#fgColor" row has no guard
                // and is always put; the TouchCommand row is skipped when the theme defines
                // "TouchCommand.dis#derive".
                props.put(row.key, disabledText);
                break;
        }
    }
}

}  // namespace kit
