/*
 * Checks that SerialQueue runs tasks first in, first out, including tasks pushed while others run
 * and tasks taken by a nested drain. It also checks that waitForWork wakes when another thread
 * pushes.
 */
#include "kit/platform/SerialQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Runs tasks until take returns nothing.
void drain(kit::SerialQueue& queue) {
    while (auto task = queue.take()) (*task)();
}

}  // namespace

// Task a pushes c behind x. Task b's nested drain then runs x and c before b finishes with B,
// which gives "abxcB".
TEST(SerialQueue, RunsTasksInOrderIncludingTasksQueuedByTasks) {
    kit::SerialQueue queue;
    std::string trace;
    queue.push([&] {
        trace += 'a';
        queue.push([&] { trace += 'c'; });
    });
    queue.push([&] {
        trace += 'b';
        // A nested loop (a modal dialog) keeps taking from the same queue, in order.
        drain(queue);
        trace += 'B';
    });
    queue.push([&] { trace += 'x'; });
    drain(queue);
    EXPECT_EQ(trace, "abxcB");
    EXPECT_TRUE(queue.empty());
}

TEST(SerialQueue, WaitEndsWhenAnotherThreadQueues) {
    kit::SerialQueue queue;
    std::thread producer([&] { queue.push([] {}); });
    while (queue.empty()) queue.waitForWork(std::chrono::milliseconds(50));
    producer.join();
    EXPECT_TRUE(queue.take().has_value());
}
