#pragma once
#include <optional>
#include <string>

namespace kit {

/// The resolution an X server states for its screen, read the way desktop toolkits read it: the
/// "Xft.dpi" resource that desktop settings set for scaling, else the screen's pixels over its
/// physical size. Answers none where the server states neither or cannot be reached.
class X11ScreenResolution {
public:
    /// Dots per inch of the default screen of the X display named by display (null: $DISPLAY).
    static std::optional<double> dpi(const char* display = nullptr);

    /// The "Xft.dpi" value of a resource database text (the root window's RESOURCE_MANAGER).
    static std::optional<double> xftDpi(const std::string& resources);
};

}  // namespace kit
