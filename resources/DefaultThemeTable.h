#pragma once
#include <span>

#include "resources/ThemeTable.h"

namespace kit {

/// The built-in theme every installation starts from. Most entries sit in blocks guarded by a
/// "derive" key: a theme that gives a UIID (in a state) a base of its own switches the block off, so
/// its derived style is not mixed with default attributes. The other entries are always put.
class DefaultThemeTable {
public:
    /// How a row's value is made. Borders and fonts come from the kit's factories at each reset.
    enum class Kind {
        Text,              // the row's text
        Alignment,         // the integer in `number`
        Byte,              // the byte in `number`
        Gradient,          // `number` to `number2`, relative x, y and size 0.0
        DefaultBorder,     // the kit's one shared default border
        PressedBorder,     // a pressed version of the default border, a border of its own per entry
        LineBorder,        // line border of thickness 1 in the theme's colours
        RoundBorder,       // round border with arcs 8 x 8 in the theme's colours
        FontBoldMedium,    // system face, bold, medium
        FontItalicMedium,  // system face, italic, medium
        FontBoldLarge,     // system face, bold, large
        DisabledColor,     // the look-and-feel's disabled-text colour as lowercase hexadecimal
    };

    struct Row {
        const char* guard;  // null: always put
        const char* key;
        Kind kind;
        const char* text = nullptr;
        int number = 0;
        int number2 = 0;
    };

    /// Every row, in table order.
    static std::span<const Row> rows();

    /// Puts into props every row whose guard key theme does not hold (every row when theme is null).
    /// disabledColor is the look-and-feel's current disabled-text colour.
    static void apply(ThemeTable& props, const ThemeTable* theme, int disabledColor);

    /// A colour as lowercase hexadecimal without leading zeros (a negative value gives eight digits).
    static std::string toHex(int color);
};

}  // namespace kit
