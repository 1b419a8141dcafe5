#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class Clipboard;

/// What one platform supplies to the kit. The Display facade forwards to the installed port; the
/// desktop window, the headless port used by the tests and the unit-test port each implement it.
class Port {
public:
    virtual ~Port() = default;

    /// Density of the screen on the kit's density scale (see Display::DENSITY_*).
    virtual int getDeviceDensity() = 0;
    /// Physical pixels per millimetre; Display::convertToPixels is built on it.
    virtual double getPixelsPerMillimetre() = 0;
    virtual int getDisplayWidth() = 0;
    virtual int getDisplayHeight() = 0;

    /// Directory that holds the application's resource bundle ("/theme.res" is read from there).
    virtual std::string getResourceDirectory() = 0;

    /// Name of the platform, such as "linux".
    virtual std::string getPlatformName() = 0;
    /// Override names, most general first; "/theme" looks for "/theme_<override>.ovr" in this order.
    virtual std::vector<std::string> getPlatformOverrides() = 0;

    virtual bool isSVGSupported() { return false; }
    /// Whether fonts may be created from a platform lookup text ("native:..." and similar).
    virtual bool isCreationByStringSupported() { return false; }
    /// Whether the platform ships a theme of its own that the theme manager may layer under the app's.
    virtual bool hasNativeTheme() { return false; }
    /// Bundle name of the resource file holding the platform's theme, when hasNativeTheme answers true.
    virtual std::string getNativeThemeResourceName() { return {}; }

    /// Hands a URL to the platform's browser; returns at once.
    virtual void execute(const std::string& url) = 0;

    /// The kit's clock in milliseconds; animations and tab slides run on it. Ports under test
    /// replace it with a clock the test advances.
    virtual std::int64_t currentTimeMillis() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    /// The smallest screen that shows what the kit has shown whole, in pixels: a windowed port keeps its
    /// window at least this large as far as the screen allows. Called on the EDT before a frame is
    /// painted, each time the size changes: it shrinks again when the forms shown need less. The
    /// default ignores it.
    virtual void setMinimumSize(int /*width*/, int /*height*/) {}

    /// The system clipboard, or null where the platform has none. Called on the EDT.
    virtual Clipboard* getClipboard() { return nullptr; }
    /// The selection a middle click pastes (X11's primary selection): the text last selected, or
    /// null where the platform has none. Called on the EDT.
    virtual Clipboard* getPrimarySelection() { return nullptr; }

    /// Runs the platform's application loop on the calling (main) thread and calls launched once the
    /// platform reports that launching has finished. A windowed port never returns from here; the
    /// default calls launched at once and returns.
    virtual void startApplication(const std::function<void()>& launched) { launched(); }
};

}  // namespace kit
