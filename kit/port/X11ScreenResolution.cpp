/*
 * Finds the screen's dots per inch by opening its own connection to the X server. It first parses
 * the "Xft.dpi" entry of the resource text the server holds, and otherwise falls back to the
 * default screen's pixel width over its width in millimetres. Both answers must pass the same
 * range, and the resource value must also be a plain decimal. The connection is closed before
 * either answer returns, so nothing is held between calls.
 */
#include "kit/port/X11ScreenResolution.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace kit {

namespace {

// Values outside this range are a misconfigured server, not a screen.
bool plausible(double dpi) {
    // Both bounds are inclusive: 20 and 2000 pass, 19.9 does not.
    return dpi >= 20 && dpi <= 2000;
}

// number = digit+ ["." digit*] | "." digit+, surrounded by blanks at most. Desktop settings write a
// plain decimal; anything else (trailing text, hexadecimal, exponents) is a broken setting, not a
// resolution.
std::optional<double> plainDecimal(std::string_view text) {
    // Only space, tab and newline are trimmed, and only at the ends; a blank inside, as in "9 6",
    // stays and is refused by the scan.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool digits = false;
    bool point = false;
    // The scan lets through at most one point; a sign, a letter or a second point refuses the
    // text, so "96.5" passes and "1e2" stops at 'e'.
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses empty text and a lone ".".
    if (!digits) return std::nullopt;
    double value = 0;
    // The scan only decides what may pass; the value comes from here, and text left unread is
    // refused as well.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> X11ScreenResolution::xftDpi(const std::string& resources) {
    if (resources.empty()) return std::nullopt;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources.c_str());
    if (database == nullptr) return std::nullopt;
    std::optional<double> dpi;
    char* type = nullptr;
    XrmValue value{};
    // Only a String-typed value with data is parsed; a value that fails parsing or the range
    // leaves dpi empty.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr &&
        type != nullptr && std::strcmp(type, "String") == 0) {
        const auto parsed = plainDecimal(value.addr);
        if (parsed && plausible(*parsed)) dpi = parsed;
    }
    XrmDestroyDatabase(database);
    return dpi;
}

std::optional<double> X11ScreenResolution::dpi(const char* display) {
    Display* connection = XOpenDisplay(display);
    if (connection == nullptr) return std::nullopt;
    std::optional<double> dpi;
    // A server without resource text gives null here and goes straight to the physical size.
    if (const char* resources = XResourceManagerString(connection)) dpi = xftDpi(resources);
    if (!dpi) {
        const int screen = DefaultScreen(connection);
        const int millimetres = DisplayWidthMM(connection, screen);
        // A width of zero millimetres means the size is unknown, and it would divide by zero
        // below.
        if (millimetres > 0) {
            // Example: 1920 pixels over 508 mm gives 1920 × 25.4 / 508 = 96.
            const double physical = DisplayWidth(connection, screen) * 25.4 / millimetres;
            if (plausible(physical)) dpi = physical;
        }
    }
    XCloseDisplay(connection);
    return dpi;
}

}  // namespace kit
