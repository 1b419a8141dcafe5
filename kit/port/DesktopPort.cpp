#include "kit/port/DesktopPort.h"

#include <SDL.h>
#include <cairo.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "kit/platform/Clipboard.h"
#include "kit/platform/DensityScale.h"
#include "kit/platform/Display.h"
#include "kit/platform/Lifecycle.h"
#include "kit/platform/Port.h"
#include "kit/platform/Shutdown.h"
#include "kit/platform/UrlLauncher.h"
#include "kit/port/BundleLocator.h"
#include "kit/port/Deadline.h"
#include "kit/port/FrameHandover.h"
#include "kit/port/ScreenRenderer.h"
#include "kit/port/SdlKeyMap.h"
#include "kit/port/TerminationSignals.h"
#include "kit/port/WindowIcon.h"
#include "kit/port/X11ErrorHandlers.h"
#include "kit/port/X11ScreenResolution.h"
#include "kit/port/X11Window.h"
#include "kit/port/X11WindowPlacement.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/Form.h"
#include "kit/ui/Input.h"

namespace kit {

namespace {

// How long the EDT waits for the main thread to read or write the clipboard.
constexpr auto kClipboardWait = std::chrono::seconds(2);
// While an animation shows, frames are asked for at this interval.
constexpr Uint32 kAnimationFrameMillis = 33;
// The most the window may measure on either side: a frame of that size already takes 256 MB in each of
// its three copies (painted, handed over, shown), and it holds a window across an 8K screen.
constexpr int kMaxWindowSide = 8192;
// How long connecting to the display may take: a server answers in milliseconds, even far away.
constexpr std::chrono::seconds kConnectWait(5);
// How long the EDT holds back after handing over the first frame while it is not yet on the screen.
constexpr std::chrono::seconds kFirstFrameWait(1);
// How long a termination signal waits for the main thread to end the program as for a closed window;
// past it (the main thread held while connecting to the display, say), the end goes on without it.
constexpr std::chrono::seconds kSignalHandover(1);
// Without a display connection to wait on (not X11), the main thread looks for work of other threads
// at this interval.
constexpr int kWorkPollMillis = 20;

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::int64_t monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// The name the window is known by to the desktop: its class on X11, its app id on Wayland; the desktop
// entry's StartupWMClass says the same.
constexpr const char* kWindowClass = "bandora-free";
// The window icon, in the resource bundle directory when the build made one.
constexpr const char* kIconFile = "bandora-free.png";

// The video drivers to try, in SDL's order, for the displays the environment names. SDL's offscreen and
// dummy drivers are left out: falling back to them shows nothing and never ends.
std::string displayDrivers() {
    std::string drivers;
    if (environment("DISPLAY")) drivers = "x11";
    if (environment("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

// Whether SDL will try X11 first: SDL_VIDEODRIVER names it first, or only our own list applies.
bool x11First() {
    const std::string drivers = environment("SDL_VIDEODRIVER").value_or(displayDrivers());
    return drivers.rfind("x11", 0) == 0 && (drivers.size() == 3 || drivers[3] == ',');
}

// Why SDL could not start, for a user: SDL says a driver is "not available" when it reaches no server
// at the name the environment gives, which reads as if that kind of display were not installed.
std::string sdlStartError() {
    const std::string error = SDL_GetError();
    for (const char* driver : {"x11", "wayland"}) {
        if (error == std::string(driver) + " not available") return "no display server answers at that name";
    }
    return error;
}

// The displays the environment names, for messages.
std::string displayNames() {
    std::string names;
    for (const char* variable : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (auto value = environment(variable)) {
            if (!names.empty()) names += ", ";
            names += std::string(variable) + "=" + *value;
        }
    }
    return names;
}

}  // namespace

class DesktopPort::Platform : public Port, public Clipboard, public std::enable_shared_from_this<Platform> {
public:
    Platform(const Options& options, std::shared_ptr<EventLoop> loop)
        : options_(options), loop_(std::move(loop)), width_(options.width), height_(options.height) {
        resourceDirectory_ = BundleLocator::find();
        wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    ~Platform() override { ::close(wakeFd_); }
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    void openFrameLog() {
        if (auto path = environment("BANDORA_FRAME_LOG")) frameLog_.open(*path, std::ios::app);
    }

    int getDeviceDensity() override { return density_; }
    double getPixelsPerMillimetre() override { return pixelsPerMillimetre_; }
    int getDisplayWidth() override { return width_; }
    int getDisplayHeight() override { return height_; }
    std::string getResourceDirectory() override { return resourceDirectory_; }
    std::string getPlatformName() override { return "linux"; }
    std::vector<std::string> getPlatformOverrides() override { return {"desktop", "linux"}; }
    void execute(const std::string& url) override { UrlLauncher::open(url); }

    // SDL's clipboard belongs to the main thread's video connection: the EDT asks the main thread.
    Clipboard* getClipboard() override { return this; }
    std::string getText() override {
        return onMainThread([] {
            char* text = SDL_GetClipboardText();
            std::string copy = text != nullptr ? text : "";
            SDL_free(text);
            return copy;
        });
    }
    void setText(const std::string& text) override {
        onMainThread([text] {
            SDL_SetClipboardText(text.c_str());
            return std::string();
        });
    }
    Clipboard* getPrimarySelection() override { return &primary_; }

    void startApplication(const std::function<void()>& launched) override;

    // EDT: the window is the main thread's, which applies the size with the next frame.
    void setMinimumSize(int width, int height) override {
        std::lock_guard<std::mutex> lock(frameMutex_);
        minimumWidth_ = width;
        minimumHeight_ = height;
    }

    // EDT: paints the form into the renderer's image, which only the EDT touches, then copies the
    // finished frame into the handover for the main thread to present (while nothing is locked). The
    // application may start while SDL is still connecting to the display: its first frame waits for SDL
    // to have started, so that nothing after it runs when the display cannot be opened.
    void paint(Form& form) {
        const bool animated = renderer_.render(form, width_, height_);
        {
            std::unique_lock<std::mutex> lock(frameMutex_);
            waitForSdl(lock);
            if (windowClosing_) return;
        }
        frames_.handOver(renderer_.getData(), renderer_.getWidth(), renderer_.getHeight(), renderer_.getStride());
        std::unique_lock<std::mutex> lock(frameMutex_);
        animated_ = animated;
        wakeMainThread();
        if (firstFrameHandedOver_) return;
        // Until the first frame is on the screen, the work the application queued behind it (loading
        // the network library for its first request, say) would only compete with presenting it. The
        // wait is bounded: a window the window manager never shows must not stop the EDT.
        firstFrameHandedOver_ = true;
        firstFrameShown_.wait_for(lock, kFirstFrameWait,
                                  [this] { return firstFrameOnScreen_ || windowClosing_; });
    }

    // The signal thread: the main thread ends the program as for a closed window when it next looks.
    void terminationSignal(int signal) {
        const int status = 128 + signal;
        {
            std::lock_guard<std::mutex> lock(frameMutex_);
            quitStatus_ = status;
        }
        wakeMainThread();
        std::this_thread::sleep_for(kSignalHandover);
        Shutdown::end(status);
    }

private:
    // X11's primary selection, which SDL keeps beside the clipboard on the same connection.
    class PrimarySelection : public Clipboard {
    public:
        explicit PrimarySelection(Platform& platform) : platform_(platform) {}
        std::string getText() override {
            return platform_.onMainThread([] {
                char* text = SDL_GetPrimarySelectionText();
                std::string copy = text != nullptr ? text : "";
                SDL_free(text);
                return copy;
            });
        }
        void setText(const std::string& text) override {
            platform_.onMainThread([text] {
                SDL_SetPrimarySelectionText(text.c_str());
                return std::string();
            });
        }

    private:
        Platform& platform_;
    };

    // Any thread but the main one, under frameMutex_: waits until SDL has started, or the window closes.
    void waitForSdl(std::unique_lock<std::mutex>& frameLock) {
        sdlStarted_.wait(frameLock, [this] { return sdlRunning_ || windowClosing_; });
    }
    // Any thread: the main thread looks at the work left for it. Other threads never wake it through
    // the display (SDL would send a message to the window, which may be gone by the time it arrives).
    void wakeMainThread() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
    }
    bool serveOtherThreads();
    bool waitForWork(int timeoutMillis);
    void closeWindow();
    static int watchWindowSystem(void* self, SDL_Event* event);
    bool chooseDensityWithoutSdl();
    void chooseDensityFromSdl();
    void setDensity(int density, double dpi);
    void present();
    void createWindow();
    void applyMinimumSize(int width, int height);
    void handle(const SDL_Event& event);
    void post(std::function<void()> work) { loop_->postInput(std::move(work)); }
    void logEvent(const char* what) {
        if (frameLog_.is_open()) frameLog_ << what << ' ' << monotonicNanos() << '\n' << std::flush;
    }
    void pointer(int kind, int x, int y, int clicks = 1);
    void wheel(int dy);
    void key(const SDL_KeyboardEvent& event);
    std::string onMainThread(std::function<std::string()> work);
    void resized(int width, int height);
    void sizeChanged(int width, int height);
    void presentFailed(int width, int height);
    void deliver(const std::function<void(Lifecycle&)>& callback) {
        if (auto lifecycle = Display::getInstance().getLifecycle()) callback(*lifecycle);
    }
    [[noreturn]] void quit(int status);

    Options options_;
    std::shared_ptr<EventLoop> loop_;
    std::atomic<int> width_;
    std::atomic<int> height_;
    int density_ = Display::DENSITY_MEDIUM;
    double pixelsPerMillimetre_ = DensityScale::MEDIUM_DPI / 25.4;
    std::string resourceDirectory_;
    std::ofstream frameLog_;

    SDL_Window* window_ = nullptr;
    // Set when another program destroyed the window.
    bool windowDestroyed_ = false;
    // The X connection's descriptor, or -1 when the display is not X11.
    int connectionFd_ = -1;
    // Written by other threads when they leave work for the main thread.
    int wakeFd_ = -1;
    bool minimised_ = false;
    bool buttonDown_ = false;
    PrimarySelection primary_{*this};
    int appliedMinimumWidth_ = 0;
    int appliedMinimumHeight_ = 0;
    // The window size at which the last present failed: not tried again until the size changes.
    int failedWidth_ = 0;
    int failedHeight_ = 0;

    // EDT only: the image the EDT paints into.
    ScreenRenderer renderer_;

    // The finished frames, from the EDT to the main thread. The window's surface is the main thread's
    // alone: SDL frees and replaces it at a resize, so nothing else may hold on to its pixels.
    FrameHandover frames_;
    std::mutex frameMutex_;
    // Whether SDL has started (set once, under frameMutex_).
    bool sdlRunning_ = false;
    std::condition_variable sdlStarted_;
    // Work other threads left for the main thread, under frameMutex_: the status to end with when a
    // termination signal came (-1 none), and calls that need SDL.
    int quitStatus_ = -1;
    std::deque<std::shared_ptr<std::packaged_task<std::string()>>> tasks_;
    // The minimum size the kit asked for, under frameMutex_.
    int minimumWidth_ = 0;
    int minimumHeight_ = 0;
    bool animated_ = false;
    // Set once the program has begun to end (no more frames), under frameMutex_.
    bool windowClosing_ = false;
    // The first frame's journey, under frameMutex_: handed over by the EDT, then presented.
    bool firstFrameHandedOver_ = false;
    bool firstFrameOnScreen_ = false;
    std::condition_variable firstFrameShown_;
};

void DesktopPort::Platform::setDensity(int density, double dpi) {
    density_ = density;
    pixelsPerMillimetre_ = dpi / 25.4;
    // The window's size at this density, until the window itself says otherwise.
    const double factor = DensityScale::factorFor(density_);
    width_ = static_cast<int>(std::lround(options_.width * factor));
    height_ = static_cast<int>(std::lround(options_.height * factor));
}

bool DesktopPort::Platform::chooseDensityWithoutSdl() {
    if (auto text = environment("BANDORA_DENSITY")) {
        char* end = nullptr;
        long value = std::strtol(text->c_str(), &end, 10);
        if (end != nullptr && *end == '\0' && value >= 10 && value <= 100) {
            setDensity(static_cast<int>(value),
                       DensityScale::MEDIUM_DPI * DensityScale::factorFor(static_cast<int>(value)));
            return true;
        }
        std::cerr << "BANDORA_DENSITY must be a whole number from 10 to 100; using the screen's density\n";
    }
    // SDL answers no resolution for most X servers, so on X11 the server itself is asked, which needs
    // no SDL. A server that answers is the one SDL's X11 driver, tried first, goes on to open.
    if (!x11First()) return false;
    const std::optional<double> dpi = X11ScreenResolution::dpi();
    if (!dpi) return false;
    setDensity(DensityScale::densityForDpi(*dpi), *dpi);
    return true;
}

void DesktopPort::Platform::chooseDensityFromSdl() {
    std::optional<double> dpi;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) dpi = X11ScreenResolution::dpi();
    float sdlDpi = 0;
    if (!dpi && SDL_GetDisplayDPI(0, &sdlDpi, nullptr, nullptr) == 0 && sdlDpi > 20 && sdlDpi < 2000)
        dpi = sdlDpi;
    setDensity(DensityScale::densityForDpi(dpi.value_or(DensityScale::MEDIUM_DPI)),
               dpi.value_or(DensityScale::MEDIUM_DPI));
}

void DesktopPort::Platform::createWindow() {
    // The window holds as much of the form at any density as it holds at medium density, as far as the
    // screen allows.
    const double factor = DensityScale::factorFor(density_);
    int width = static_cast<int>(std::lround(options_.width * factor));
    int height = static_cast<int>(std::lround(options_.height * factor));
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    // Hidden until the icon is set, so the desktop sees the window whole when it is mapped.
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        std::cerr << "bandora-free: cannot open a window: " << SDL_GetError() << "\n";
        Shutdown::end(EXIT_FAILURE);
    }
    SDL_SetWindowMaximumSize(window_, kMaxWindowSide, kMaxWindowSide);
    X11WindowPlacement::leaveToWindowManager(window_);
    WindowIcon::apply(window_, (std::filesystem::path(resourceDirectory_) / kIconFile).string());
    // SDL's own show waits for the window manager to show the window, without end when it keeps the
    // window iconic; on X11 the window is asked for and SDL learns of it when it is shown.
    if (!X11Window::map(window_)) SDL_ShowWindow(window_);
    connectionFd_ = X11Window::connectionFd(window_);
    if (connectionFd_ >= 0) {
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_AddEventWatch(watchWindowSystem, this);
    }
}

void DesktopPort::Platform::applyMinimumSize(int width, int height) {
    if (width == appliedMinimumWidth_ && height == appliedMinimumHeight_) return;
    appliedMinimumWidth_ = width;
    appliedMinimumHeight_ = height;
    // Never more than the screen has.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
    // SDL grows a window below a larger minimum at once; a smaller one leaves the size the user gave.
    SDL_SetWindowMinimumSize(window_, width, height);
}

void DesktopPort::Platform::sizeChanged(int width, int height) {
    // A window manager keeps to the size hints; a program that resizes the window directly need not,
    // and then the window is brought back within them, at every such resize.
    int minimumWidth = 0;
    int minimumHeight = 0;
    SDL_GetWindowMinimumSize(window_, &minimumWidth, &minimumHeight);
    const int keptWidth = std::clamp(width, std::min(minimumWidth, kMaxWindowSide), kMaxWindowSide);
    const int keptHeight = std::clamp(height, std::min(minimumHeight, kMaxWindowSide), kMaxWindowSide);
    if (keptWidth != width || keptHeight != height) SDL_SetWindowSize(window_, keptWidth, keptHeight);
    resized(keptWidth, keptHeight);
}

void DesktopPort::Platform::presentFailed(int width, int height) {
    failedWidth_ = width;
    failedHeight_ = height;
    std::cerr << "bandora-free: cannot show the window's content at " << width << " x " << height << ": "
              << SDL_GetError() << "; trying again at the next size\n";
}

void DesktopPort::Platform::startApplication(const std::function<void()>& launched) {
    // The software framebuffer: SDL's default OpenGL path costs start-up time and memory without a GPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Termination signals are the port's own (TerminationSignals): SDL's handler only sets a flag that
    // is read when events are pumped, and a main thread asleep or held elsewhere would not hear it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!environment("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, displayDrivers().c_str());
    // The painter belongs to the EDT; it is installed before the application's first task runs.
    std::weak_ptr<Platform> weak = std::static_pointer_cast<Platform>(shared_from_this());
    auto launch = [&] {
        post([weak, loop = loop_] {
            loop->setPainter([weak](Form& form) {
                if (auto platform = weak.lock()) platform->paint(form);
            });
        });
        launched();
    };
    // Connecting to the display takes longer than anything the application does before its first
    // frame. When the density is known without SDL, the application reads its theme, builds and paints
    // its form meanwhile; otherwise it starts once SDL can tell the density.
    bool early = false;
    bool started = false;
    {
        // A server that takes the connection and never answers would hold both connections forever.
        const Deadline deadline(kConnectWait, [] {
            std::cerr << "bandora-free: cannot open the display (" << displayNames()
                      << "): the display server took the connection but did not answer within "
                      << kConnectWait.count() << " s\n";
            Shutdown::end(EXIT_FAILURE);
        });
        early = chooseDensityWithoutSdl();
        if (early) launch();
        // Also before SDL starts: SDL keeps the handler it finds and puts it back when it quits, just before
        // it closes its second connection, whose wake-up messages may still meet a window destroyed on the
        // first; Xlib's own handler would turn that into an exit with status 1.
        X11ErrorHandlers::install();
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!started) {
        std::cerr << "bandora-free: cannot open the display (" << displayNames() << "): " << sdlStartError()
                  << "\n";
        Shutdown::end(EXIT_FAILURE);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) X11ErrorHandlers::install();
    if (options_.startCheck) {
        if (auto refusal = options_.startCheck()) {
            std::cerr << *refusal << "\n";
            Shutdown::end(EXIT_FAILURE);
        }
    }
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        sdlRunning_ = true;
    }
    sdlStarted_.notify_all();
    if (!early) {
        chooseDensityFromSdl();
        launch();
    }
    createWindow();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    resized(w, h);
    SDL_StartTextInput();
    for (;;) {
        // Everything the display sent and other threads left is handled before the thread sleeps, and
        // only then: X requests made meanwhile (presenting a frame) may have read more events.
        bool busy = false;
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            handle(event);
            busy = true;
        }
        if (serveOtherThreads()) busy = true;
        if (busy) continue;
        bool animated = false;
        {
            std::lock_guard<std::mutex> lock(frameMutex_);
            animated = animated_ && !minimised_;
        }
        if (!waitForWork(animated ? static_cast<int>(kAnimationFrameMillis) : -1) && animated)
            post([] {
                if (auto* loop = EventLoop::current()) loop->requestRepaint();
            });
    }
}

bool DesktopPort::Platform::serveOtherThreads() {
    // Read before the work is looked at: work left after this read wakes the next wait again.
    std::uint64_t count = 0;
    if (::read(wakeFd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) return false;
    int status = -1;
    std::deque<std::shared_ptr<std::packaged_task<std::string()>>> tasks;
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        status = quitStatus_;
        tasks.swap(tasks_);
    }
    if (status >= 0) quit(status);
    for (auto& task : tasks) (*task)();
    if (frames_.take()) present();
    return true;
}

bool DesktopPort::Platform::waitForWork(int timeoutMillis) {
    if (connectionFd_ >= 0) {
        pollfd watched[2] = {{connectionFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        return ::poll(watched, 2, timeoutMillis) != 0;
    }
    SDL_Event event;
    const int step = timeoutMillis < 0 ? kWorkPollMillis : std::min(timeoutMillis, kWorkPollMillis);
    if (SDL_WaitEventTimeout(&event, step) == 0) return timeoutMillis < 0;
    handle(event);
    return true;
}

void DesktopPort::Platform::present() {
    // A window not shown (not mapped yet, kept iconic, minimised) gets its frame when it is exposed.
    if (window_ == nullptr || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) != 0) return;
    // After a resize this makes a new surface and frees the old one; only this thread ever sees either.
    int minimumWidth = 0;
    int minimumHeight = 0;
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        minimumWidth = minimumWidth_;
        minimumHeight = minimumHeight_;
    }
    // Done before the surface is fetched: a window below its new minimum grows at once.
    applyMinimumSize(minimumWidth, minimumHeight);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    // Too large a window is on its way back within the limit; a size that failed once fails again.
    if (width > kMaxWindowSide || height > kMaxWindowSide) return;
    if (width == failedWidth_ && height == failedHeight_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        presentFailed(width, height);
        return;
    }
    const FrameHandover::Frame& frame = frames_.current();
    if (frame.pixels.empty()) return;
    // A frame painted for the previous size covers what both sizes share until the next one comes.
    const int w = std::min(frame.width, surface->w);
    const int h = std::min(frame.height, surface->h);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, frame.pixels.data(), frame.stride,
                      surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (SDL_UpdateWindowSurface(window_) != 0) {
        presentFailed(width, height);
        return;
    }
    logEvent("frame");
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        firstFrameOnScreen_ = true;
    }
    firstFrameShown_.notify_all();
}

void DesktopPort::Platform::pointer(int kind, int x, int y, int clicks) {
    // kind: 0 press, 1 drag, 2 release.
    post([kind, x, y, clicks] {
        if (kind == 0) input::pointerPressed(x, y, clicks);
        if (kind == 1) input::pointerDragged(x, y);
        if (kind == 2) input::pointerReleased(x, y);
    });
}

void DesktopPort::Platform::wheel(int dy) {
    int mx = 0;
    int my = 0;
    SDL_GetMouseState(&mx, &my);
    post([dy, mx, my] { input::wheel(mx, my, dy); });
}

void DesktopPort::Platform::key(const SDL_KeyboardEvent& event) {
    const Key kit = SdlKeyMap::kitKey(event.keysym.sym);
    if (kit == Key::None) return;
    const int modifiers = SdlKeyMap::kitModifiers(event.keysym.mod);
    if (event.type == SDL_KEYUP) {
        post([kit, modifiers] { input::keyReleased(kit, modifiers); });
        return;
    }
    // Ctrl+Q quits and Ctrl+W closes the window, which is the program's only one: either ends the
    // program as the close button does, whatever has the focus.
    if (modifiers == KeyEvent::CTRL && (kit == keyOf('q') || kit == keyOf('w'))) quit(EXIT_SUCCESS);
    logEvent("input");
    post([kit, modifiers] { input::keyPressed(kit, modifiers); });
}

std::string DesktopPort::Platform::onMainThread(std::function<std::string()> work) {
    auto task = std::make_shared<std::packaged_task<std::string()>>(std::move(work));
    auto result = task->get_future();
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        if (windowClosing_) return {};
        tasks_.push_back(task);
    }
    wakeMainThread();
    // A main thread busy ending the process never answers; the edit then goes on without it.
    if (result.wait_for(kClipboardWait) != std::future_status::ready) return {};
    return result.get();
}

void DesktopPort::Platform::resized(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    post([] { input::screenResized(); });
}

void DesktopPort::Platform::quit(int status) {
    // No more frames: the EDT neither hands one over nor waits for one to be shown.
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        windowClosing_ = true;
    }
    firstFrameShown_.notify_all();
    sdlStarted_.notify_all();
    Shutdown::end(status, [this] { closeWindow(); });
}

void DesktopPort::Platform::closeWindow() {
    // The window goes while the services close. SDL itself is left to the process's end: quitting it
    // talks to the display server, which the end must not wait on.
    if (!windowDestroyed_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

int DesktopPort::Platform::watchWindowSystem(void* self, SDL_Event* event) {
    // Called on the main thread as SDL reads the message, before SDL reacts to it.
    auto* platform = static_cast<Platform*>(self);
    if (event->type == SDL_SYSWMEVENT &&
        X11Window::destroyedByAnotherProgram(platform->window_, event->syswm.msg)) {
        // The program's only window is gone: the program ends as when it is closed.
        platform->windowDestroyed_ = true;
        platform->quit(EXIT_SUCCESS);
    }
    return 1;
}

void DesktopPort::Platform::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quit(EXIT_SUCCESS);
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    sizeChanged(event.window.data1, event.window.data2);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    present();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimised_) {
                        minimised_ = true;
                        deliver([](Lifecycle& l) { l.applicationWillResignActive(); });
                        deliver([](Lifecycle& l) { l.applicationDidEnterBackground(); });
                    }
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    X11Window::focusWithoutWindowManager(window_);
                    [[fallthrough]];
                case SDL_WINDOWEVENT_RESTORED:
                    if (minimised_) {
                        minimised_ = false;
                        deliver([](Lifecycle& l) { l.applicationWillEnterForeground(); });
                        deliver([](Lifecycle& l) { l.applicationDidBecomeActive(); });
                    }
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit(EXIT_SUCCESS);
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_MIDDLE) {
                logEvent("input");
                post([x = event.button.x, y = event.button.y] { input::middlePressed(x, y); });
                break;
            }
            if (event.button.button != SDL_BUTTON_LEFT) break;
            logEvent("input");
            buttonDown_ = true;
            // SDL counts the clicks of a double or triple click with the desktop's timing.
            pointer(0, event.button.x, event.button.y, event.button.clicks);
            break;
        case SDL_MOUSEMOTION:
            if (buttonDown_) pointer(1, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !buttonDown_) break;
            logEvent("input");
            buttonDown_ = false;
            pointer(2, event.button.x, event.button.y);
            break;
        case SDL_MOUSEWHEEL: {
            int dy = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            if (dy != 0) wheel(dy);
            break;
        }
        case SDL_TEXTINPUT: {
            logEvent("input");
            std::string text = event.text.text;
            post([text] { input::textEntered(text); });
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(event.key);
            break;
        default:
            break;
    }
}

std::optional<std::string> DesktopPort::missingDisplay() {
    if (environment("DISPLAY") || environment("WAYLAND_DISPLAY") || environment("SDL_VIDEODRIVER")) {
        return std::nullopt;
    }
    return "no display available: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset";
}

DesktopPort::DesktopPort() : DesktopPort(Options()) {}

DesktopPort::DesktopPort(const Options& options) {
    if (auto missing = missingDisplay()) {
        std::cerr << "bandora-free: " << *missing << ".\n";
        Shutdown::end(EXIT_FAILURE);
    }
    // SDL reads the window's class (X11) and app id (Wayland) from these when it starts; no other thread
    // runs yet. A value the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    loop_ = std::make_shared<EventLoop>();
    platform_ = std::make_shared<Platform>(options, loop_);
    // Before any other thread starts (the EDT starts at Display::init), so that every thread has the
    // termination signals blocked and only the watching thread takes them.
    std::weak_ptr<Platform> weak = platform_;
    TerminationSignals::watch([weak](int signal) {
        if (auto platform = weak.lock()) platform->terminationSignal(signal);
        Shutdown::end(128 + signal);
    });
    // Made once the signals are heard, so that a test can tell when a signal ends the program as usual.
    platform_->openFrameLog();
    auto& display = Display::getInstance();
    display.setPort(platform_);
    display.setEventDispatch(loop_);
}

DesktopPort::~DesktopPort() {
    loop_->stop();
    auto& display = Display::getInstance();
    display.setCurrent(nullptr);
    display.setEventDispatch(nullptr);
}

}  // namespace kit
