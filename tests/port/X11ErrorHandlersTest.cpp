#include "kit/port/X11ErrorHandlers.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kit/platform/Shutdown.h"
#include "tests/support/EndInChild.h"
#include "tests/support/VirtualScreen.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xlib.h>

using kit::Shutdown;
using kit::X11ErrorHandlers;
using testsupport::endInChild;
using testsupport::Ending;
using testsupport::say;

namespace {

class X11ErrorHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string tool = testsupport::VirtualScreen::missingTool(); !tool.empty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh --test installs it)";
        ASSERT_TRUE(screen_.start());
        ::setenv("DISPLAY", screen_.display().c_str(), 1);
    }

    // In the child: a connection with the handlers installed, and a window of its own that it hears the
    // destruction of, as SDL's window.
    ::Display* connect(::Window& window) {
        ::Display* connection = XOpenDisplay(nullptr);
        if (connection == nullptr) std::_Exit(98);
        X11ErrorHandlers::install();
        window = XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 50, 50, 0, 0, 0);
        XSelectInput(connection, window, StructureNotifyMask);
        XSync(connection, False);
        return connection;
    }

    testsupport::VirtualScreen screen_;
};

bool exitedWith(const Ending& ending, int status) {
    return WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == status;
}

// Requests the window cannot carry out any more, as SDL makes them for a resize it has not yet learnt
// is too late.
void requestsOnTheWindow(::Display* connection, ::Window window) {
    for (int i = 0; i < 20; ++i) {
        XResizeWindow(connection, window, 60 + i, 60 + i);
        XMapWindow(connection, window);
    }
    XSync(connection, False);
}

}  // namespace

// A refused request is said in one line and the program goes on: the connection is fine.
TEST_F(X11ErrorHandlersTest, ARefusedRequestIsSaidAndTheProgramGoesOn) {
    const Ending ending = endInChild([this] {
        ::Window window = 0;
        ::Display* connection = connect(window);
        XResizeWindow(connection, window + 1000, 10, 10);
        XSync(connection, False);
        say("went on;");
        std::_Exit(0);
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(exitedWith(ending, 0)) << ending.status;
    EXPECT_EQ(ending.said,
              "bandora-free: the display refused a request (BadWindow (invalid Window parameter), "
              "request 12.0); going on\nwent on;");
}

// Once the window is gone, the requests made on it meanwhile fail as expected and are said nothing of:
// destroyed by another program (whose notice is queued, the program's end to follow), or closing as the
// program ends.
TEST_F(X11ErrorHandlersTest, ErrorsAboutAGoneWindowAreExpected) {
    const Ending destroyed = endInChild([this] {
        ::Window window = 0;
        ::Display* connection = connect(window);
        ::Display* other = XOpenDisplay(nullptr);
        XDestroyWindow(other, window);
        XSync(other, False);
        requestsOnTheWindow(connection, window);
        std::_Exit(0);
    });
    ASSERT_TRUE(destroyed.ended);
    EXPECT_TRUE(exitedWith(destroyed, 0)) << destroyed.status;
    EXPECT_EQ(destroyed.said, "");

    const Ending ending = endInChild([this] {
        ::Window window = 0;
        ::Display* connection = connect(window);
        Shutdown::end(0, [&] {
            XDestroyWindow(connection, window);
            requestsOnTheWindow(connection, window);
        });
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(exitedWith(ending, 0)) << ending.status;
    EXPECT_EQ(ending.said, "");
}

// The program's client killed by another program (xkill, xdotool windowkill): the server closes the
// connection, and a write to it is a lost display, status 1 and its one line, rather than the end of
// the process by SIGPIPE, which says nothing and closes nothing. Xlib looks for a closed connection
// before it writes, but the server may close it between that look and the write (amid resizes, when
// the program writes much); that write is made here directly.
TEST_F(X11ErrorHandlersTest, AWriteToAConnectionTheServerClosedIsALostDisplay) {
    const Ending ending = endInChild([this] {
        // As a program is started.
        ::signal(SIGPIPE, SIG_DFL);
        ::Window window = 0;
        ::Display* connection = connect(window);
        ::Display* other = XOpenDisplay(nullptr);
        XKillClient(other, window);
        XSync(other, False);
        const char request[4] = {127, 0, 1, 0};
        if (::write(ConnectionNumber(connection), request, sizeof request) >= 0) say("written;");
        XSync(connection, False);
        say("went on;");
        std::_Exit(0);
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(exitedWith(ending, 1)) << (WIFSIGNALED(ending.status) ? "killed by signal " : "status ")
                                       << (WIFSIGNALED(ending.status) ? WTERMSIG(ending.status) : ending.status);
    EXPECT_EQ(ending.said,
              "bandora-free: lost the connection to the display (DISPLAY=" + screen_.display() + ")\n");
}

// Lost while the program ends for another cause (a signal, the window closed) and its window closes: the
// end goes on at once with that cause's status, saying the one line, and closes what it has to close.
TEST_F(X11ErrorHandlersTest, ALostDisplayWhileTheWindowClosesLetsTheEndGoOn) {
    class Service : public Shutdown::Participant {
        void closeForExit() override { say("service closed;"); }
    };
    const Ending ending = endInChild([this] {
        ::Window window = 0;
        ::Display* connection = connect(window);
        Shutdown::enlist(*new Service);
        Shutdown::end(128 + 15, [&] {
            ::Display* other = XOpenDisplay(nullptr);
            XKillClient(other, window);
            XSync(other, False);
            XDestroyWindow(connection, window);
            XSync(connection, False);
            say("window closed;");
        });
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(exitedWith(ending, 128 + 15)) << ending.status;
    EXPECT_EQ(ending.said, "bandora-free: lost the connection to the display (DISPLAY=" + screen_.display() +
                               ")\nservice closed;");
}
