// `cmake --install` into a fresh prefix, then the installed program started from elsewhere: it must find
// its bundle next to itself and draw the styled form.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/paint/AppScreens.h"
#include "tests/support/FrameLog.h"
#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualScreen.h"

using testing::HasSubstr;
using testsupport::Process;
using testsupport::run;
using testsupport::VirtualScreen;

namespace {

// Reads the whole file into one string. A file that cannot be opened gives an empty string, so the
// substring checks that use it fail instead of throwing.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Tests execute permission with access(), so a missing file also counts as not executable.
bool executable(const std::filesystem::path& path) {
    return access(path.c_str(), X_OK) == 0;
}

// Each test gets its own temporary directory and installs the build into a fresh prefix inside it.
// No test sees files left by another.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs the install before every test; on a non-zero exit the assertion stops the test and
        // prints both output streams.
        const auto outcome =
            run({BANDORA_CMAKE, "--install", BANDORA_BUILD_DIR, "--prefix", prefix().string()});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    }

    std::filesystem::path prefix() const { return dir_.path() / "prefix"; }

    // Owns the temporary directory that holds the prefix and, in the drawing test, the working
    // directory, frame log and screenshot.
    testsupport::TempDir dir_;
};

}  // namespace

TEST_F(InstallTest, PutsEveryFileWhereADesktopLooksForIt) {
    EXPECT_TRUE(executable(prefix() / "bin/bandora-free"));
    for (const char* file :
         {"share/bandora-free/theme.res", "share/bandora-free/bandora-free.png",
          "share/applications/bandora-free.desktop", "share/metainfo/org.example.bandorafree.metainfo.xml",
          "share/man/man1/bandora-free.1", "share/icons/hicolor/scalable/apps/bandora-free.svg"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix() / file)) << file;
    }
    // Each raster icon must lie in the directory named after its size and have exactly that size;
    // for 48 the file is under "48x48" and must be 48 by 48 pixels.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        int width = 0;
        int height = 0;
        painttest::readPng(prefix() / "share/icons/hicolor" / name / "apps/bandora-free.png", width, height);
        EXPECT_EQ(width, size) << name;
        EXPECT_EQ(height, size) << name;
    }
    // The menu entry starts the program on the PATH and matches its window to the entry and the icon.
    const std::string entry = readText(prefix() / "share/applications/bandora-free.desktop");
    // The newlines on both sides make each key match a whole line, so a longer value such as extra
    // arguments after the program name does not pass.
    for (const char* line :
         {"\nExec=bandora-free\n", "\nIcon=bandora-free\n", "\nStartupWMClass=bandora-free\n"})
        EXPECT_THAT(entry, HasSubstr(line));
    EXPECT_THAT(readText(prefix() / "share/metainfo/org.example.bandorafree.metainfo.xml"),
                HasSubstr("<launchable type=\"desktop-id\">bandora-free.desktop</launchable>"));
}

TEST_F(InstallTest, InstalledFilesPassTheirCheckers) {
    struct Check {
        std::vector<std::string> argv;
        const char* package;
    };
    const Check checks[] = {
        {{"/usr/bin/desktop-file-validate", (prefix() / "share/applications/bandora-free.desktop").string()},
         "desktop-file-utils"},
        {{"/usr/bin/appstreamcli", "validate", "--no-net",
          (prefix() / "share/metainfo/org.example.bandorafree.metainfo.xml").string()},
         "appstream"},
        {{"/usr/bin/groff", "-man", "-z", "-ww", (prefix() / "share/man/man1/bandora-free.1").string()},
         "groff"},
    };
    int ran = 0;
    for (const Check& check : checks) {
        // A checker that is not installed is passed over, but the ones present still run.
        if (!executable(check.argv[0])) continue;
        ++ran;
        const auto outcome = run(check.argv);
        EXPECT_EQ(outcome.exitCode, 0) << check.argv[0] << ":\n" << outcome.out << outcome.err;
        // appstreamcli reports success in words; the others say nothing when all is well.
        if (check.argv[0] != "/usr/bin/appstreamcli") {
            // Any output at all from these checkers fails the test, even when the exit status is
            // 0.
            EXPECT_EQ(outcome.out + outcome.err, "") << check.argv[0];
        }
    }
    // The skip is reported only after every present checker has run and been judged.
    if (ran < static_cast<int>(std::size(checks)))
        GTEST_SKIP() << "a checker is not installed (scripts/install-deps.sh --test installs them)";
}

TEST_F(InstallTest, InstalledProgramDrawsTheStyledFormFromAnyDirectory) {
    if (const std::string tool = VirtualScreen::missingTool(); !tool.empty())
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh --test installs it)";
    // The screen is started only after the skip check has confirmed the tools it needs.
    VirtualScreen screen;
    ASSERT_TRUE(screen.start());

    const auto elsewhere = dir_.path() / "elsewhere";
    std::filesystem::create_directories(elsewhere / "prefs");
    const testsupport::FrameLog frames(dir_.path() / "frames.log");
    // The program is started by its installed path from a directory outside the prefix, with its
    // preferences and frame log placed under the test's own directory.
    Process app({(prefix() / "bin/bandora-free").string()},
                {{"DISPLAY", screen.display()},
                 {"SDL_VIDEODRIVER", "x11"},
                 {"WAYLAND_DISPLAY", ""},
                 {"BANDORA_BUNDLE_DIR", ""},
                 {"BANDORA_DENSITY", "30"},
                 {"BANDORA_PREFS_DIR", (elsewhere / "prefs").string()},
                 {"BANDORA_FRAME_LOG", frames.path().string()},
                 {"BANDORA_ANALYTICS_URL", ""},
                 {"BANDORA_REGISTRATION_URL", ""}},
                elsewhere);

    // The window, then a first frame and a moment without new ones: the start-up has settled.
    const std::string window = screen.findWindow("^Bandora Free$", app);
    // Checked before the window so that a program that has already ended reports how it ended
    // instead of only "no window appeared".
    ASSERT_TRUE(app.running()) << "the installed program " << app.ending();
    ASSERT_FALSE(window.empty()) << "no window appeared";
    frames.settle();

    const auto shot = dir_.path() / "shot.png";
    ASSERT_TRUE(screen.screenshot(window, shot));
    int width = 0;
    int height = 0;
    const auto pixels = painttest::readPng(shot, width, height);
    // Renders the expected styled form at the screenshot's size. A fraction of 0.01 allows at most
    // 1 pixel in 100 to differ.
    painttest::AppOnScreen twin(width, height);
    const double fraction = painttest::differingFraction(pixels, twin.render());
    EXPECT_LE(fraction, 0.01) << fraction * 100 << " % of the window's pixels differ from the styled form";
    // The window names the class of the desktop entry and shows the installed icon.
    const std::string properties =
        screen.output({"/usr/bin/xprop", "-id", window, "WM_CLASS", "_NET_WM_ICON"});
    // Both parts of the class must equal the StartupWMClass of the desktop entry checked in the
    // first test.
    EXPECT_THAT(properties, HasSubstr("WM_CLASS(STRING) = \"bandora-free\", \"bandora-free\""));
    EXPECT_THAT(properties, HasSubstr("Icon (64 x 64)"));
    // The program must still be running after being drawn and inspected.
    EXPECT_TRUE(app.running());
}
