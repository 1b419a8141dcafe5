#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>

namespace kit {

/// The work other threads leave for the main thread, which owns the window and its display connection:
/// calls that need that connection (the clipboard), a look at something handed over (a frame), and the
/// request to end the program. Other threads wake the main thread through a descriptor of the queue's own,
/// never through the display: a message to the window may meet a window already gone. The main thread
/// sleeps on that descriptor beside the display connection's, and serves the work when it wakes.
class MainThreadQueue {
public:
    /// Throws std::system_error when the wake-up descriptor cannot be made.
    MainThreadQueue();
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Any thread: wakes the main thread to look at what was handed over elsewhere. Wakes that come
    /// before the main thread serves are one.
    void wake();
    /// Any thread: asks the main thread to end the program with status when it next serves. The first
    /// status asked for stands.
    void requestQuit(int status);
    /// Any thread but the main one: runs work on the main thread and answers its result. Answers the
    /// empty text once the queue is closed (at once), or when the main thread has not run the work within
    /// wait (the work may still run later).
    std::string call(std::function<std::string()> work, std::chrono::milliseconds wait);
    /// Any thread: the program is ending. Calls waiting for the main thread, and every call from now on,
    /// answer the empty text at once.
    void close();

    /// Main thread: when woken since it last served, hands a requested end to quit (with its status)
    /// before anything else, then runs the calls queued meanwhile, in order; answers whether it was woken.
    /// Work left after the wake is seen wakes the next wait again.
    bool serve(const std::function<void(int status)>& quit);
    /// Main thread: sleeps until woken, until fd (ignored when negative) can be read, or for timeoutMillis
    /// at most (negative: no limit); answers whether either descriptor is ready.
    bool wait(int fd, int timeoutMillis) const;

private:
    using Task = std::packaged_task<std::string()>;

    int wakeFd_ = -1;
    std::mutex mutex_;
    // Under mutex_: the status of a requested end (negative: none), the calls not run yet, and whether
    // the queue has closed.
    int quitStatus_ = -1;
    std::deque<std::shared_ptr<Task>> tasks_;
    bool closed_ = false;
};

}  // namespace kit
