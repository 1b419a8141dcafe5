/*
 * Runs expired on a watcher thread if the limit passes before destruction; the destructor sets
 * done_ under the mutex, wakes the watcher and joins it.
 */
#include "kit/port/Deadline.h"

namespace kit {

Deadline::Deadline(std::chrono::milliseconds limit, std::function<void()> expired) {
    watcher_ = std::thread([this, limit, expired = std::move(expired)] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (ended_.wait_for(lock, limit, [this] { return done_; })) return;
        // Released first, so a destructor that comes meanwhile still sets done_, then waits in
        // join until expired returns.
        lock.unlock();
        expired();
    });
}

Deadline::~Deadline() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    ended_.notify_all();
    watcher_.join();
}

}  // namespace kit
