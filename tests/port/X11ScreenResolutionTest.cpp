/*
 * Checks how xftDpi picks the Xft.dpi value out of a resource string. Only unsigned digits with an
 * optional fraction, with blanks around them, give a value; anything else, a missing key or an
 * out-of-range number gives std::nullopt.
 */
#include "kit/port/X11ScreenResolution.h"

#include <gtest/gtest.h>

using kit::X11ScreenResolution;

TEST(X11ScreenResolution, XftDpiTakesOnlyAPlainDecimal) {
    struct Case {
        const char* resources;
        std::optional<double> dpi;
    };
    // "96." counts as a plain decimal, while 5 and 100000 are well formed but refused as out of
    // range.
    const Case cases[] = {
        {"Xft.dpi:\t144\n", 144},
        {"Xft.antialias: 1\nXft.dpi: 120.5  \n", 120.5},
        {"Xft.dpi: 96.\n", 96},
        {"Xft.dpi: 96abc\n", std::nullopt},
        {"Xft.dpi: 0x60\n", std::nullopt},
        {"Xft.dpi: 9.6e1\n", std::nullopt},
        {"Xft.dpi: +96\n", std::nullopt},
        {"Xft.dpi: -96\n", std::nullopt},
        {"Xft.dpi: 96 dpi\n", std::nullopt},
        {"Xft.dpi: inf\n", std::nullopt},
        {"Xft.dpi: .\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"Xft.dpi: 5\n", std::nullopt},
        {"Xft.dpi: 100000\n", std::nullopt},
        {"Xft.hinting: 1\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources);
        EXPECT_EQ(X11ScreenResolution::xftDpi(c.resources), c.dpi);
    }
}
