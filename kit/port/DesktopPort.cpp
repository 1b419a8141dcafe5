#include "kit/port/DesktopPort.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "kit/platform/DensityScale.h"
#include "kit/platform/Display.h"
#include "kit/platform/Lifecycle.h"
#include "kit/platform/Port.h"
#include "kit/platform/Shutdown.h"
#include "kit/platform/UrlLauncher.h"
#include "kit/port/BundleLocator.h"
#include "kit/port/Deadline.h"
#include "kit/port/FrameHandover.h"
#include "kit/port/MainThreadQueue.h"
#include "kit/port/ScreenRenderer.h"
#include "kit/port/SdlClipboard.h"
#include "kit/port/SdlEventBatch.h"
#include "kit/port/SdlFramePresenter.h"
#include "kit/port/SdlInputTranslator.h"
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

// While an animation shows, frames are asked for at this interval.
constexpr Uint32 kAnimationFrameMillis = 33;
constexpr int kMaxWindowSide = SdlFramePresenter::kMaxWindowSide;
// How long connecting to the display may take: a server answers in milliseconds, even far away.
constexpr std::chrono::seconds kConnectWait(5);
// How long the EDT holds back after handing over the first frame while it is not yet on the screen.
constexpr std::chrono::seconds kFirstFrameWait(1);
// While SDL reads a long queue of window-system messages, the main thread looks for a quit among those
// still queued at this interval.
constexpr std::chrono::milliseconds kQuitLookInterval(50);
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

class DesktopPort::Platform : public Port, public std::enable_shared_from_this<Platform> {
public:
    Platform(const Options& options, std::shared_ptr<EventLoop> loop)
        : options_(options), loop_(std::move(loop)), width_(options.width), height_(options.height) {
        resourceDirectory_ = BundleLocator::find();
    }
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

    Clipboard* getClipboard() override { return &clipboard_; }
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
    void paint(Form& form, const std::optional<ScreenRect>& damage) {
        const bool animated = renderer_.render(form, width_, height_, damage);
        // A frame painted and not handed over leaves its change to the next one.
        notHandedOver_ = notHandedOver_.united(renderer_.getPainted());
        {
            std::unique_lock<std::mutex> lock(frameMutex_);
            waitForSdl(lock);
            if (windowClosing_) return;
        }
        frames_.handOver(renderer_.getData(), renderer_.getWidth(), renderer_.getHeight(),
                         renderer_.getStride(), std::exchange(notHandedOver_, ScreenRect()));
        std::unique_lock<std::mutex> lock(frameMutex_);
        animated_ = animated;
        mainThread_.wake();
        if (firstFrameHandedOver_) return;
        // Until the first frame is on the screen, the work the application queued behind it (loading
        // the network library for its first request, say) would only compete with presenting it. The
        // wait is bounded: a window the window manager never shows must not stop the EDT.
        firstFrameHandedOver_ = true;
        firstFrameShown_.wait_for(lock, kFirstFrameWait,
                                  [this] { return firstFrameOnScreen_ || windowClosing_; });
    }

    // The signal thread: the main thread ends the program as for a closed window when it next looks.
    void terminationSignal(int status) { mainThread_.requestQuit(status); }

private:
    // Any thread but the main one, under frameMutex_: waits until SDL has started, or the window closes.
    void waitForSdl(std::unique_lock<std::mutex>& frameLock) {
        sdlStarted_.wait(frameLock, [this] { return sdlRunning_ || windowClosing_; });
    }
    bool waitForWork(int timeoutMillis);
    void closeWindow();
    static int watchWindowSystem(void* self, SDL_Event* event);
    void lookForQueuedQuit();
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
    void resized(int width, int height);
    void sizeChanged(int width, int height);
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
    // When the main thread last looked for a quit queued on the X connection.
    std::chrono::steady_clock::time_point quitLookedFor_;
    // Without an X connection to wait on, an event the wait took, for the next pass.
    std::vector<SDL_Event> waitedFor_;
    // Work other threads leave for the main thread, and their way to wake it.
    MainThreadQueue mainThread_;
    SdlClipboard clipboard_{mainThread_, SdlClipboard::Selection::Clipboard};
    SdlClipboard primary_{mainThread_, SdlClipboard::Selection::Primary};
    SdlInputTranslator input_{[this](std::function<void()> work) { post(std::move(work)); },
                              [this] { logEvent("input"); }};
    SdlFramePresenter presenter_;
    bool minimised_ = false;
    // Whether a size change is queued for the EDT and not laid out yet: the EDT lays out for the size at
    // the time it runs, so one is enough however many come meanwhile.
    std::shared_ptr<std::atomic<bool>> resizeQueued_ = std::make_shared<std::atomic<bool>>(false);
    int appliedMinimumWidth_ = 0;
    int appliedMinimumHeight_ = 0;

    // EDT only: the image the EDT paints into.
    ScreenRenderer renderer_;

    // The finished frames, from the EDT to the main thread. The window's surface is the main thread's
    // alone: SDL frees and replaces it at a resize, so nothing else may hold on to its pixels.
    FrameHandover frames_;
    // EDT: what the renderer painted since the frame handed over last.
    ScreenRect notHandedOver_;
    std::mutex frameMutex_;
    // Whether SDL has started (set once, under frameMutex_).
    bool sdlRunning_ = false;
    std::condition_variable sdlStarted_;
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
        std::cerr
            << "bandora-free: BANDORA_DENSITY must be a whole number from 10 to 100; using the screen's "
               "density\n";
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
    // Set before the window exists: setting it drops what SDL has queued.
    SDL_SetEventFilter(watchWindowSystem, this);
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
    if (connectionFd_ >= 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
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
            loop->setPainter([weak](Form& form, const std::optional<ScreenRect>& damage) {
                if (auto platform = weak.lock()) platform->paint(form, damage);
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
        // Each pass takes everything the display sent at once: a quit among it ends the program before
        // anything else (looked for even before SDL reads it), and the pass lays out and presents for the
        // latest size only.
        lookForQueuedQuit();
        const SdlEventBatch batch = SdlEventBatch::takeQueued(std::exchange(waitedFor_, {}));
        if (batch.quits()) quit(EXIT_SUCCESS);
        for (const SDL_Event& event : batch.events()) handle(event);
        const bool served = mainThread_.serve([this](int status) { quit(status); });
        const bool fresh = frames_.take();
        if (fresh) presenter_.taken(frames_.current());
        if (batch.exposed()) presenter_.invalidate();
        if (fresh || batch.exposed()) present();
        // Everything the display sent and other threads left is handled before the thread sleeps, and
        // only then: X requests made meanwhile (presenting a frame) may have read more events.
        if (!batch.events().empty() || batch.exposed() || served || fresh) continue;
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

bool DesktopPort::Platform::waitForWork(int timeoutMillis) {
    if (connectionFd_ >= 0) return mainThread_.wait(connectionFd_, timeoutMillis);
    SDL_Event event;
    const int step = timeoutMillis < 0 ? kWorkPollMillis : std::min(timeoutMillis, kWorkPollMillis);
    if (SDL_WaitEventTimeout(&event, step) == 0) return timeoutMillis < 0;
    waitedFor_.push_back(event);
    return true;
}

void DesktopPort::Platform::present() {
    // A window not shown (not mapped yet, kept iconic, minimised) gets its frame when it is exposed.
    if (window_ == nullptr || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) != 0) return;
    int minimumWidth = 0;
    int minimumHeight = 0;
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        minimumWidth = minimumWidth_;
        minimumHeight = minimumHeight_;
    }
    // Done before the frame is shown: a window below its new minimum grows at once.
    applyMinimumSize(minimumWidth, minimumHeight);
    if (!presenter_.present(window_, frames_.current())) return;
    logEvent("frame");
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        firstFrameOnScreen_ = true;
    }
    firstFrameShown_.notify_all();
}

void DesktopPort::Platform::resized(int width, int height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    if (resizeQueued_->exchange(true)) return;
    post([queued = resizeQueued_] {
        // Cleared first: a size that comes while the forms are laid out is laid out again.
        *queued = false;
        input::screenResized();
    });
}

void DesktopPort::Platform::quit(int status) {
    // No more frames: the EDT neither hands one over nor waits for one to be shown.
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        windowClosing_ = true;
    }
    firstFrameShown_.notify_all();
    sdlStarted_.notify_all();
    mainThread_.close();
    Shutdown::end(status, [this] { closeWindow(); });
}

void DesktopPort::Platform::closeWindow() {
    // The window goes while the services close. SDL itself is left to the process's end: quitting it
    // talks to the display server, which the end must not wait on.
    if (!windowDestroyed_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    logEvent("close");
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
    // SDL reads the display's messages one at a time, with round trips of its own for every size change:
    // behind a storm of resizes it is held for seconds, so a quit queued meanwhile is looked for as it
    // goes, now and then, for a look takes in the whole queue.
    if (event->type == SDL_SYSWMEVENT &&
        std::chrono::steady_clock::now() - platform->quitLookedFor_ >= kQuitLookInterval)
        platform->lookForQueuedQuit();
    // The window-system messages are only looked at here: queued, one for every message the display
    // sends, a storm of resizes would fill SDL's queue and crowd out what comes after (a key, a close).
    return event->type == SDL_SYSWMEVENT ? 0 : 1;
}

void DesktopPort::Platform::lookForQueuedQuit() {
    // The looks while SDL reads count from the latest one, also the one a pass begins with.
    quitLookedFor_ = std::chrono::steady_clock::now();
    if (X11Window::quitQueued(window_)) quit(EXIT_SUCCESS);
}

void DesktopPort::Platform::handle(const SDL_Event& event) {
    if (input_.translate(event) || event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            sizeChanged(event.window.data1, event.window.data2);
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
            presenter_.invalidate();
            if (minimised_) {
                minimised_ = false;
                deliver([](Lifecycle& l) { l.applicationWillEnterForeground(); });
                deliver([](Lifecycle& l) { l.applicationDidBecomeActive(); });
            }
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
    TerminationSignals::watch([weak](int status) {
        if (auto platform = weak.lock()) platform->terminationSignal(status);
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
