#pragma once

namespace kit {

/// What the kit's density levels (Display::DENSITY_*) mean in pixels: each level's size factor against
/// medium density, which is 96 dots per inch. Between two levels the factor is interpolated; outside
/// the table the nearest end applies.
class DensityScale {
public:
    /// The dots per inch of medium density.
    static constexpr double MEDIUM_DPI = 96.0;

    /// Pixels per kit pixel at density.
    static double factorFor(int density);

    /// The density, on the kit's scale, of a screen of dpi dots per inch.
    static int densityForDpi(double dpi);
};

}  // namespace kit
