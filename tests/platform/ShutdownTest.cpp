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
#include "tests/support/EndInChild.h"

using kit::Shutdown;
using testsupport::endInChild;
using testsupport::Ending;
using testsupport::say;

namespace {

// Where, if anywhere, a step of the end meets another cause of an end on the ending thread (a lost
// display while the window closes): the name that step says.
std::string endAgainIn;

// Says the step's name; the step named by endAgainIn then calls for an end again, as Xlib's handler
// of a lost connection does, which never returns.
void step(const char* name) {
    say(name);
    if (endAgainIn == name) {
        say("again;");
        Shutdown::end(1);
    }
}

class SayingDispatch : public kit::EventDispatch {
public:
    void start() override {}
    void stop() override { say("EDT stopped;"); }
    bool isEdtThread() const override { return false; }
    void wake() override {}
    bool waitForIdle(std::chrono::milliseconds) override {
        step("EDT waited for;");
        return true;
    }
};

class SayingLifecycle : public kit::Lifecycle {
public:
    void applicationWillTerminate() override { step("terminate;"); }
};

class SayingParticipant : public Shutdown::Participant {
public:
    explicit SayingParticipant(const char* name, bool stuck = false) : name_(name), stuck_(stuck) {}
    void closeForExit() override {
        step(name_);
        while (stuck_) std::this_thread::sleep_for(std::chrono::hours(1));
    }

private:
    const char* name_;
    bool stuck_;
};

void installSayingPlatform() {
    auto& display = kit::Display::getInstance();
    display.setPort(std::make_shared<kit::TestPort>());
    display.setEventDispatch(std::make_shared<SayingDispatch>());
    display.init(std::make_shared<SayingLifecycle>());
}

bool exitedWith(const Ending& ending, int status) {
    return WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == status;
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
    EXPECT_TRUE(exitedWith(ending, 7)) << ending.status;
    EXPECT_EQ(ending.said, "terminate;EDT waited for;port;newer service;older service;");
}

// The bound the README gives every end.
TEST(Shutdown, TheWholeEndIsBoundedByFiveSeconds) {
    EXPECT_EQ(Shutdown::LIMIT, std::chrono::seconds(5));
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
    ASSERT_TRUE(ending.ended) << "the end waited for the stuck service: " << ending.said;
    EXPECT_TRUE(exitedWith(ending, 5)) << ending.status;
    EXPECT_EQ(ending.said,
              "terminate;EDT waited for;stuck service;"
              "bandora-free: the program did not end within 5 s; ending it now\n");
}

// Two ends at once on two threads (a signal's fallback while the window closes): one runs, the other
// waits for it.
TEST(Shutdown, ASecondEndOnAnotherThreadWaitsForTheFirst) {
    const Ending ending = endInChild([] {
        installSayingPlatform();
        std::thread([] { Shutdown::end(3, [] { say("first port;"); }); }).detach();
        while (!Shutdown::isEnding()) std::this_thread::yield();
        Shutdown::end(4, [] { say("second port;"); });
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(exitedWith(ending, 3)) << ending.status;
    EXPECT_EQ(ending.said, "terminate;EDT waited for;first port;");
}

// An end that meets a second cause on its own thread, from within one of its steps (a signal's end
// meeting the lost display as the window closes, a quit key's meeting it, a service's close meeting
// it): that step is over, the rest of the end goes on at once with the first cause's status, and
// nothing waits for the guard.
TEST(Shutdown, ASecondEndOnTheEndingThreadCarriesOnWithTheRemainingSteps) {
    struct Case {
        const char* in;
        const char* said;
    };
    for (const Case& c : {
             Case{"terminate;", "terminate;again;EDT waited for;port;newer service;older service;"},
             Case{"EDT waited for;", "terminate;EDT waited for;again;port;newer service;older service;"},
             Case{"port;", "terminate;EDT waited for;port;again;newer service;older service;"},
             Case{"newer service;", "terminate;EDT waited for;port;newer service;again;older service;"},
             Case{"older service;", "terminate;EDT waited for;port;newer service;older service;again;"},
         }) {
        SCOPED_TRACE(c.in);
        const Ending ending = endInChild([&] {
            endAgainIn = c.in;
            installSayingPlatform();
            Shutdown::enlist(*new SayingParticipant("older service;"));
            Shutdown::enlist(*new SayingParticipant("newer service;"));
            Shutdown::end(128 + 15, [] { step("port;"); });
        });
        ASSERT_TRUE(ending.ended);
        EXPECT_TRUE(exitedWith(ending, 128 + 15)) << ending.status;
        EXPECT_EQ(ending.said, c.said);
    }
}
