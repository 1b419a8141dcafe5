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
#include <future>
#include <iostream>
#include <mutex>
#include <vector>

#include "kit/platform/Clipboard.h"
#include "kit/platform/DensityScale.h"
#include "kit/platform/Display.h"
#include "kit/platform/Lifecycle.h"
#include "kit/platform/Port.h"
#include "kit/platform/UrlLauncher.h"
#include "kit/port/BundleLocator.h"
#include "kit/port/Deadline.h"
#include "kit/port/ScreenRenderer.h"
#include "kit/port/ScreenResolution.h"
#include "kit/port/SdlKeyMap.h"
#include "kit/port/WindowIcon.h"
#include "kit/port/WindowPlacement.h"
#include "kit/port/X11ErrorHandlers.h"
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

    // EDT: paints the form into the renderer's image, which only the EDT touches, then hands a copy of
    // the finished frame over under the lock for the main thread to present. The application may start
    // while SDL is still connecting to the display: its first frame waits for SDL to take events, so that
    // nothing reaches SDL before SDL_Init has returned, and nothing after it runs when the display
    // cannot be opened.
    void paint(Form& form) {
        const bool animated = renderer_.render(form, width_, height_);
        std::unique_lock<std::mutex> lock(frameMutex_);
        waitForSdl(lock);
        frame_.width = renderer_.getWidth();
        frame_.height = renderer_.getHeight();
        frame_.stride = renderer_.getStride();
        const std::uint8_t* data = renderer_.getData();
        frame_.pixels.assign(data, data + static_cast<std::ptrdiff_t>(frame_.stride) * frame_.height);
        animated_ = animated;
        SDL_Event event{};
        event.type = frameEvent_;
        if (!pushToMainThread(event) || firstFrameHandedOver_) return;
        // Until the first frame is on the screen, the work the application queued behind it (loading
        // the network library for its first request, say) would only compete with presenting it. The
        // wait is bounded: a window the window manager never shows must not stop the EDT.
        firstFrameHandedOver_ = true;
        firstFrameShown_.wait_for(lock, kFirstFrameWait, [this] { return firstFrameOnScreen_ || windowClosing_; });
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

    // Any thread but the main one: SDL takes events only once SDL_Init has returned.
    void waitForSdl(std::unique_lock<std::mutex>& frameLock) {
        sdlStarted_.wait(frameLock, [this] { return frameEvent_ != 0; });
    }
    // Under frameMutex_, any thread but the main one. SDL wakes the main thread with a message to the
    // window, which must not go to a window already destroyed (an X error would end the process).
    bool pushToMainThread(SDL_Event& event) { return !windowClosing_ && SDL_PushEvent(&event) == 1; }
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
    [[noreturn]] void quit();

    Options options_;
    std::shared_ptr<EventLoop> loop_;
    std::atomic<int> width_;
    std::atomic<int> height_;
    int density_ = Display::DENSITY_MEDIUM;
    double pixelsPerMillimetre_ = DensityScale::MEDIUM_DPI / 25.4;
    std::string resourceDirectory_;
    std::ofstream frameLog_;

    SDL_Window* window_ = nullptr;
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

    // The last finished frame (32-bit pixels 0xXXRRGGBB, rows of stride bytes), handed from the EDT to the
    // main thread under frameMutex_. The window's surface is the main thread's alone: SDL frees and
    // replaces it at a resize, so nothing else may hold on to its pixels.
    struct Frame {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        int stride = 0;
    };
    std::mutex frameMutex_;
    // The events that announce a frame and work for the main thread; 0 until SDL has started (set
    // once, under frameMutex_).
    Uint32 frameEvent_ = 0;
    Uint32 mainThreadEvent_ = 0;
    std::condition_variable sdlStarted_;
    Frame frame_;
    // The minimum size the kit asked for, under frameMutex_.
    int minimumWidth_ = 0;
    int minimumHeight_ = 0;
    bool animated_ = false;
    // Set once the window is about to be destroyed, under frameMutex_.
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
    const std::optional<double> dpi = ScreenResolution::x11Dpi();
    if (!dpi) return false;
    setDensity(DensityScale::densityForDpi(*dpi), *dpi);
    return true;
}

void DesktopPort::Platform::chooseDensityFromSdl() {
    std::optional<double> dpi;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) dpi = ScreenResolution::x11Dpi();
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
        std::fflush(nullptr);
        std::quick_exit(EXIT_FAILURE);
    }
    SDL_SetWindowMaximumSize(window_, kMaxWindowSide, kMaxWindowSide);
    WindowPlacement::leaveToWindowManager(window_);
    WindowIcon::apply(window_, (std::filesystem::path(resourceDirectory_) / kIconFile).string());
    SDL_ShowWindow(window_);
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
            std::fflush(nullptr);
            std::quick_exit(EXIT_FAILURE);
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
        std::fflush(nullptr);
        // The EDT is already running: end without static destructors under it.
        std::quick_exit(EXIT_FAILURE);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) X11ErrorHandlers::install();
    if (options_.startCheck) {
        if (auto refusal = options_.startCheck()) {
            std::cerr << *refusal << "\n";
            std::fflush(nullptr);
            std::quick_exit(EXIT_FAILURE);
        }
    }
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        frameEvent_ = SDL_RegisterEvents(2);
        mainThreadEvent_ = frameEvent_ + 1;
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
        SDL_Event event;
        bool animated = false;
        {
            std::lock_guard<std::mutex> lock(frameMutex_);
            animated = animated_ && !minimised_;
        }
        int got = animated ? SDL_WaitEventTimeout(&event, kAnimationFrameMillis) : SDL_WaitEvent(&event);
        if (got == 0) {
            if (animated)
                post([] {
                    if (auto* loop = EventLoop::current()) loop->requestRepaint();
                });
            continue;
        }
        handle(event);
    }
}

void DesktopPort::Platform::present() {
    if (window_ == nullptr) return;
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
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        if (frame_.pixels.empty()) return;
        // A frame painted for the previous size covers what both sizes share until the next one comes.
        const int w = std::min(frame_.width, surface->w);
        const int h = std::min(frame_.height, surface->h);
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, frame_.pixels.data(), frame_.stride,
                          surface->format->format, surface->pixels, surface->pitch);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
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
    if (modifiers == KeyEvent::CTRL && (kit == keyOf('q') || kit == keyOf('w'))) quit();
    logEvent("input");
    post([kit, modifiers] { input::keyPressed(kit, modifiers); });
}

std::string DesktopPort::Platform::onMainThread(std::function<std::string()> work) {
    auto task = std::make_shared<std::packaged_task<std::string()>>(std::move(work));
    auto result = task->get_future();
    SDL_Event event{};
    {
        std::unique_lock<std::mutex> lock(frameMutex_);
        waitForSdl(lock);
        event.type = mainThreadEvent_;
        event.user.data1 = new std::shared_ptr<std::packaged_task<std::string()>>(task);
        if (!pushToMainThread(event)) {
            delete static_cast<std::shared_ptr<std::packaged_task<std::string()>>*>(event.user.data1);
            return {};
        }
    }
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

void DesktopPort::Platform::quit() {
    deliver([](Lifecycle& l) { l.applicationWillTerminate(); });
    // Work the callbacks queued for the EDT gets a moment to finish.
    loop_->waitForIdle(std::chrono::milliseconds(500));
    {
        std::lock_guard<std::mutex> lock(frameMutex_);
        windowClosing_ = true;
    }
    firstFrameShown_.notify_all();
    SDL_DestroyWindow(window_);
    SDL_Quit();
    std::fflush(nullptr);
    // Other threads (the network queue) may still hold work; everything the application keeps is
    // already on disk, so the process ends without running static destructors under them.
    std::quick_exit(EXIT_SUCCESS);
}

void DesktopPort::Platform::handle(const SDL_Event& event) {
    if (event.type == frameEvent_) {
        present();
        return;
    }
    if (event.type == mainThreadEvent_) {
        auto* task = static_cast<std::shared_ptr<std::packaged_task<std::string()>>*>(event.user.data1);
        (**task)();
        delete task;
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            quit();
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
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (minimised_) {
                        minimised_ = false;
                        deliver([](Lifecycle& l) { l.applicationWillEnterForeground(); });
                        deliver([](Lifecycle& l) { l.applicationDidBecomeActive(); });
                    }
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit();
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
        std::exit(EXIT_FAILURE);
    }
    // SDL reads the window's class (X11) and app id (Wayland) from these when it starts; no other thread
    // runs yet. A value the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    loop_ = std::make_shared<EventLoop>();
    platform_ = std::make_shared<Platform>(options, loop_);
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
