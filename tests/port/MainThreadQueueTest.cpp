#include "kit/port/MainThreadQueue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

using kit::MainThreadQueue;
using namespace std::chrono_literals;

namespace {

// A bound only so that a fault fails the test instead of stalling it.
constexpr auto kGenerous = 60s;

// Runs call on a thread of its own; the caller reads the answer once the queue has been served.
std::future<std::string> callFromAnotherThread(MainThreadQueue& queue, std::function<std::string()> work) {
    return std::async(std::launch::async,
                      [&queue, work = std::move(work)] { return queue.call(work, kGenerous); });
}

const auto noQuit = [](int status) { ADD_FAILURE() << "an end with status " << status; };

}  // namespace

// Calls from other threads wake the sleeping main thread and run there, in the order they came, each
// answering its caller.
TEST(MainThreadQueue, CallsRunOnTheServingThreadInOrder) {
    MainThreadQueue queue;
    const auto main = std::this_thread::get_id();
    std::vector<std::string> ran;
    auto first = callFromAnotherThread(queue, [&] {
        ran.push_back("first");
        return std::string(std::this_thread::get_id() == main ? "on the main thread" : "elsewhere");
    });
    // Queued once the main thread is woken; the second call comes after it.
    ASSERT_TRUE(queue.wait(-1, -1));
    auto second = callFromAnotherThread(queue, [&] {
        ran.push_back("second");
        return std::string("two");
    });
    // The calls run on this thread, so ran is read here without a lock.
    while (ran.size() < 2) {
        ASSERT_TRUE(queue.wait(-1, -1));
        queue.serve(noQuit);
    }
    EXPECT_EQ(first.get(), "on the main thread");
    EXPECT_EQ(second.get(), "two");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

// Without a wake the main thread neither serves nor wakes; several wakes before it serves are one, and a
// descriptor of the display's that can be read wakes it as well.
TEST(MainThreadQueue, WakesAreCountedOnceAndTheDisplayWakesToo) {
    MainThreadQueue queue;
    EXPECT_FALSE(queue.wait(-1, 0));
    EXPECT_FALSE(queue.serve(noQuit));
    queue.wake();
    queue.wake();
    EXPECT_TRUE(queue.wait(-1, 0));
    EXPECT_TRUE(queue.serve(noQuit));
    EXPECT_FALSE(queue.wait(-1, 0));
    EXPECT_FALSE(queue.serve(noQuit));

    int display[2];
    ASSERT_EQ(::pipe(display), 0);
    EXPECT_FALSE(queue.wait(display[0], 0));
    ASSERT_EQ(::write(display[1], "x", 1), 1);
    EXPECT_TRUE(queue.wait(display[0], -1));
    EXPECT_FALSE(queue.serve(noQuit));
    ::close(display[0]);
    ::close(display[1]);
}

// An end asked for from another thread wakes the main thread and comes before the calls queued with it;
// the first status asked for stands.
TEST(MainThreadQueue, AnEndComesFirstWithTheFirstStatus) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    std::thread([&] {
        queue.requestQuit(143);
        queue.requestQuit(130);
    }).join();
    auto call = callFromAnotherThread(queue, [&] {
        ran.push_back("call");
        return std::string("done");
    });
    ASSERT_TRUE(queue.wait(-1, -1));
    std::vector<int> ended;
    EXPECT_TRUE(queue.serve([&](int status) {
        ended.push_back(status);
        ran.push_back("end");
    }));
    EXPECT_EQ(ended, std::vector<int>{143});
    // The end of a real program does not come back; here it did, so the calls are served next.
    while (ran.size() < 2) {
        ASSERT_TRUE(queue.wait(-1, -1));
        queue.serve(noQuit);
    }
    EXPECT_EQ(call.get(), "done");
    EXPECT_EQ(ran, (std::vector<std::string>{"end", "call"}));
}

// Once the program ends, a caller waiting for the main thread and every later caller get the empty text
// at once, and their work never runs; a main thread that does not serve answers nothing after the bound.
TEST(MainThreadQueue, CallersStopWaitingOnceTheQueueCloses) {
    MainThreadQueue queue;
    bool ran = false;
    auto waiting = callFromAnotherThread(queue, [&] {
        ran = true;
        return std::string("late");
    });
    ASSERT_TRUE(queue.wait(-1, -1));
    queue.close();
    ASSERT_EQ(waiting.wait_for(kGenerous), std::future_status::ready);
    EXPECT_EQ(waiting.get(), "");
    EXPECT_EQ(queue.call([] { return std::string("after"); }, kGenerous), "");
    queue.serve(noQuit);
    EXPECT_FALSE(ran);

    MainThreadQueue unserved;
    EXPECT_EQ(unserved.call([] { return std::string("never"); }, 1ms), "");
}
