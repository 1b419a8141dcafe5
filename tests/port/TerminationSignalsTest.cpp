#include "kit/port/TerminationSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "kit/platform/Shutdown.h"
#include "tests/support/EndInChild.h"

using kit::Shutdown;
using kit::TerminationSignals;
using testsupport::endInChild;
using testsupport::Ending;
using testsupport::say;

namespace {

// The program's own way to end after a signal, as a port's main thread takes it: through Shutdown with
// a last step of the port's, which says so.
void endTheProgramsWay(int status) {
    std::thread([status] { Shutdown::end(status, [] { say("port;"); }); }).detach();
}

bool exitedWith(const Ending& ending, int status) {
    return WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == status;
}

}  // namespace

// Each signal is handed over with 128 plus its number, and the program ends its own way with it.
TEST(TerminationSignals, EachSignalIsHandedOverWithItsStatus) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const Ending ending = endInChild([signal] {
            TerminationSignals::watch(endTheProgramsWay);
            ::kill(::getpid(), signal);
            for (;;) ::pause();
        });
        ASSERT_TRUE(ending.ended);
        EXPECT_TRUE(exitedWith(ending, 128 + signal)) << ending.status;
        EXPECT_EQ(ending.said, "port;");
    }
}

// Blocked from main's first line: a signal that comes before the watching thread starts waits for it,
// rather than ending the process by its default action with nothing closed.
TEST(TerminationSignals, ASignalBeforeTheWatchWaitsForIt) {
    const Ending ending = endInChild([] {
        TerminationSignals::blockEarly();
        ::kill(::getpid(), SIGTERM);
        // Other threads start meanwhile, and have the signals blocked too.
        std::thread([] {}).join();
        TerminationSignals::watch(endTheProgramsWay);
        for (;;) ::pause();
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(exitedWith(ending, 128 + SIGTERM)) << ending.status;
    EXPECT_EQ(ending.said, "port;");
}

// A run that answers its command line opens no window and takes no signal its own way: once unblocked,
// a signal that waited ends it by its default action, as one that comes later does.
TEST(TerminationSignals, UnblockedASignalActsByItsDefaultAgain) {
    const Ending ending = endInChild([] {
        TerminationSignals::blockEarly();
        ::kill(::getpid(), SIGINT);
        say("blocked;");
        TerminationSignals::unblock();
        say("unblocked;");
        for (;;) ::pause();
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(WIFSIGNALED(ending.status) && WTERMSIG(ending.status) == SIGINT) << ending.status;
    EXPECT_EQ(ending.said, "blocked;");
}

// A program that does not end its own way (its main thread held elsewhere) is ended all the same, with
// the signal's status and without the port's step.
TEST(TerminationSignals, WithoutTheProgramsEndTheEndGoesOnWithoutIt) {
    EXPECT_EQ(TerminationSignals::HANDOVER, std::chrono::seconds(1));
    const Ending ending = endInChild([] {
        TerminationSignals::watch([](int) {});
        ::kill(::getpid(), SIGHUP);
        for (;;) ::pause();
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(exitedWith(ending, 128 + SIGHUP)) << ending.status;
    EXPECT_EQ(ending.said, "");
}

// A second signal while the program ends its own way after the first (a user pressing Ctrl+C again, a
// session's SIGHUP after its SIGTERM) changes nothing: the first one's status stands.
TEST(TerminationSignals, ASecondSignalChangesNothing) {
    const Ending ending = endInChild([] {
        TerminationSignals::watch([](int status) {
            say(("heard " + std::to_string(status) + ";").c_str());
            std::thread([status] {
                Shutdown::end(status, [] {
                    ::kill(::getpid(), SIGINT);
                    say("port;");
                });
            }).detach();
        });
        ::kill(::getpid(), SIGTERM);
        for (;;) ::pause();
    });
    ASSERT_TRUE(ending.ended);
    EXPECT_TRUE(exitedWith(ending, 128 + SIGTERM)) << ending.status;
    EXPECT_EQ(ending.said, "heard 143;port;");
}

// A signal the program was started with ignored (SIGHUP under nohup, SIGINT in a shell's background
// job) stays ignored; the others are heard as usual.
TEST(TerminationSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    for (int ignored : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(ignored);
        const Ending ending = endInChild([ignored] {
            ::signal(ignored, SIG_IGN);
            TerminationSignals::blockEarly();
            TerminationSignals::watch(endTheProgramsWay);
            ::kill(::getpid(), ignored);
            ::kill(::getpid(), SIGTERM);
            for (;;) ::pause();
        });
        ASSERT_TRUE(ending.ended);
        EXPECT_TRUE(exitedWith(ending, 128 + SIGTERM)) << ending.status;
        EXPECT_EQ(ending.said, "port;");
    }
}
