/*
 * Finds the screen's DPI on X11. It reads the Xft.dpi resource from the server's resource string
 * first; failing that, it divides the default screen's pixel width by its reported width in
 * millimetres. A value outside the plausible range is discarded either way.
 */
#include "kit/port/ScreenResolution.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <cstring>

namespace kit {

namespace {

// Values outside this range are a misconfigured server, not a screen.
bool plausible(double dpi) {
    return dpi >= 20 && dpi <= 2000;
}

}  // namespace

std::optional<double> ScreenResolution::xftDpi(const std::string& resources) {
    if (resources.empty()) return std::nullopt;
    // XrmInitialize has to run before any other Xrm database call.
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources.c_str());
    if (database == nullptr) return std::nullopt;
    std::optional<double> dpi;
    char* type = nullptr;
    XrmValue value{};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr &&
        type != nullptr && std::strcmp(type, "String") == 0) {
        char* end = nullptr;
        const double parsed = std::strtod(value.addr, &end);
        // end == value.addr means strtod read no number at all, as with an empty or non-numeric
        // value.
        if (end != value.addr && plausible(parsed)) dpi = parsed;
    }
    XrmDestroyDatabase(database);
    return dpi;
}

std::optional<double> ScreenResolution::x11Dpi(const char* display) {
    Display* connection = XOpenDisplay(display);
    if (connection == nullptr) return std::nullopt;
    std::optional<double> dpi;
    if (const char* resources = XResourceManagerString(connection)) dpi = xftDpi(resources);
    if (!dpi) {
        const int screen = DefaultScreen(connection);
        const int millimetres = DisplayWidthMM(connection, screen);
        // A zero or negative width in millimetres is skipped, so there is no division by zero.
        if (millimetres > 0) {
            // Example: 1920 pixels across 508 mm gives 1920 * 25.4 / 508 = 96 dpi.
            const double physical = DisplayWidth(connection, screen) * 25.4 / millimetres;
            if (plausible(physical)) dpi = physical;
        }
    }
    XCloseDisplay(connection);
    return dpi;
}

}  // namespace kit
