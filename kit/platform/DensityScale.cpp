/*
 * Converts between the kit's density codes and size factors by linear interpolation between
 * neighbouring rows of kLevels, in both directions. Values below the first row or above the last
 * clamp to that row.
 */
#include "kit/platform/DensityScale.h"

#include <cmath>
#include <iterator>

#include "kit/platform/Display.h"

namespace kit {

namespace {

struct Level {
    int density;
    double factor;
};

// Ascending in both columns: each lookup walks the table in order.
constexpr Level kLevels[] = {
    {Display::DENSITY_VERY_LOW, 0.75}, {Display::DENSITY_LOW, 0.85},      {Display::DENSITY_MEDIUM, 1.0},
    {Display::DENSITY_HIGH, 1.5},      {Display::DENSITY_VERY_HIGH, 2.0}, {Display::DENSITY_HD, 3.0},
    {Display::DENSITY_560, 3.5},       {Display::DENSITY_2HD, 4.0},       {Display::DENSITY_4K, 6.0}};

constexpr const Level& kFirst = kLevels[0];
constexpr const Level& kLast = kLevels[std::size(kLevels) - 1];

}  // namespace

double DensityScale::factorFor(int density) {
    if (density <= kFirst.density) return kFirst.factor;
    for (std::size_t i = 1; i < std::size(kLevels); ++i) {
        const Level& a = kLevels[i - 1];
        const Level& b = kLevels[i];
        // The first bracket whose upper level reaches density is used, so an exact level returns
        // its own factor.
        if (density <= b.density)
            return a.factor + (b.factor - a.factor) * (density - a.density) / (b.density - a.density);
    }
    return kLast.factor;
}

int DensityScale::densityForDpi(double dpi) {
    const double factor = dpi / MEDIUM_DPI;
    // NaN compares false everywhere; it reads as the lowest level rather than running off the table.
    if (!(factor > kFirst.factor)) return kFirst.density;
    for (std::size_t i = 1; i < std::size(kLevels); ++i) {
        const Level& a = kLevels[i - 1];
        const Level& b = kLevels[i];
        // 144 dpi gives factor 1.5, the top of the MEDIUM..HIGH bracket: (1.5 - 1.0) / (1.5 - 1.0)
        // = 1, so the result is DENSITY_HIGH exactly. Factors in between round to the nearest
        // code.
        if (factor <= b.factor)
            return a.density + static_cast<int>(std::lround((factor - a.factor) / (b.factor - a.factor) *
                                                            (b.density - a.density)));
    }
    return kLast.density;
}

}  // namespace kit
