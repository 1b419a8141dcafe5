#include "kit/port/MainThreadQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace kit {

MainThreadQueue::MainThreadQueue() {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
}

MainThreadQueue::~MainThreadQueue() {
    ::close(wakeFd_);
}

void MainThreadQueue::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void MainThreadQueue::requestQuit(int status) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (quitStatus_ < 0) quitStatus_ = status;
    }
    wake();
}

std::string MainThreadQueue::call(std::function<std::string()> work, std::chrono::milliseconds wait) {
    auto task = std::make_shared<Task>(std::move(work));
    auto result = task->get_future();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return {};
        tasks_.push_back(task);
    }
    task.reset();
    wake();
    if (result.wait_for(wait) != std::future_status::ready) return {};
    try {
        return result.get();
    } catch (const std::future_error&) {
        // Dropped unrun: the queue closed.
        return {};
    }
}

void MainThreadQueue::close() {
    std::deque<std::shared_ptr<Task>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(tasks_);
    }
    // Destroyed unrun, each call's caller stops waiting now.
}

bool MainThreadQueue::serve(const std::function<void(int status)>& quit) {
    // Read before the work is looked at: work left after this read wakes the next wait again.
    std::uint64_t count = 0;
    if (::read(wakeFd_, &count, sizeof count) != static_cast<ssize_t>(sizeof count)) return false;
    int status = -1;
    std::deque<std::shared_ptr<Task>> tasks;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        status = std::exchange(quitStatus_, -1);
        // Before an end the calls stay queued, for the end's close to release their callers.
        if (status < 0) tasks.swap(tasks_);
    }
    if (status >= 0) {
        quit(status);
        wake();
        return true;
    }
    for (auto& task : tasks) (*task)();
    return true;
}

bool MainThreadQueue::wait(int fd, int timeoutMillis) const {
    pollfd watched[2] = {{wakeFd_, POLLIN, 0}, {fd, POLLIN, 0}};
    return ::poll(watched, 2, timeoutMillis) > 0;
}

}  // namespace kit
