#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "app/Bandora.h"
#include "kit/platform/Display.h"
#include "kit/ui/Chooser.h"
#include "kit/ui/Container.h"
#include "kit/ui/Form.h"
#include "kit/ui/KeyEvent.h"
#include "kit/ui/Picker.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/paint/AppScreens.h"
#include "tests/support/FrameLog.h"
#include "tests/support/Process.h"
#include "tests/support/VirtualScreen.h"

using namespace std::chrono_literals;
using painttest::AppOnScreen;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 720;

using Child = testsupport::Process;
using Environment = testsupport::Environment;
// One X screen: its geometry and, where given, the resolution and resource database it reports.
using Screen = testsupport::ScreenSettings;

// Runs a program on a display and answers its standard output.
std::string output(const std::vector<std::string>& argv, const std::string& display) {
    return testsupport::run(argv, {{"DISPLAY", display}}).out;
}

// How a program that was run to its end ended: its exit status (-1 when a signal ended it or it did not
// end in time) and what it wrote on standard error.
struct Ending {
    int status = -1;
    std::string errors;
};

Ending runToEnd(const std::vector<std::string>& argv, const Environment& env, std::chrono::seconds timeout) {
    const testsupport::Outcome outcome = testsupport::run(argv, env, {}, timeout);
    return {outcome.exitCode, outcome.err};
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string tool = testsupport::VirtualScreen::missingTool(); !tool.empty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh --test installs it)";
        std::filesystem::create_directories(dir_.path() / "prefs");
        // Opening a link starts a stand-in that does nothing, so stray clicks open no browser.
        std::filesystem::create_directories(dir_.path() / "bin");
        std::ofstream(dir_.path() / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(dir_.path() / "bin" / "xdg-open", std::filesystem::perms::owner_all);
    }

    void TearDown() override {
        twin_.reset();
        app_.reset();
        windowManager_.reset();
        xvfb_.reset();
    }

    // The environment the application starts with on display: the shipped theme at medium density.
    Environment environment(const std::string& display) {
        const char* path = std::getenv("PATH");
        return {{"DISPLAY", display},
                {"SDL_VIDEODRIVER", "x11"},
                {"WAYLAND_DISPLAY", ""},
                {"BANDORA_DENSITY", "30"},
                {"BANDORA_BUNDLE_DIR", painttest::bundleDir().string()},
                {"BANDORA_PREFS_DIR", (dir_.path() / "prefs").string()},
                {"BANDORA_FRAME_LOG", frames_.path().string()},
                {"BANDORA_ANALYTICS_URL", ""},
                {"BANDORA_REGISTRATION_URL", ""},
                {"PATH", (dir_.path() / "bin").string() + ":" + (path ? path : "/usr/bin:/bin")}};
    }

    // Starts a virtual screen, then the application on it with the given changes to its environment,
    // and waits for its first frame.
    void launch(const Environment& changes = {}, const Screen& screen = {}) {
        startDisplay(screen);
        if (HasFatalFailure()) return;
        const int before = frameCount();
        startApp(changes);
        if (HasFatalFailure()) return;
        waitForFrames(before);
    }

    // Starts the application on the display running already and waits for its window to exist.
    void startApp(const Environment& changes = {}) {
        Environment env = environment(display_);
        env.insert(env.end(), changes.begin(), changes.end());
        app_ = std::make_unique<Child>(std::vector<std::string>{BANDORA_APP_BINARY}, env);
        window_ = xvfb_->findWindow("^Bandora Free$", *app_);
        ASSERT_TRUE(app_->running()) << "the application " << app_->ending();
        ASSERT_FALSE(window_.empty()) << "no window appeared";
    }

    // Runs the application to its end on another thread, which the caller joins, and waits until its
    // window exists (shows, when onlyVisible) and its first frame is drawn; window_ stays empty if no
    // window comes. The bound is generous, only so that a window that never comes fails the test instead
    // of stalling it.
    std::thread runToEndOnAThread(Ending& ending, bool onlyVisible = false, const Environment& changes = {}) {
        const int before = frameCount();
        Environment env = environment(display_);
        env.insert(env.end(), changes.begin(), changes.end());
        std::thread app([&ending, env] { ending = runToEnd({BANDORA_APP_BINARY}, env, 60s); });
        window_.clear();
        std::vector<std::string> argv{"/usr/bin/xdotool", "search", "--name", "^Bandora Free$"};
        if (onlyVisible) argv.insert(argv.begin() + 2, "--onlyvisible");
        for (int i = 0; i < 1200 && window_.empty(); ++i) {
            std::this_thread::sleep_for(25ms);
            std::istringstream ids(output(argv, display_));
            ids >> window_;
        }
        waitForFrames(before);
        return app;
    }

    // Starts openbox on the display with the given configuration and waits until it manages the screen.
    void startWindowManager(const std::string& configuration) {
        if (!std::filesystem::exists("/usr/bin/openbox"))
            GTEST_SKIP() << "openbox is not installed (scripts/install-deps.sh --test installs it)";
        const auto rc = dir_.path() / "rc.xml";
        std::ofstream(rc) << configuration;
        windowManager_ = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/openbox", "--config-file", rc.string()},
            Environment{{"DISPLAY", display_}, {"HOME", dir_.path().string()}});
        for (int i = 0; i < 400; ++i) {
            if (output({"/usr/bin/xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, display_).find("window id") !=
                std::string::npos)
                return;
            ASSERT_TRUE(windowManager_->running()) << "openbox " << windowManager_->ending();
            std::this_thread::sleep_for(50ms);
        }
        FAIL() << "openbox did not start";
    }

    // launch() with the headless twin that the window is compared with.
    void launchWithTwin() {
        launch();
        if (HasFatalFailure()) return;
        twin_ = std::make_unique<AppOnScreen>(kWidth, kHeight);
    }

    void startDisplay(const Screen& screen) {
        xvfb_ = std::make_unique<testsupport::VirtualScreen>();
        ASSERT_TRUE(xvfb_->start(screen));
        display_ = xvfb_->display();
    }

    // The window's size as the X server has it.
    std::pair<int, int> windowSize() {
        std::istringstream shell(
            output({"/usr/bin/xdotool", "getwindowgeometry", "--shell", window_}, display_));
        int width = 0;
        int height = 0;
        for (std::string line; std::getline(shell, line);) {
            if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
        }
        return {width, height};
    }

    // What xprop says of the window's properties.
    std::string windowProperties(const std::vector<std::string>& names) {
        std::vector<std::string> argv{"/usr/bin/xprop", "-id", window_};
        argv.insert(argv.end(), names.begin(), names.end());
        return output(argv, display_);
    }

    // The window's minimum size as its size hints state it; 0 x 0 when it states none.
    std::pair<int, int> minimumSize() {
        const std::string hints = windowProperties({"WM_NORMAL_HINTS"});
        const std::string marker = "program specified minimum size: ";
        const auto at = hints.find(marker);
        if (at == std::string::npos) return {0, 0};
        std::istringstream in(hints.substr(at + marker.size()));
        int width = 0;
        int height = 0;
        std::string by;
        in >> width >> by >> height;
        return {width, height};
    }

    // The window as the screen shows it.
    std::vector<std::uint32_t> screenshot(int& width, int& height) {
        const auto shot = dir_.path() / "shot.png";
        xvfb_->screenshot(window_, shot);
        return painttest::readPng(shot, width, height);
    }

    // The last frame fills the window at the usual size: its far corner is the form, not the black of a
    // fresh window surface.
    void expectTheFormFillsTheWindow() {
        int shotWidth = 0;
        int shotHeight = 0;
        auto pixels = screenshot(shotWidth, shotHeight);
        ASSERT_EQ(shotWidth, kWidth);
        ASSERT_EQ(shotHeight, kHeight);
        EXPECT_NE(pixels.back() & 0xffffffu, 0u);
    }

    int frameCount() { return frames_.frames(); }

    // Waits for a frame after the given count, then for the window to stay unchanged for a moment.
    void waitForFrames(int before) { frames_.settle(before); }

    void clickAt(int x, int y) {
        int before = frameCount();
        output({"/usr/bin/xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y),
                "click", "1"},
               display_);
        waitForFrames(before);
    }

    void typeText(const std::string& text) {
        int before = frameCount();
        output({"/usr/bin/xdotool", "type", "--window", window_, "--delay", "30", text}, display_);
        output({"/usr/bin/xdotool", "key", "--window", window_, "Return"}, display_);
        waitForFrames(before);
    }

    // Presses keys (xdotool names, no modifiers) in the window.
    void keys(const std::vector<std::string>& names) {
        int before = frameCount();
        std::vector<std::string> argv{"/usr/bin/xdotool", "key", "--window", window_, "--delay", "30"};
        argv.insert(argv.end(), names.begin(), names.end());
        output(argv, display_);
        waitForFrames(before);
    }

    // Turns the wheel at a point: positive notches towards the top, as the kit counts them.
    void wheelAt(int x, int y, int notches) {
        int before = frameCount();
        std::vector<std::string> argv{"/usr/bin/xdotool", "mousemove",      "--window", window_,
                                      std::to_string(x),  std::to_string(y)};
        for (int i = 0; i < std::abs(notches); ++i) {
            argv.insert(argv.end(), {"click", notches > 0 ? "4" : "5"});
        }
        output(argv, display_);
        waitForFrames(before);
    }

    std::pair<int, int> centre(const std::shared_ptr<kit::Component>& c) {
        return twin_->port().callOnEdt([&] {
            return std::pair<int, int>(c->getAbsoluteX() + c->getWidth() / 2,
                                       c->getAbsoluteY() + c->getHeight() / 2);
        });
    }

    void click(const std::shared_ptr<kit::Component>& c) {
        auto [x, y] = centre(c);
        clickAt(x, y);
    }

    // Presses the "Frequency" tab in the window and selects it in the twin.
    void openFrequencyPage() {
        auto tabButton = twin_->port().callOnEdt(
            [&] { return twin_->main().getTabs()->getTabsContainer()->getComponentAt(1); });
        click(tabButton);
        twin_->selectTab(1);
    }

    // Opens a picker in the window and in the twin, then chooses entry in both.
    void pick(const std::shared_ptr<kit::Picker>& picker, const std::string& entry) {
        click(picker);
        twin_->port().openPicker(picker);
        compare("chooser of " + picker->getSelectedString());
        auto [x, y] = twin_->port().callOnEdt([&] {
            auto geo = kit::Display::getInstance().getCurrent()->getChooser()->layout(kWidth, kHeight);
            const auto& strings = picker->getStrings();
            int row = static_cast<int>(std::find(strings.begin(), strings.end(), entry) - strings.begin());
            EXPECT_GE(row, geo.firstRow);
            EXPECT_LT(row, geo.firstRow + geo.visibleRows);
            return std::pair<int, int>(
                geo.x + geo.width / 2,
                geo.y + geo.padding + (row - geo.firstRow) * geo.rowHeight + geo.rowHeight / 2);
        });
        clickAt(x, y);
        twin_->port().choosePickerEntry(entry);
    }

    void compare(const std::string& state) { compare(state, kWidth, kHeight); }

    void compare(const std::string& state, int expectedWidth, int expectedHeight) {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> window = screenshot(width, height);
        ASSERT_EQ(width, expectedWidth) << state;
        ASSERT_EQ(height, expectedHeight) << state;
        std::vector<std::uint32_t> expected = twin_->render();
        // Both paint with the same renderer and the window shows its frame as it is: no pixel may be off
        // by more than the golden tests' rounding allowance.
        const std::size_t differing = painttest::differingPixels(window, expected);
        RecordProperty(state, std::to_string(differing));
        if (differing > 0) {
            const auto keep = std::filesystem::temp_directory_path() / "bandora-desktop-window.png";
            const auto want = std::filesystem::temp_directory_path() / "bandora-desktop-headless.png";
            painttest::writePng(keep, window, width, height);
            painttest::writePng(want, expected, width, height);
            ADD_FAILURE() << state << ": " << differing << " pixels differ (window " << keep << ", headless "
                          << want << ")";
        }
    }

    testsupport::TempDir dir_;
    testsupport::FrameLog frames_{dir_.path() / "frames.log"};
    std::string display_;
    std::string window_;
    std::unique_ptr<testsupport::VirtualScreen> xvfb_;
    std::unique_ptr<Child> windowManager_;
    std::unique_ptr<Child> app_;
    std::unique_ptr<AppOnScreen> twin_;
};

}  // namespace

TEST_F(DesktopTest, ChannelLookupAndFrequencySearchLookAsHeadless) {
    launchWithTwin();
    if (HasFatalFailure()) return;
    compare("start");
    auto& main = twin_->main();
    pick(main.getTypePicker(), "PMR");
    compare("PMR chosen");
    pick(main.getChannelPicker(), "3");
    compare("channel 3 of PMR");

    openFrequencyPage();
    compare("frequency page");

    click(main.getFrequencySearchField());
    twin_->port().click(main.getFrequencySearchField());
    typeText("446.00625");
    twin_->port().typeText("446.00625");
    twin_->port().endEditing();
    compare("frequency search for 446.00625");
    EXPECT_TRUE(app_->running());
}

// Dragging the window's edge while the application paints: the window is replaced under the painter
// many times a second. Sizes and input come from a fixed seed, so every run sees the same storm.
TEST_F(DesktopTest, SurvivesResizingWhilePainting) {
    launch();
    if (HasFatalFailure()) return;
    std::mt19937 random(20261213);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int width = kWidth;
    int height = kHeight;
    for (int i = 0; i < 100; ++i) {
        // A few sizes in a row, as one drag of the edge gives, then some input.
        std::vector<std::string> command{"/usr/bin/xdotool"};
        for (int step = 0; step < 3; ++step) {
            width = between(120, 1000);
            height = between(120, 780);
            command.insert(command.end(),
                           {"windowsize", window_, std::to_string(width), std::to_string(height)});
        }
        const auto x = std::to_string(between(0, width - 1));
        const auto y = std::to_string(between(0, height - 1));
        switch (between(0, 3)) {
            case 0:
                command.insert(command.end(), {"mousemove", "--window", window_, x, y, "click", "1"});
                break;
            case 1:
                command.insert(command.end(), {"mousemove", "--window", window_, x, y, "click", "--repeat",
                                               "3", "--delay", "1", between(0, 1) ? "4" : "5"});
                break;
            case 2:
                command.insert(command.end(), {"type", "--window", window_, "--delay", "1", "46.5"});
                break;
            default:
                command.insert(command.end(), {"key", "--window", window_, "Escape"});
                break;
        }
        output(command, display_);
        ASSERT_TRUE(app_->running()) << "after " << i + 1 << " rounds of resizes the application "
                                     << app_->ending();
    }
    int before = frameCount();
    output({"/usr/bin/xdotool", "windowsize", window_, std::to_string(kWidth), std::to_string(kHeight)},
           display_);
    waitForFrames(before);
    ASSERT_TRUE(app_->running()) << "the application " << app_->ending();
    expectTheFormFillsTheWindow();
}

// A display that cannot be reached is said in one line, and the program ends at once with status 1
// instead of falling back to an invisible offscreen window.
TEST_F(DesktopTest, UnreachableDisplayEndsWithOneLine) {
    int number = 90;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    const std::string display = ":" + std::to_string(number);
    struct Case {
        std::string name;
        std::string driver;
    };
    for (const Case& c : std::vector<Case>{{"driver chosen by the program", ""}, {"x11 asked for", "x11"}}) {
        SCOPED_TRACE(c.name);
        Environment env = environment(display);
        env.push_back({"SDL_VIDEODRIVER", c.driver});
        const Ending ending = runToEnd({BANDORA_APP_BINARY}, env, 30s);
        EXPECT_EQ(ending.status, 1) << ending.errors;
        EXPECT_EQ(std::count(ending.errors.begin(), ending.errors.end(), '\n'), 1) << ending.errors;
        EXPECT_NE(ending.errors.find("cannot open the display"), std::string::npos) << ending.errors;
        EXPECT_NE(ending.errors.find("DISPLAY=" + display), std::string::npos) << ending.errors;
    }
}

// The window opens at a size that holds as much of the form at every density: the density set, or read
// from the X server's resolution (its physical size, or the Xft.dpi resource desktop settings use).
TEST_F(DesktopTest, WindowSizeFollowsDensity) {
    struct Case {
        std::string name;
        std::string density;
        Screen screen;
        int width;
        int height;
    };
    const std::vector<Case> cases{
        {"medium density set", "30", {"1800x1600x24", 0, ""}, 400, 720},
        {"density 50 set", "50", {"1800x1600x24", 0, ""}, 800, 1440},
        {"192 dpi screen", "", {"1800x1600x24", 192, ""}, 800, 1440},
        {"Xft.dpi of 144", "", {"1800x1600x24", 96, "Xft.dpi:\t144\n"}, 600, 1080},
        {"screen lower than the window", "50", {"1024x1200x24", 0, ""}, 800, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_.clear();
        launch({{"BANDORA_DENSITY", c.density}}, c.screen);
        if (HasFatalFailure()) return;
        EXPECT_EQ(windowSize(), std::make_pair(c.width, c.height));
        app_.reset();
        xvfb_.reset();
    }
}

// Below its minimum size the form would clip: the window's size hints hold what the form needs.
TEST_F(DesktopTest, MinimumSizeHoldsTheForm) {
    launchWithTwin();
    if (HasFatalFailure()) return;
    const auto needed = twin_->port().callOnEdt([] {
        auto size = kit::Display::getInstance().getCurrent()->getMinimumScreenSize();
        return std::make_pair(size.getWidth(), size.getHeight());
    });
    EXPECT_EQ(minimumSize(), needed);
}

// The minimum follows what is shown now: after a trip to a wide window and after a message it is what
// it was, the window can go back to its opening size, and a resize below it (here by a program, with
// no window manager to hold the hints) is undone every time, not only when the minimum changed.
TEST_F(DesktopTest, TheMinimumSizeShrinksAgainAndHoldsAtEveryResize) {
    launchWithTwin();
    if (HasFatalFailure()) return;
    const auto atStart = minimumSize();
    EXPECT_LE(atStart.first, kWidth);
    EXPECT_LE(atStart.second, kHeight);
    auto resize = [&](int width, int height) {
        const int before = frameCount();
        output({"/usr/bin/xdotool", "windowsize", window_, std::to_string(width), std::to_string(height)},
               display_);
        waitForFrames(before);
    };
    resize(1000, kHeight);
    resize(kWidth, kHeight);
    EXPECT_EQ(minimumSize(), atStart);
    EXPECT_EQ(windowSize(), std::make_pair(kWidth, kHeight));

    openFrequencyPage();
    click(twin_->main().getFrequencySearchField());
    typeText("x");
    EXPECT_LE(minimumSize().first, kWidth);
    EXPECT_LE(minimumSize().second, kHeight);
    keys({"Return"});
    EXPECT_EQ(minimumSize(), atStart);
    EXPECT_EQ(windowSize(), std::make_pair(kWidth, kHeight));

    // At its smallest the window is wider than high, where the form shows the wider tab column.
    for (int again = 0; again < 2; ++again) {
        resize(1, 1);
        EXPECT_EQ(windowSize(), minimumSize()) << again;
        EXPECT_GE(windowSize().first, atStart.first) << again;
    }
    EXPECT_TRUE(app_->running());
}

// The desktop matches the window to its desktop entry by its class, and shows the bundle's icon.
TEST_F(DesktopTest, WindowHasItsClassAndIcon) {
    const auto bundle = dir_.path() / "bundle";
    std::filesystem::create_directories(bundle);
    std::filesystem::copy_file(painttest::bundleDir() / "theme.res", bundle / "theme.res");
    painttest::writePng(bundle / "bandora-free.png", std::vector<std::uint32_t>(24 * 24, 0x80ff8000u), 24,
                        24);
    launch({{"BANDORA_BUNDLE_DIR", bundle.string()}});
    if (HasFatalFailure()) return;
    const std::string properties = windowProperties({"WM_CLASS", "_NET_WM_ICON"});
    EXPECT_NE(properties.find("WM_CLASS(STRING) = \"bandora-free\", \"bandora-free\""), std::string::npos)
        << properties;
    EXPECT_NE(properties.find("Icon (24 x 24)"), std::string::npos) << properties;
}

TEST_F(DesktopTest, DialogAnswersTabEnterAndEscape) {
    launchWithTwin();
    if (HasFatalFailure()) return;
    auto& main = twin_->main();
    openFrequencyPage();
    auto field = main.getFrequencySearchField();
    click(field);
    twin_->port().click(field);
    typeText("..");
    twin_->port().typeText("..");
    twin_->port().endEditing();
    ASSERT_NE(twin_->port().getCurrentDialog(), nullptr);
    compare("dialog shown");
    keys({"Tab"});
    twin_->port().pressKey(kit::Key::Tab);
    compare("dialog with its button focused");
    keys({"Escape"});
    twin_->port().pressKey(kit::Key::Escape);
    ASSERT_EQ(twin_->port().getCurrentDialog(), nullptr);
    compare("dialog closed by Escape");

    click(field);
    twin_->port().click(field);
    typeText("x");
    twin_->port().typeText("x");
    twin_->port().endEditing();
    ASSERT_NE(twin_->port().getCurrentDialog(), nullptr);
    keys({"Return"});
    twin_->port().pressKey(kit::Key::Enter);
    ASSERT_EQ(twin_->port().getCurrentDialog(), nullptr);
    compare("dialog closed by Enter");
    EXPECT_TRUE(app_->running());
}

TEST_F(DesktopTest, ChooserByKeyboardAndWheel) {
    launchWithTwin();
    if (HasFatalFailure()) return;
    auto& main = twin_->main();
    // Tab reaches the service picker, Enter opens its chooser, the arrows move the highlight.
    keys({"Tab", "Return", "Down", "Down"});
    for (kit::Key key : {kit::Key::Tab, kit::Key::Enter, kit::Key::Down, kit::Key::Down})
        twin_->port().pressKey(key);
    ASSERT_NE(twin_->port().getOpenPicker(), nullptr);
    compare("chooser with the highlight moved");
    auto [x, y] = twin_->port().callOnEdt([] {
        auto geo = kit::Display::getInstance().getCurrent()->getChooser()->layout(kWidth, kHeight);
        return std::pair<int, int>(geo.x + geo.width / 2, geo.y + geo.height / 2);
    });
    wheelAt(x, y, -2);
    twin_->port().wheel(x, y, -2);
    compare("chooser scrolled by the wheel");
    keys({"Return"});
    twin_->port().pressKey(kit::Key::Enter);
    ASSERT_EQ(twin_->port().getOpenPicker(), nullptr);
    compare("entry chosen by Enter");
    const std::string chosen =
        twin_->port().callOnEdt([&] { return main.getTypePicker()->getSelectedString(); });
    keys({"Return", "Escape"});
    twin_->port().pressKey(kit::Key::Enter);
    twin_->port().pressKey(kit::Key::Escape);
    EXPECT_EQ(twin_->port().callOnEdt([&] { return main.getTypePicker()->getSelectedString(); }), chosen);
    compare("chooser cancelled by Escape");
    EXPECT_TRUE(app_->running());
}

TEST_F(DesktopTest, AResizedWindowLooksAsHeadlessAtTheNewSize) {
    launchWithTwin();
    if (HasFatalFailure()) return;
    int before = frameCount();
    // Wider than high, and still within the screen from where the window stands.
    output({"/usr/bin/xdotool", "windowsize", window_, "680", "400"}, display_);
    waitForFrames(before);
    // The size the window got (its minimum size may hold it taller).
    const auto [width, height] = windowSize();
    EXPECT_GT(width, height);
    twin_->port().setScreenSize(width, height);
    compare("landscape after a resize", width, height);
    // Input still lands where the new layout put things.
    keys({"Tab", "Return"});
    twin_->port().pressKey(kit::Key::Tab);
    twin_->port().pressKey(kit::Key::Enter);
    compare("chooser after a resize", width, height);
    EXPECT_TRUE(app_->running());
}

TEST_F(DesktopTest, CopyAndPasteGoThroughTheSystemClipboard) {
    launchWithTwin();
    if (HasFatalFailure()) return;
    auto& main = twin_->main();
    openFrequencyPage();
    auto from = main.getFrequencySearchField();
    click(from);
    twin_->port().click(from);
    int before = frameCount();
    output({"/usr/bin/xdotool", "type", "--window", window_, "--delay", "30", "446.00625"}, display_);
    waitForFrames(before);
    twin_->port().textInput("446.00625");
    // Select all, copy, empty the field and paste: the window's copy reaches its paste only through
    // the display's clipboard. Enter then searches, and the result table shows only if it arrived.
    keys({"ctrl+a", "ctrl+c", "BackSpace", "ctrl+v", "Return"});
    twin_->port().pressKey(kit::keyOf('a'), kit::KeyEvent::CTRL);
    twin_->port().pressKey(kit::keyOf('c'), kit::KeyEvent::CTRL);
    twin_->port().pressKey(kit::Key::Backspace);
    twin_->port().pressKey(kit::keyOf('v'), kit::KeyEvent::CTRL);
    twin_->port().pressKey(kit::Key::Enter);
    EXPECT_EQ(twin_->port().callOnEdt([&] { return from->getText(); }), "446.00625");
    ASSERT_NE(main.getFrequencyResultContainer(), nullptr);
    compare("search for the pasted frequency");
    EXPECT_TRUE(app_->running());
}

// Ctrl+Q, and Ctrl+W with the program's only window, end the program as closing the window does: at
// once, with success, the preferences file whole, also while a field is taking keys.
TEST_F(DesktopTest, CtrlQAndCtrlWEndTheProgramAsClosingTheWindowDoes) {
    struct Case {
        std::string keys;
        bool typing;
    };
    for (const Case& c : {Case{"ctrl+w", false}, Case{"ctrl+q", true}}) {
        SCOPED_TRACE(c.keys);
        window_.clear();
        if (c.typing) {
            launchWithTwin();
            if (HasFatalFailure()) return;
            openFrequencyPage();
            click(twin_->main().getFrequencySearchField());
            output({"/usr/bin/xdotool", "type", "--window", window_, "--delay", "30", "446"}, display_);
        } else {
            launch();
            if (HasFatalFailure()) return;
        }
        output({"/usr/bin/xdotool", "key", "--window", window_, c.keys}, display_);
        EXPECT_EQ(app_->wait(10s), 0) << "the application " << app_->ending();
        std::string kept;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "prefs")) {
            std::ifstream in(entry.path());
            kept.append(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_NE(kept.find("kit_first_time_req"), std::string::npos) << kept;
        app_.reset();
        xvfb_.reset();
    }
}

// A window made far larger than any screen: what is painted and shown stays within the stated limit,
// the program goes on, and it shows its form again once the window is back to a usual size.
TEST_F(DesktopTest, AHugeWindowIsCappedAndShownAgainAtTheNextSize) {
    launch();
    if (HasFatalFailure()) return;
    for (const char* side : {"40000", "32767"}) {
        SCOPED_TRACE(side);
        int before = frameCount();
        output({"/usr/bin/xdotool", "windowsize", window_, side, side}, display_);
        waitForFrames(before);
        ASSERT_TRUE(app_->running()) << "the application " << app_->ending();
        const auto [width, height] = windowSize();
        EXPECT_LE(width, 8192);
        EXPECT_LE(height, 8192);
    }
    int before = frameCount();
    output({"/usr/bin/xdotool", "windowsize", window_, std::to_string(kWidth), std::to_string(kHeight)},
           display_);
    waitForFrames(before);
    ASSERT_TRUE(app_->running()) << "the application " << app_->ending();
    EXPECT_GT(frameCount(), before);
    expectTheFormFillsTheWindow();
}

// The display server going away ends the program through the application's terminate, with one line
// that says what happened, rather than Xlib's own exit.
TEST_F(DesktopTest, LosingTheDisplayEndsTheProgramWithOneLine) {
    startDisplay({});
    if (HasFatalFailure()) return;
    Ending ending;
    std::thread app = runToEndOnAThread(ending);
    xvfb_.reset();
    app.join();
    ASSERT_FALSE(window_.empty()) << "no window appeared: " << ending.errors;
    EXPECT_EQ(ending.status, 1) << ending.errors;
    EXPECT_EQ(std::count(ending.errors.begin(), ending.errors.end(), '\n'), 1) << ending.errors;
    EXPECT_NE(ending.errors.find("lost the connection to the display (DISPLAY=" + display_ + ")"),
              std::string::npos)
        << ending.errors;
}

// A display name where no server answers, or a server that takes the connection and never answers
// (whether the resolution or SDL asks it first), ends the program in one line that says which.
TEST_F(DesktopTest, ADisplayThatDoesNotAnswerIsSaidInOneLine) {
    int number = 90;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    // A listener on the loopback that never accepts: the kernel completes the connection, nothing answers.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int silentNumber = 50;
    for (; silentNumber < 200; ++silentNumber) {
        address.sin_port = htons(static_cast<std::uint16_t>(6000 + silentNumber));
        if (bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
    }
    ASSERT_EQ(listen(silent, 8), 0);
    struct Case {
        std::string display;
        std::string density;
        std::string says;
    };
    const std::string hung = "127.0.0.1:" + std::to_string(silentNumber);
    for (const Case& c :
         {Case{":" + std::to_string(number), "30", "no display server answers at that name"},
          Case{hung, "30", "did not answer within 5 s"}, Case{hung, "", "did not answer within 5 s"}}) {
        SCOPED_TRACE(c.display + " density " + c.density);
        Environment env = environment(c.display);
        env.push_back({"BANDORA_DENSITY", c.density});
        const Ending ending = runToEnd({BANDORA_APP_BINARY}, env, 60s);
        EXPECT_EQ(ending.status, 1) << ending.errors;
        EXPECT_EQ(std::count(ending.errors.begin(), ending.errors.end(), '\n'), 1) << ending.errors;
        for (const std::string& part :
             {"cannot open the display (SDL_VIDEODRIVER=x11, DISPLAY=" + c.display + "): ", c.says})
            EXPECT_NE(ending.errors.find(part), std::string::npos) << ending.errors;
    }
    close(silent);
}

// The window states no position of its own, so the window manager places it: two copies started at
// once do not open exactly on top of each other.
TEST_F(DesktopTest, TheWindowManagerPlacesTheWindow) {
    launch();
    if (HasFatalFailure()) return;
    const std::string hints = windowProperties({"WM_NORMAL_HINTS"});
    EXPECT_NE(hints.find("minimum size"), std::string::npos) << hints;
    EXPECT_EQ(hints.find("specified location"), std::string::npos) << hints;
}

namespace {

// An openbox configuration: Alt+F4 closes the focused window (as its close button does), and when asked,
// the program's window starts iconic.
std::string openboxConfiguration(bool iconic) {
    std::string rc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
        "  <keyboard><keybind key=\"A-F4\"><action name=\"Close\"/></keybind></keyboard>\n";
    if (iconic)
        rc +=
            "  <applications><application class=\"bandora-free\"><iconic>yes</iconic></application>"
            "</applications>\n";
    return rc + "</openbox_config>\n";
}

// The memory a process holds, in MiB.
long residentMebibytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    }
    return -1;
}

}  // namespace

// A termination signal ends the program the way closing the window does, at every moment: before its
// first frame, and idle, with the main thread asleep until the display or another thread wakes it. The
// status says which signal it was, as a shell reports a program a signal ended.
TEST_F(DesktopTest, TerminationSignalsEndTheProgramAtEveryMoment) {
    struct Case {
        std::string name;
        int signal;
        bool beforeFirstFrame;
    };
    for (const Case& c :
         {Case{"TERM before the first frame", SIGTERM, true}, Case{"TERM idle", SIGTERM, false},
          Case{"INT idle", SIGINT, false}, Case{"HUP idle", SIGHUP, false}}) {
        SCOPED_TRACE(c.name);
        startDisplay({});
        if (HasFatalFailure()) return;
        if (c.beforeFirstFrame) {
            // The program opens its frame log once it hears signals itself, before it connects to the
            // display.
            const auto log = dir_.path() / "early-frames.log";
            app_ = std::make_unique<Child>(std::vector<std::string>{BANDORA_APP_BINARY}, [&] {
                Environment env = environment(display_);
                env.push_back({"BANDORA_FRAME_LOG", log.string()});
                return env;
            }());
            for (int i = 0; i < 3000 && !std::filesystem::exists(log) && app_->running(); ++i)
                std::this_thread::sleep_for(1ms);
            ASSERT_TRUE(std::filesystem::exists(log)) << "the application " << app_->ending();
        } else {
            launch();
            if (HasFatalFailure()) return;
        }
        ::kill(app_->pid(), c.signal);
        EXPECT_EQ(app_->wait(30s), 128 + c.signal) << "the application " << app_->ending();
        if (!c.beforeFirstFrame) {
            EXPECT_TRUE(frames_.windowClosed()) << "the end went without the main thread";
        }
        app_.reset();
        xvfb_.reset();
    }
}

// A signal the program was started with ignored stays ignored, as nohup and a shell's background job
// expect: it neither ends the program nor keeps another signal from ending it as usual.
TEST_F(DesktopTest, SignalsIgnoredAtTheStartStayIgnored) {
    struct Case {
        std::vector<std::string> wrapper;
        int ignored;
    };
    for (const Case& c :
         {Case{{"/usr/bin/nohup"}, SIGHUP}, Case{{"/usr/bin/env", "--ignore-signal=INT"}, SIGINT}}) {
        SCOPED_TRACE(c.wrapper.front());
        startDisplay({});
        if (HasFatalFailure()) return;
        std::vector<std::string> argv = c.wrapper;
        argv.push_back(BANDORA_APP_BINARY);
        app_ = std::make_unique<Child>(argv, environment(display_));
        window_ = xvfb_->findWindow("^Bandora Free$", *app_);
        ASSERT_FALSE(window_.empty()) << "no window appeared; the application " << app_->ending();
        waitForFrames(0);
        ::kill(app_->pid(), c.ignored);
        ::kill(app_->pid(), SIGTERM);
        EXPECT_EQ(app_->wait(30s), 128 + SIGTERM) << "the application " << app_->ending();
        app_.reset();
        xvfb_.reset();
    }
}

// A signal and the display gone a moment later, as at the end of a session: the program ends within the
// steps' own bounds, never by the guard, with the status of whichever came first and at most one line,
// about the display.
TEST_F(DesktopTest, ASignalAndALostDisplayEndWithinTheirBounds) {
    for (int signal : {SIGTERM, SIGHUP}) {
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE("signal " + std::to_string(signal) + ", round " + std::to_string(round));
            startDisplay({});
            if (HasFatalFailure()) return;
            Ending ending;
            std::thread app = runToEndOnAThread(ending);
            ASSERT_FALSE(window_.empty()) << "no window appeared";
            const pid_t pid = std::stoi(output({"/usr/bin/xdotool", "getwindowpid", window_}, display_));
            ::kill(pid, signal);
            xvfb_.reset();
            app.join();
            EXPECT_TRUE(ending.status == 128 + signal || ending.status == 1)
                << ending.status << ending.errors;
            EXPECT_LE(std::count(ending.errors.begin(), ending.errors.end(), '\n'), 1) << ending.errors;
            if (!ending.errors.empty()) {
                EXPECT_NE(ending.errors.find("lost the connection to the display"), std::string::npos)
                    << ending.errors;
            }
        }
    }
}

// A window manager that keeps the window iconic from the start holds nothing up: a termination signal
// ends the program meanwhile, and once restored the window shows its form and closes from the window
// manager.
TEST_F(DesktopTest, AWindowKeptIconicHoldsNothingUp) {
    for (bool restored : {false, true}) {
        SCOPED_TRACE(restored ? "restored, then closed" : "ended by a signal while iconic");
        startDisplay({});
        if (HasFatalFailure()) return;
        startWindowManager(openboxConfiguration(true));
        if (HasFatalFailure() || IsSkipped()) return;
        startApp();
        if (HasFatalFailure()) return;
        if (restored) {
            output({"/usr/bin/xdotool", "windowactivate", window_}, display_);
            waitForFrames(0);
            EXPECT_GT(frameCount(), 0);
            expectTheFormFillsTheWindow();
            output({"/usr/bin/xdotool", "key", "alt+F4"}, display_);
            EXPECT_EQ(app_->wait(30s), 0) << "the application " << app_->ending();
        } else {
            // Long enough for a program waiting on the window manager to be waiting.
            std::this_thread::sleep_for(500ms);
            ::kill(app_->pid(), SIGTERM);
            EXPECT_EQ(app_->wait(30s), 128 + SIGTERM) << "the application " << app_->ending();
            // Ended the main thread's way, not by the signal's fallback past a main thread held waiting.
            EXPECT_TRUE(frames_.windowClosed()) << "the end went without the main thread";
        }
        app_.reset();
        windowManager_.reset();
        xvfb_.reset();
    }
}

// A quit while the program paints prints nothing and ends with success: no thread but the main one
// sends anything to the window, so nothing reaches it after the quit has destroyed it.
TEST_F(DesktopTest, QuittingWhilePaintingPrintsNothing) {
    startDisplay({});
    if (HasFatalFailure()) return;
    startWindowManager(openboxConfiguration(false));
    if (HasFatalFailure() || IsSkipped()) return;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Ending ending;
        std::thread app = runToEndOnAThread(ending, true);
        // The keys are typed as a keyboard types them, into the window once the window manager has given
        // it the focus. Keys sent to the window directly leave the server's keyboard untouched, and a focus
        // the window manager gives meanwhile makes SDL drop a Ctrl that the server does not hold down.
        output({"/usr/bin/xdotool", "windowactivate", "--sync", window_}, display_);
        // Each Tab moves the focus, so frames are still being handed over when Ctrl+Q comes.
        output({"/usr/bin/xdotool", "key", "--delay", "0", "Tab", "Tab", "Tab", "Tab", "Tab", "ctrl+q"},
               display_);
        app.join();
        ASSERT_FALSE(window_.empty()) << "no window appeared: " << ending.errors;
        EXPECT_EQ(ending.status, 0) << ending.errors;
        EXPECT_EQ(ending.errors, "");
    }
}

// Whatever part of the program has something to say (settings refused, a theme that cannot be read, the
// display's complaints), each line begins with the program's name, as a desktop user reads them in a log.
TEST_F(DesktopTest, EveryLineItPrintsBeginsWithItsName) {
    startDisplay({});
    if (HasFatalFailure()) return;
    Ending ending;
    std::thread app = runToEndOnAThread(ending, false,
                                        {{"BANDORA_DENSITY", "5"},
                                         {"BANDORA_BUNDLE_DIR", (dir_.path() / "no-theme").string()},
                                         {"BANDORA_RESOURCE_MAX_BYTES", "lots"},
                                         {"BANDORA_NET_TIMEOUT_MS", "soon"},
                                         {"BANDORA_ANALYTICS_URL", "ftp://127.0.0.1/"},
                                         {"BANDORA_REGISTRATION_URL", "http://user:secret@127.0.0.1:1"}});
    output({"/usr/bin/xdotool", "key", "--window", window_, "ctrl+q"}, display_);
    app.join();
    ASSERT_FALSE(window_.empty()) << "no window appeared: " << ending.errors;
    EXPECT_EQ(ending.status, 0) << ending.errors;
    std::istringstream lines(ending.errors);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_EQ(line.rfind("bandora-free: ", 0), 0u) << line;
    // The density, the theme, the two addresses and the kit's images at least.
    EXPECT_GE(count, 5) << ending.errors;
    EXPECT_EQ(ending.errors.find("secret"), std::string::npos) << ending.errors;
}

// Another program destroying the window (the program's only one) ends the program as closing it does,
// quietly, rather than leaving it running without a window; also amid resizes, whose requests the
// window, gone, can no longer carry out.
TEST_F(DesktopTest, AWindowDestroyedByAnotherProgramEndsTheProgram) {
    for (int resizes : {0, 60}) {
        SCOPED_TRACE(std::to_string(resizes) + " resizes before");
        startDisplay({});
        if (HasFatalFailure()) return;
        Ending ending;
        std::thread app = runToEndOnAThread(ending);
        std::vector<std::string> argv{"/usr/bin/xdotool"};
        for (int i = 0; i < resizes; ++i)
            argv.insert(argv.end(),
                        {"windowsize", window_, std::to_string(300 + i * 7), std::to_string(500 + i * 3)});
        argv.insert(argv.end(), {"windowclose", window_});
        output(argv, display_);
        app.join();
        ASSERT_FALSE(window_.empty()) << "no window appeared: " << ending.errors;
        EXPECT_EQ(ending.status, 0) << ending.errors;
        EXPECT_EQ(ending.errors, "");
        xvfb_.reset();
    }
}

// Another program killing the program's client (xkill, xdotool windowkill) closes its connection to the
// display: that is a lost display, status 1 and its one line, also amid resizes, when the program may
// be writing as the connection closes.
TEST_F(DesktopTest, AKilledClientIsALostDisplay) {
    startDisplay({});
    if (HasFatalFailure()) return;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Ending ending;
        std::thread app = runToEndOnAThread(ending);
        std::vector<std::string> argv{"/usr/bin/xdotool"};
        for (int i = 0; i < 40; ++i)
            argv.insert(argv.end(),
                        {"windowsize", window_, std::to_string(300 + i * 11), std::to_string(500 + i * 5)});
        argv.insert(argv.end(), {"windowkill", window_});
        output(argv, display_);
        app.join();
        ASSERT_FALSE(window_.empty()) << "no window appeared: " << ending.errors;
        EXPECT_EQ(ending.status, 1) << ending.errors;
        EXPECT_EQ(ending.errors,
                  "bandora-free: lost the connection to the display (DISPLAY=" + display_ + ")\n");
    }
}

// After the window has been as large as it may be, the frames' memory goes once it is small again.
TEST_F(DesktopTest, MemoryFollowsTheWindowBackDown) {
    launch();
    if (HasFatalFailure()) return;
    const long small = residentMebibytes(app_->pid());
    // Frames of the largest window take 256 MiB each; a generous bound only so that a fault fails the
    // test instead of stalling it.
    auto memoryOnceIt = [&](const std::function<bool(long)>& holds) {
        long now = residentMebibytes(app_->pid());
        for (int i = 0; i < 600 && !holds(now) && app_->running(); ++i) {
            std::this_thread::sleep_for(50ms);
            now = residentMebibytes(app_->pid());
        }
        return now;
    };
    output({"/usr/bin/xdotool", "windowsize", window_, "8192", "8192"}, display_);
    const long large = memoryOnceIt([&](long now) { return now > small + 400; });
    ASSERT_GT(large, small + 400) << "the largest window's frames were not painted; the application "
                                  << app_->ending();
    int before = frameCount();
    output({"/usr/bin/xdotool", "windowsize", window_, std::to_string(kWidth), std::to_string(kHeight)},
           display_);
    waitForFrames(before);
    EXPECT_LT(memoryOnceIt([&](long now) { return now < small + 100; }), small + 100)
        << "at first " << small << " MiB, at the largest size " << large << " MiB";
    EXPECT_TRUE(app_->running()) << "the application " << app_->ending();
}

// Window events queued by the ten thousand hold no quit: the program is stopped while a storm of
// resizes is sent, then Ctrl+Q, and once it goes on it ends with success. Queued one by one in SDL's
// queue with a window-system message for each, the storm would fill that queue and the key would be lost.
TEST_F(DesktopTest, AQuitIsActedOnWhateverWindowEventsAreQueued) {
    launch();
    if (HasFatalFailure()) return;
    ASSERT_EQ(::kill(app_->pid(), SIGSTOP), 0);
    for (int start = 0; start < 40000; start += 2000) {
        std::vector<std::string> argv{"/usr/bin/xdotool"};
        for (int i = start; i < start + 2000; ++i) {
            // Growing every other time, so that each growth exposes the window as well.
            argv.insert(argv.end(), {"windowsize", window_, std::to_string(kWidth + i % 2 * 300),
                                     std::to_string(kHeight + i % 3 * 50)});
        }
        output(argv, display_);
    }
    output({"/usr/bin/xdotool", "key", "--window", window_, "ctrl+q"}, display_);
    ASSERT_EQ(::kill(app_->pid(), SIGCONT), 0);
    EXPECT_EQ(app_->wait(60s), 0) << "the application " << app_->ending();
}
