#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {

class EventLoop;

/// The desktop platform: one SDL2 window (portrait 400 x 720 at medium density by default, resizable) on
/// the process's main thread, which runs SDL's event loop, turns window input into kit input for the EDT
/// and presents the frames the EDT paints with the Cairo painter into an image of its own. Constructing it
/// installs it in the Display with its event loop; Display::init then hands it the main thread for good.
/// When the density is known without SDL (set, or asked of the X server), the application starts on the
/// EDT while SDL connects to the display; its first frame is handed over once SDL has started.
///
/// The window: its class (X11) and app id (Wayland) are "bandora-free", and its icon is "bandora-free.png"
/// in the resource bundle directory where that file exists. It opens at the default size scaled by the
/// density's size factor (within the screen), cannot be made smaller than the largest form shown so
/// far asks for, nor larger than 8192 pixels on either side (a window resized beyond is brought back).
/// A frame the display refuses to show is reported once and tried again at the window's next size;
/// a failed X request is reported and the program goes on, except once the window is gone (destroyed by
/// another program, or closing as the program ends), when such failures are expected and go unsaid; a
/// lost X connection (also one the server closed, the program's client killed) ends the program with
/// status 1. The window is asked to be shown without waiting for the window manager to show it: one that
/// keeps it iconic holds nothing up, and it is painted once shown. Frames pass from the EDT to the main
/// thread through two buffers that take turns (FrameHandover), and other threads leave work for the main
/// thread in its queue (MainThreadQueue); no other thread sends anything to the display. Each pass of the
/// main loop takes every window event queued (SdlEventBatch): a quit among them comes first, and the pass
/// lays out and presents for the latest size only. The density comes
/// from the X server's resolution: the Xft.dpi resource, else the screen's physical size. Only the displays
/// named by DISPLAY and WAYLAND_DISPLAY are tried, never an offscreen stand-in unless SDL_VIDEODRIVER asks
/// for one; one that cannot be opened, or whose server does not answer within 5 s, ends the process with one
/// line and status 1.
///
/// Window events: input goes to the kit's input entry points as SdlInputTranslator says. A resize that
/// changes both dimensions is a rotation; minimising enters the background and restoring returns to the
/// foreground. The kit's clipboard is SDL's clipboard, and its primary selection SDL's primary selection
/// (X11's PRIMARY), both asked of the main thread (SdlClipboard).
///
/// Ending: closing the window (or another program destroying it), Ctrl+Q and Ctrl+W (the window being the
/// program's only one) end the program with status 0, SIGTERM, SIGINT and SIGHUP with 128 plus the
/// signal's number, all through Shutdown (the window closes as its step). The port takes those signals on
/// a thread of its own (TerminationSignals), so that one is heard at every moment; the main thread ends
/// the program from its loop, and should it be held elsewhere for a second (still connecting to the
/// display), the end goes on without it. A signal the program was started with ignored stays ignored.
///
/// Settings (environment): BANDORA_DENSITY fixes the density (10 to 100 on the kit's scale) instead of
/// deriving it from the screen's DPI; BANDORA_BUNDLE_DIR names the resource bundle directory;
/// BANDORA_FRAME_LOG names a file that receives one line per presented frame and per input event
/// ("frame <ns>" / "input <ns>", monotonic clock), for measurements, and "close <ns>" when the window
/// closes as the program ends.
class DesktopPort {
public:
    struct Options {
        /// The window's size at medium density.
        int width = 400;
        int height = 720;
        std::string title = "Bandora Free";
        /// Asked on the main thread once the display is up and before the window exists: a line it
        /// answers is printed and ends the process with a failure status, before any first-launch work.
        /// The EDT has usually started fontconfig by then, so a check of the fonts costs little here.
        std::function<std::optional<std::string>()> startCheck;
    };

    /// Without a display (no DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER in the environment), prints
    /// one line saying so and ends the process with a failure status: SDL would otherwise quietly fall
    /// back to an invisible window.
    DesktopPort();
    explicit DesktopPort(const Options& options);
    ~DesktopPort();
    DesktopPort(const DesktopPort&) = delete;
    DesktopPort& operator=(const DesktopPort&) = delete;

    /// The reason no window can be shown here, or none when a display is named.
    static std::optional<std::string> missingDisplay();

private:
    class Platform;
    std::shared_ptr<Platform> platform_;
    std::shared_ptr<EventLoop> loop_;
};

}  // namespace kit
