#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace kit {

/// The FIFO behind Display::callSerially. Producers on any thread push; the event thread takes one task
/// at a time from the front and runs it outside the lock, so a task may queue further tasks and a modal
/// loop nested inside a task keeps draining the same queue in order.
class SerialQueue {
public:
    using Task = std::function<void()>;

    void push(Task task);

    /// The front task, or nothing when the queue is empty.
    std::optional<Task> take();

    /// Blocks until a task is queued, wake() is called or the timeout passes.
    void waitForWork(std::chrono::milliseconds timeout);

    /// Ends a waitForWork early, for events that do not come through this queue.
    void wake();

    bool empty() const;
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Task> tasks_;
    bool woken_ = false;
};

}  // namespace kit
