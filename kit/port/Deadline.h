#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kit {

/// A limit on a stretch of work that may block without end (a call into a library that waits on a
/// peer): made when the work starts, destroyed when it ends. Should the limit pass first, expired runs
/// on a thread of its own while the work goes on blocking; it usually ends the process.
class Deadline {
public:
    Deadline(std::chrono::milliseconds limit, std::function<void()> expired);
    /// The work has ended: expired no longer runs (or has finished running).
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};

}  // namespace kit
