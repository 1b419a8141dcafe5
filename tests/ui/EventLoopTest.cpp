/*
 * Tests the event loop behind Display. It runs on a thread named EDT, runs tasks queued with
 * callSerially in order and only after the current event, keeps serving its queue while a modal
 * dialog blocks inside a task, and brings the form beneath a dialog back. It also tells the port
 * the minimum screen the shown form needs, goes on after exceptions in listeners and tasks, and
 * keeps each producer thread's order. The tests drive it through a HeadlessPort: runOnEdtAndWait
 * and callOnEdt block the test thread until the EDT has run the code, and waitForIdle is called
 * before checking what queued tasks did.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <tuple>

#include "kit/platform/Display.h"
#include "kit/ui/Button.h"
#include "kit/ui/Container.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/EventLoop.h"
#include "kit/ui/FlowLayout.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;

namespace {

// callSerially may be called from any thread; the tests below call it from the EDT, from the test
// thread and from producer threads.
void later(std::function<void()> task) {
    Display::getInstance().callSerially(std::move(task));
}

}  // namespace

TEST(EventLoop, RunsOnAThreadNamedEdt) {
    HeadlessPort port;
    std::string name;
    bool onEdt = false;
    port.runOnEdtAndWait([&] {
        char buffer[16] = {};
        // Linux thread names are at most 15 characters plus the terminating zero, so a 16-byte
        // buffer holds any name.
        pthread_getname_np(pthread_self(), buffer, sizeof buffer);
        name = buffer;
        onEdt = Display::getInstance().isEdt();
    });
    EXPECT_EQ(name, "EDT");
    EXPECT_TRUE(onEdt);
    // The same question asked from the test thread must answer false.
    EXPECT_FALSE(Display::getInstance().isEdt());
}

TEST(EventLoop, SerialCallsRunInOrderAfterTheCurrentEvent) {
    HeadlessPort port;
    std::string trace;
    port.runOnEdtAndWait([&] {
        later([&] {
            trace += 'a';
            later([&] { trace += 'd'; });  // queued by a task: after everything queued before it
        });
        later([&] { trace += 'b'; });
        // '0' is written before 'a' runs: tasks queued during an event run only after that event
        // returns.
        trace += '0';  // the event itself finishes first
    });
    // 'd' follows 'b' because it was queued while 'a' ran, behind 'b' which was already waiting.
    EXPECT_EQ(trace, "0abd");
    // later returns without waiting, so waitForIdle is what lets the check see 'c'.
    later([&] { trace += 'c'; });  // from another thread
    port.waitForIdle();
    EXPECT_EQ(trace, "0abdc");
}

TEST(EventLoop, AModalDialogInsideATaskKeepsTakingFromTheSameQueue) {
    HeadlessPort port;
    std::string trace;
    bool answer = true;
    port.runOnEdtAndWait([&] {
        later([&] {
            trace += 'a';
            later([&] { trace += 'c'; });
            // show blocks inside task 'a' until a button is pressed, yet the loop goes on taking
            // 'b' and 'c' from the same queue; 'D' is written only after the press.
            answer = Dialog::show("Title", "Body", "Ok", "Cancel");
            trace += 'D';
        });
        later([&] { trace += 'b'; });
    });
    // The dialog is open and has served the tasks queued behind and inside the task that opened it.
    EXPECT_EQ(trace, "abc");
    auto dialog = port.getCurrentDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Display::getInstance().getCurrent(), dialog);
    EXPECT_EQ(dialog->getTitle(), "Title");
    EXPECT_EQ(dialog->getBodyText(), "Body");

    // A task queued while the dialog is open still runs, before the dialog returns.
    later([&] { trace += 'e'; });
    port.waitForIdle();
    EXPECT_EQ(trace, "abce");
    port.pressDialogButton("Cancel");
    EXPECT_EQ(trace, "abceD");
    // Cancel makes show return false, overwriting the true set at the start.
    EXPECT_FALSE(answer);
    EXPECT_FALSE(port.getCurrentDialog());
}

TEST(EventLoop, TheCurrentFormComesBackAfterADialog) {
    HeadlessPort port;
    std::shared_ptr<Form> form;
    bool answer = false;
    port.runOnEdtAndWait([&] {
        form = std::make_shared<Form>("Main");
        form->show();
        // A null cancel text gives a dialog with only the Ok button, so pressing "Cancel" below
        // throws.
        later([&] { answer = Dialog::show("Not in range", "Please enter a number", "Ok", nullptr); });
    });
    ASSERT_TRUE(port.getCurrentDialog());
    EXPECT_EQ(port.callOnEdt([&] { return port.getCurrentDialog()->getButtons().size(); }), 1u);
    EXPECT_THROW(port.pressDialogButton("Cancel"), std::logic_error);
    port.pressDialogButton("Ok");
    EXPECT_TRUE(answer);
    // After the dialog closes, the form shown before it is current again.
    EXPECT_EQ(Display::getInstance().getCurrent(), form);
}

// The screen must hold the form shown now, and shrinks again with a form that needs less.
TEST(EventLoop, AsksThePortForTheScreenTheShownFormNeeds) {
    HeadlessPort port;
    std::map<std::string, std::shared_ptr<Form>> forms;
    port.runOnEdtAndWait([&] {
        // A painter that draws nothing; only the sizes asked of the port are checked.
        EventLoop::current()->setPainter([](Form&, const std::optional<ScreenRect>&) {});
        for (const auto& [name, width, height] :
             {std::tuple("small", 100, 80), std::tuple("wide", 300, 60), std::tuple("tall", 50, 400)}) {
            auto form = std::make_shared<Form>(name);
            // With scrolling off, each form needs its whole preferred size, which needed() reads.
            form->setScrollable(false);
            form->addComponent(uitest::fixed(width, height));
            forms[name] = form;
        }
    });
    // Nothing wraps or scrolls: each form needs its preferred size.
    auto needed = [&](const std::string& name) {
        return port.callOnEdt([&] {
            const Dimension size = forms[name]->getPreferredSize();
            return std::pair(size.getWidth(), size.getHeight());
        });
    };
    // Going back to "small" after "wide" and after "tall" checks that the minimum shrinks again
    // rather than keeping the largest seen.
    for (const char* shown : {"small", "wide", "small", "tall", "small"}) {
        port.runOnEdtAndWait([&] { forms[shown]->show(); });
        EXPECT_EQ(port.getMinimumSize(), needed(shown)) << "after showing " << shown;
    }
}

// What wraps needs the width of its widest piece, whatever width the screen gave it before, and
// what scrolls needs no height: a trip to a wide screen or a page growing leaves the need as it was.
TEST(EventLoop, TheScreenNeededFollowsNeitherTheScreenNorScrolledContent) {
    HeadlessPort port(HeadlessPort::Options{320, 480});
    std::shared_ptr<Form> form;
    std::shared_ptr<Container> row;
    port.runOnEdtAndWait([&] {
        EventLoop::current()->setPainter([](Form&, const std::optional<ScreenRect>&) {});
        form = std::make_shared<Form>("Main");
        row = uitest::bare(std::make_shared<FlowLayout>());
        // Two 150-wide pieces in a flow row: the need is the widest piece, not their sum, so on
        // the 1000-wide screen, where they sit side by side, the preferred width is larger than
        // the need.
        row->addComponent(uitest::fixed(150, 20));
        row->addComponent(uitest::fixed(150, 20));
        form->addComponent(row);
        form->show();
    });
    const auto atStart = port.getMinimumSize();
    port.setScreenSize(1000, 480);
    EXPECT_EQ(port.getMinimumSize(), atStart);
    EXPECT_LT(atStart.first, port.callOnEdt([&] { return form->getPreferredW(); }));
    port.setScreenSize(320, 480);
    port.runOnEdtAndWait([&] {
        // Forty rows of 50 far exceed the 480-pixel height; the content scrolls, so the need must
        // stay as it was.
        for (int i = 0; i < 40; ++i) row->addComponent(uitest::fixed(100, 50));
    });
    EXPECT_EQ(port.getMinimumSize(), atStart);
}

TEST(EventLoop, AnExceptionInAListenerIsPrintedAndTheLoopGoesOn) {
    HeadlessPort port;
    std::shared_ptr<Button> button;
    int after = 0;
    port.runOnEdtAndWait([&] {
        auto form = std::make_shared<Form>("Main");
        button = std::make_shared<Button>("Boom");
        button->addActionListener(
            makeActionListener([](ActionEvent&) { throw std::runtime_error("listener failed"); }));
        button->addActionListener(makeActionListener([&](ActionEvent&) { ++after; }));
        form->addComponent(button);
        form->show();
    });
    ::testing::internal::CaptureStderr();
    // The first listener throws, so the second never runs and after stays 0.
    port.click(button);
    later([] { throw std::runtime_error("task failed"); });
    port.waitForIdle();
    std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("listener failed"), std::string::npos) << printed;
    EXPECT_NE(printed.find("task failed"), std::string::npos) << printed;
    EXPECT_EQ(after, 0);  // the failing event ended there
    int ran = 0;
    // A task queued after both failures still runs, so the loop survived them.
    later([&] { ++ran; });
    port.waitForIdle();
    EXPECT_EQ(ran, 1);
}

TEST(EventLoop, RunOnEdtPassesExceptionsToTheTest) {
    HeadlessPort port;
    // An exception thrown on the EDT reaches the test thread with its own type.
    EXPECT_THROW(port.runOnEdtAndWait([] { throw std::invalid_argument("bad"); }), std::invalid_argument);
    EXPECT_EQ(port.callOnEdt([] { return 42; }), 42);
}

TEST(EventLoop, CallSeriallyFromManyThreadsKeepsEachThreadsOrder) {
    HeadlessPort port;
    constexpr int kThreads = 4;
    constexpr int kTasks = 200;
    // Only the EDT writes seen, so no lock is needed; joining every producer before waitForIdle
    // makes sure all 800 tasks are queued before the wait.
    std::vector<std::vector<int>> seen(kThreads);  // written on the EDT only
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&seen, t] {
            for (int i = 0; i < kTasks; ++i)
                later([&seen, t, i] { seen[static_cast<std::size_t>(t)].push_back(i); });
        });
    }
    for (auto& p : producers) p.join();
    port.waitForIdle();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[static_cast<std::size_t>(t)].size(), static_cast<std::size_t>(kTasks));
        // Only each thread's own order is checked; tasks of different threads may interleave
        // freely.
        EXPECT_TRUE(std::is_sorted(seen[static_cast<std::size_t>(t)].begin(),
                                   seen[static_cast<std::size_t>(t)].end()));
    }
}
