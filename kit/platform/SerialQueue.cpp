/*
 * One mutex guards the task deque and the wake flag; push and wake notify the condition variable
 * after unlocking, and take returns at once instead of waiting.
 */
#include "kit/platform/SerialQueue.h"

namespace kit {

void SerialQueue::push(Task task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    ready_.notify_all();
}

std::optional<SerialQueue::Task> SerialQueue::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (tasks_.empty()) return std::nullopt;
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
}

void SerialQueue::waitForWork(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait_for(lock, timeout, [this] { return !tasks_.empty() || woken_; });
    // Cleared even when queued tasks ended the wait, so an earlier wake does not cut the next wait
    // short.
    woken_ = false;
}

void SerialQueue::wake() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
    }
    ready_.notify_all();
}

bool SerialQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.empty();
}

std::size_t SerialQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

}  // namespace kit
