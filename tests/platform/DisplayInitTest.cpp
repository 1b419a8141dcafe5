/*
 * Drives Display's start-up with recording objects. init throws until both a port and an event
 * dispatch are set. After that it starts the dispatch once, and a lifecycle that is also a
 * Runnable has its run queued on the serial queue rather than called. isEdt is answered by the
 * dispatch's thread check. Display is one shared instance, so the first test clears its dispatch
 * at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "kit/platform/Display.h"
#include "kit/platform/IOSImplementation.h"
#include "kit/platform/TestPort.h"

using kit::Display;

namespace {

// An event dispatch that only records what the Display asks of it.
class RecordingDispatch : public kit::EventDispatch {
public:
    // Counts starts only. edt defaults to a thread id that matches no thread, so isEdtThread stays
    // false until a test sets it.
    void start() override { ++starts; }
    void stop() override {}
    bool isEdtThread() const override { return edt == std::this_thread::get_id(); }
    void wake() override {}
    bool waitForIdle(std::chrono::milliseconds) override { return true; }

    int starts = 0;
    std::thread::id edt;
};

// Being both a Lifecycle and a Runnable is what makes init queue it; runs counts how often it ran.
class Stub : public kit::Lifecycle, public kit::Runnable {
public:
    void run() override { ++runs; }
    int runs = 0;
};

}  // namespace

TEST(DisplayInit, StartsTheLoopAndQueuesARunnableLifecycleAtLaunch) {
    auto& display = Display::getInstance();
    EXPECT_THROW(display.init(std::make_shared<Stub>()), std::logic_error);  // no port
    display.setPort(std::make_shared<kit::TestPort>());
    EXPECT_THROW(display.init(std::make_shared<Stub>()), std::logic_error);  // no event dispatch
    auto dispatch = std::make_shared<RecordingDispatch>();
    display.setEventDispatch(dispatch);

    auto stub = std::make_shared<Stub>();
    display.init(stub);
    EXPECT_EQ(dispatch->starts, 1);
    EXPECT_EQ(display.getLifecycle(), stub);
    EXPECT_EQ(stub->runs, 0);  // queued, not run
    // Takes the queued launch task off the queue without running it; the call below then runs it
    // once.
    auto task = display.getSerialQueue().take();
    ASSERT_TRUE(task);
    (*task)();
    EXPECT_EQ(stub->runs, 1);
    EXPECT_TRUE(display.getSerialQueue().empty());

    // A lifecycle that is no Runnable queues nothing.
    display.init(std::make_shared<kit::Lifecycle>());
    EXPECT_TRUE(display.getSerialQueue().empty());

    EXPECT_FALSE(display.isEdt());
    dispatch->edt = std::this_thread::get_id();
    EXPECT_TRUE(display.isEdt());
    // Clearing the dispatch keeps the recording one from staying installed for later tests.
    display.setEventDispatch(nullptr);
}

// Every callback on a bare Lifecycle must return without effect, and the URL check answers true
// for any caller.
TEST(DisplayInit, LifecycleBaseAcceptsEveryUrlAndDoesNothingElse) {
    kit::Lifecycle base;
    base.applicationWillResignActive();
    base.applicationDidEnterBackground();
    base.applicationWillEnterForeground();
    base.applicationDidBecomeActive();
    base.applicationWillTerminate();
    base.headphonesConnected();
    base.headphonesDisconnected();
    EXPECT_TRUE(base.shouldApplicationHandleURL("http://x.example/", "caller"));
}

// The main class comes back as the same shared pointer. No form is current because none has been
// shown.
TEST(DisplayInit, PortSettingsAndCurrentFormAreKept) {
    auto mainClass = std::make_shared<int>(7);
    kit::IOSImplementation::setMainClass(mainClass);
    kit::IOSImplementation::setIosMode("auto");
    EXPECT_EQ(kit::IOSImplementation::getMainClass(), mainClass);
    EXPECT_EQ(kit::IOSImplementation::getIosMode(), "auto");
    EXPECT_EQ(Display::getInstance().getCurrent(), nullptr);
}

TEST(DisplayInit, TheClockComesFromThePort) {
    auto port = std::make_shared<kit::TestPort>();
    Display::getInstance().setPort(port);
    auto a = Display::getInstance().currentTimeMillis();
    auto b = Display::getInstance().currentTimeMillis();
    // Two reads in a row through the port must not go backwards.
    EXPECT_LE(a, b);
}
