// The virtual screen the desktop and install tests start their programs on.
#include "tests/support/VirtualScreen.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

using testsupport::VirtualScreen;

namespace {

void skipWithoutTools() {
    if (const std::string tool = VirtualScreen::missingTool(); !tool.empty())
        GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh --test installs it)";
}

}  // namespace

// A program opens the display more than once at start (a probe of the video driver, then its own
// connection), and tools come and go between: the server must open every one of them, also when the
// one before has just left.
TEST(VirtualScreen, OpensEveryDisplayConnectionAsClientsComeAndGo) {
    skipWithoutTools();
    if (IsSkipped()) return;
    VirtualScreen screen;
    ASSERT_TRUE(screen.start());
    for (int i = 0; i < 100; ++i) {
        Display* connection = XOpenDisplay(screen.display().c_str());
        ASSERT_NE(connection, nullptr) << "connection " << i + 1 << " to " << screen.display() << " failed";
        XCloseDisplay(connection);
    }
}

// Screens started side by side each get a display of their own, with their own settings.
TEST(VirtualScreen, ScreensSideBySideAreEachTheirOwn) {
    skipWithoutTools();
    if (IsSkipped()) return;
    VirtualScreen first;
    VirtualScreen second;
    ASSERT_TRUE(first.start({"640x480x24", 0, ""}));
    ASSERT_TRUE(second.start({"800x600x24", 0, "Xft.dpi:\t144\n"}));
    EXPECT_NE(first.display(), second.display());
    EXPECT_EQ(first.output({"/usr/bin/xdotool", "getdisplaygeometry"}), "640 480\n");
    EXPECT_EQ(second.output({"/usr/bin/xdotool", "getdisplaygeometry"}), "800 600\n");
    EXPECT_NE(second.output({"/usr/bin/xprop", "-root", "RESOURCE_MANAGER"}).find("Xft.dpi:\\t144"),
              std::string::npos);
}
