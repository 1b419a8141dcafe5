#include "kit/platform/Shutdown.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "kit/platform/Display.h"
#include "kit/platform/TestPort.h"
#include "tests/support/Process.h"

using kit::Shutdown;

namespace {

// Where the ending child writes what each step did.
int steps = -1;

void say(const char* step) {
    [[maybe_unused]] const auto written = ::write(steps, step, std::strlen(step));
}

class SayingDispatch : public kit::EventDispatch {
public:
    void start() override {}
    void stop() override { say("EDT stopped;"); }
    bool isEdtThread() const override { return false; }
    void wake() override {}
    bool waitForIdle(std::chrono::milliseconds) override {
        say("EDT waited for;");
        return true;
    }
};

class SayingLifecycle : public kit::Lifecycle {
public:
    void applicationWillTerminate() override { say("terminate;"); }
};

class SayingParticipant : public Shutdown::Participant {
public:
    explicit SayingParticipant(const char* name, bool stuck = false) : name_(name), stuck_(stuck) {}
    void closeForExit() override {
        say(name_);
        while (stuck_) std::this_thread::sleep_for(std::chrono::hours(1));
    }

private:
    const char* name_;
    bool stuck_;
};

struct Ending {
    bool ended = false;
    int status = 0;
    std::string said;
};

// Runs body in a child that ends the process from it; answers how the child ended and what it said.
template <typename Body>
Ending endInChild(const Body& body) {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        steps = pipeEnds[1];
        std::atexit([] { say("exit handler;"); });
        body();
        ::_exit(99);
    }
    ::close(pipeEnds[1]);
    Ending ending;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) ending.said.append(buffer, n);
    ::close(pipeEnds[0]);
    // A generous bound, only so that a hang fails the test instead of stalling it.
    ending.ended = testsupport::endsWithin(child, std::chrono::seconds(30), ending.status);
    return ending;
}

void installSayingPlatform() {
    auto& display = kit::Display::getInstance();
    display.setPort(std::make_shared<kit::TestPort>());
    display.setEventDispatch(std::make_shared<SayingDispatch>());
    display.init(std::make_shared<SayingLifecycle>());
}

}  // namespace

// Every end goes the same way: the application is told, the EDT gets its moment, the port closes what
// is its own, the services close newest first, and the process ends with the status, running no exit
// handler (which would meet objects destroyed under threads still running).
TEST(Shutdown, EndsThroughEveryStepInOrderWithTheStatus) {
    const Ending ending = endInChild([] {
        installSayingPlatform();
        Shutdown::enlist(*new SayingParticipant("older service;"));
        Shutdown::enlist(*new SayingParticipant("newer service;"));
        Shutdown::end(7, [] { say("port;"); });
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 7) << ending.status;
    EXPECT_EQ(ending.said, "terminate;EDT waited for;port;newer service;older service;");
}

// A step that never returns (a service that does not keep to its bound, a display server that stops
// answering while the window closes) does not hold the end: the process ends with its status all the
// same, saying so.
TEST(Shutdown, AStepThatNeverReturnsDoesNotHoldTheEnd) {
    const Ending ending = endInChild([] {
        installSayingPlatform();
        Shutdown::enlist(*new SayingParticipant("stuck service;", true));
        Shutdown::end(5);
    });
    ASSERT_TRUE(ending.ended) << "the end waited for the stuck service";
    EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 5) << ending.status;
    EXPECT_EQ(ending.said, "terminate;EDT waited for;stuck service;");
}

// Two ends at once (a signal while the window closes): one runs, the other waits for it.
TEST(Shutdown, ASecondEndWaitsForTheFirst) {
    const Ending ending = endInChild([] {
        installSayingPlatform();
        std::thread([] { Shutdown::end(3, [] { say("first port;"); }); }).detach();
        while (!Shutdown::isEnding()) std::this_thread::yield();
        Shutdown::end(4, [] { say("second port;"); });
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 3) << ending.status;
    EXPECT_EQ(ending.said, "terminate;EDT waited for;first port;");
}
