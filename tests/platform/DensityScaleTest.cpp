/*
 * Checks both mappings of DensityScale. factorFor gives a level's size factor relative to
 * MEDIUM_DPI. densityForDpi goes back from a resolution to a level and is exact at each level's
 * own resolution. Both mappings clamp inputs that fall outside the known range.
 */
#include "kit/platform/DensityScale.h"

#include <gtest/gtest.h>

#include "kit/platform/Display.h"

using kit::DensityScale;
using kit::Display;

TEST(DensityScale, MapsLevelsAndResolutionsBothWays) {
    EXPECT_EQ(DensityScale::densityForDpi(96), Display::DENSITY_MEDIUM);
    EXPECT_EQ(DensityScale::factorFor(Display::DENSITY_MEDIUM), 1.0);

    // A screen whose resolution is a level's size factor gets exactly that level back.
    for (int level : {Display::DENSITY_VERY_LOW, Display::DENSITY_LOW, Display::DENSITY_MEDIUM,
                      Display::DENSITY_HIGH, Display::DENSITY_VERY_HIGH, Display::DENSITY_HD,
                      Display::DENSITY_560, Display::DENSITY_2HD, Display::DENSITY_4K}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(DensityScale::densityForDpi(DensityScale::MEDIUM_DPI * DensityScale::factorFor(level)),
                  level);
    }

    struct Case {
        const char* name;
        double dpi;
        int density;
    };
    // 120 dpi gives level 35, whose factor is 1.25, a value between named levels. Resolutions
    // below the lowest level, including zero, clamp to the lowest level, and very high ones clamp
    // to the highest.
    for (const Case& c : {Case{"halfway between medium and high", 120, 35},
                          Case{"below the lowest level", 40, Display::DENSITY_VERY_LOW},
                          Case{"nothing", 0, Display::DENSITY_VERY_LOW},
                          Case{"above the highest level", 2000, Display::DENSITY_4K}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DensityScale::densityForDpi(c.dpi), c.density);
    }
    // factorFor clamps as well: 0 and 100 take the factors of the end levels.
    EXPECT_EQ(DensityScale::factorFor(0), DensityScale::factorFor(Display::DENSITY_VERY_LOW));
    EXPECT_EQ(DensityScale::factorFor(100), DensityScale::factorFor(Display::DENSITY_4K));
    EXPECT_EQ(DensityScale::factorFor(35), 1.25);
}
