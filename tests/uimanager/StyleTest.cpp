/*
 * Tests of kit::Style as its assertions fix its behaviour. Setters reject out-of-range values with
 * fixed messages and leave the style untouched. Four-value setters take top, bottom, left, right,
 * while getters take a side constant. Per-side units turn values into pixels through the installed
 * port's size and density. Setters set bits in a modified flag that copies carry and a reset
 * clears, and stored background codes map to drawn types. Each test builds its own Style; the unit
 * test installs a port first because percentage units read its width and height.
 */
#include "kit/graphics/Style.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/graphics/Font.h"
#include "tests/uimanager/ThemeTestSupport.h"

using kit::Style;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Each bad value is tried on its own. Both sides of the transparency range, 256 and -1, fail with
// the same text.
TEST(Style, SettersRejectOutOfRangeValuesWithTheirTexts) {
    Style style;
    EXPECT_THAT([&] { style.setBgTransparency(256); },
                ThrowsMessage<std::invalid_argument>(testing::StrEq("valid values are between 0-255")));
    EXPECT_THAT([&] { style.setBgTransparency(-1); },
                ThrowsMessage<std::invalid_argument>(testing::StrEq("valid values are between 0-255")));
    EXPECT_THAT([&] { style.setMargin(0, 0, -1, 0); },
                ThrowsMessage<std::invalid_argument>(testing::StrEq("margin cannot be negative")));
    EXPECT_THAT([&] { style.setMargin(Style::RIGHT, -3); },
                ThrowsMessage<std::invalid_argument>(testing::StrEq("margin cannot be negative")));
    EXPECT_THAT([&] { style.setPadding(-1, 0, 0, 0); },
                ThrowsMessage<std::invalid_argument>(testing::StrEq("padding cannot be negative")));
    EXPECT_THAT([&] { style.setPadding(Style::TOP, -1); },
                ThrowsMessage<std::invalid_argument>(testing::StrEq("padding cannot be negative")));
    // Nothing of a rejected call is kept.
    EXPECT_EQ(style.getBgTransparency(), 255);
    // A fresh style's left margin is 2. It must survive the rejected setMargin calls, and the flag
    // stays 0, so no rejected call counted as a change.
    EXPECT_EQ(style.getMargin(Style::LEFT), 2);
    EXPECT_EQ(style.getModifiedFlag(), 0);
    // 0 is accepted, so the lower bound of the range is inclusive.
    style.setBgTransparency(0);
    EXPECT_EQ(style.getBgTransparency(), 0);
}

TEST(Style, FourSidedSettersTakeTextOrderAndGettersTakeSides) {
    Style style;
    style.setMargin(1, 2, 3, 4);  // top, bottom, left, right
    EXPECT_EQ(style.getMargin(Style::TOP), 1);
    EXPECT_EQ(style.getMargin(Style::BOTTOM), 2);
    EXPECT_EQ(style.getMargin(Style::LEFT), 3);
    EXPECT_EQ(style.getMargin(Style::RIGHT), 4);
    style.setPadding(5, 6, 7, 8);
    EXPECT_EQ(style.getPadding(Style::TOP), 5);
    EXPECT_EQ(style.getPadding(Style::BOTTOM), 6);
    EXPECT_EQ(style.getPadding(Style::LEFT), 7);
    EXPECT_EQ(style.getPadding(Style::RIGHT), 8);
    // The one-side setter changes only the side it names.
    style.setMargin(Style::BOTTOM, 12);
    EXPECT_EQ(style.getMargin(Style::BOTTOM), 12);
    // 4 is not a side, so getMargin throws std::out_of_range rather than clamping.
    EXPECT_THROW(style.getMargin(4), std::out_of_range);
}

// The units array is read by side, not in setter order. Its second entry governs LEFT and its
// third BOTTOM, unlike the top, bottom, left, right order of setPadding. Traced: TOP gives 10 % of
// 600 = 60, LEFT gives 10 % of 400 = 40, BOTTOM in dips goes through convertToPixels, and RIGHT in
// pixels stays 10.
TEST(Style, UnitsConvertToPixelsPerSide) {
    auto port = themetest::installTestPort();
    port->width = 400;
    port->height = 600;
    port->pixelsPerMillimetre = 10.0;
    Style style;
    style.setPadding(10, 10, 10, 10);
    style.setPaddingUnit(Style::Units{Style::UNIT_TYPE_SCREEN_PERCENTAGE, Style::UNIT_TYPE_SCREEN_PERCENTAGE,
                                      Style::UNIT_TYPE_DIPS, Style::UNIT_TYPE_PIXELS});
    EXPECT_EQ(style.getPaddingPixels(Style::TOP), 60);   // 10 % of the height
    EXPECT_EQ(style.getPaddingPixels(Style::LEFT), 40);  // 10 % of the width
    EXPECT_EQ(style.getPaddingPixels(Style::BOTTOM), kit::Display::getInstance().convertToPixels(10, false));
    EXPECT_EQ(style.getPaddingPixels(Style::RIGHT), 10);
    // Clearing the units leaves a default-constructed Units, which reads as pixels, so TOP gives
    // its raw 10.
    style.setPaddingUnit(std::nullopt);
    EXPECT_EQ(style.getPaddingUnit(), Style::Units{});
    EXPECT_EQ(style.getPaddingPixels(Style::TOP), 10);
    style.setMargin(3, 3, 3, 3);
    style.setMarginUnit(Style::Units{7, 7, 7, 7});  // unknown codes read as pixels
    // Code 7 is no known unit and falls back to pixels, so margin 3 stays 3 pixels.
    EXPECT_EQ(style.getMarginPixels(Style::LEFT), 3);
}

// The flag is a bit set: each setter ORs in its own bit, so two setters give the union of their
// two bits.
TEST(Style, ModifiedFlagRecordsSettersUntilReset) {
    Style style;
    EXPECT_EQ(style.getModifiedFlag(), 0);
    style.setFgColor(0x112233);
    // Setting a null border still counts as a change.
    style.setBorder(nullptr);
    EXPECT_EQ(style.getModifiedFlag(), Style::FG_COLOR_MODIFIED | Style::BORDER_MODIFIED);
    // The copy constructor carries both the flag bits and the values.
    Style copy(style);
    EXPECT_EQ(copy.getModifiedFlag(), style.getModifiedFlag());
    EXPECT_EQ(copy.getFgColor(), 0x112233);
    // resetModifiedFlag clears only the bits; the foreground colour set earlier stays.
    style.resetModifiedFlag();
    EXPECT_EQ(style.getModifiedFlag(), 0);
    EXPECT_EQ(style.getFgColor(), 0x112233);
}

TEST(Style, CopiesShareFontAndStartWithTheDefaultFont) {
    Style style;
    // A fresh style already holds a non-null font in plain style.
    ASSERT_NE(style.getFont(), nullptr);
    EXPECT_EQ(style.getFont()->getStyle(), kit::Font::STYLE_PLAIN);
    Style copy(style);
    // Copying shares the font: both styles return the same Font pointer.
    EXPECT_EQ(copy.getFont(), style.getFont());
    // Colours belong to each instance, so changing the copy leaves the original's default
    // foreground of 0.
    copy.setFgColor(1);
    EXPECT_EQ(style.getFgColor(), 0);
}

// Codes 0xF1 to 0xF8 map in order onto the eight drawn types. The small codes map differently: 2
// draws tiled both ways, while 0xF2 tiles only horizontally. Unlisted codes such as 9 and 0xF0
// draw nothing.
TEST(Style, EveryStoredBackgroundTypeHasADrawnType) {
    struct Row {
        int stored;
        std::int8_t drawn;
    };
    const Row rows[] = {
        {0, Style::BACKGROUND_NONE},
        {1, Style::BACKGROUND_IMAGE_SCALED},
        {2, Style::BACKGROUND_IMAGE_TILE_BOTH},
        {5, Style::BACKGROUND_IMAGE_ALIGNED_CENTER},
        {6, Style::BACKGROUND_GRADIENT_LINEAR_VERTICAL},
        {7, Style::BACKGROUND_GRADIENT_LINEAR_HORIZONTAL},
        {8, Style::BACKGROUND_GRADIENT_RADIAL},
        {0xF1, Style::BACKGROUND_IMAGE_SCALED},
        {0xF2, Style::BACKGROUND_IMAGE_TILE_HORIZONTAL},
        {0xF3, Style::BACKGROUND_IMAGE_TILE_VERTICAL},
        {0xF4, Style::BACKGROUND_IMAGE_TILE_BOTH},
        {0xF5, Style::BACKGROUND_IMAGE_ALIGNED_CENTER},
        {0xF6, Style::BACKGROUND_GRADIENT_LINEAR_VERTICAL},
        {0xF7, Style::BACKGROUND_GRADIENT_LINEAR_HORIZONTAL},
        {0xF8, Style::BACKGROUND_GRADIENT_RADIAL},
        {9, Style::BACKGROUND_NONE},
        {0xF0, Style::BACKGROUND_NONE},
    };
    for (const Row& row : rows) {
        // The cast to int8_t makes 0xF1 and above negative, e.g. 0xF1 becomes -15, which is the
        // form drawnBackgroundType receives. Streaming the stored value names the failing row.
        EXPECT_EQ(Style::drawnBackgroundType(static_cast<std::int8_t>(row.stored)), row.drawn) << row.stored;
    }
}
