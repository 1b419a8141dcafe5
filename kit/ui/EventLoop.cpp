#include "kit/ui/EventLoop.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <iostream>

#include "kit/platform/Display.h"
#include "kit/platform/Port.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/Form.h"

namespace kit {

namespace {

// With animations running the loop wakes at this rate to step them; otherwise it sleeps until
// work arrives (the long timeout only guards against a lost wake-up).
constexpr std::chrono::milliseconds kAnimationTick{10};
constexpr std::chrono::milliseconds kIdleTimeout{500};

}  // namespace

void assertEdt(const char* operation) {
    if (!Display::getInstance().isEdt()) {
        throw EdtViolation(std::string(operation) + " called off the EDT");
    }
}

EventLoop::EventLoop() = default;

EventLoop::~EventLoop() {
    stop();
}

EventLoop* EventLoop::current() {
    return dynamic_cast<EventLoop*>(Display::getInstance().getEventDispatch().get());
}

void EventLoop::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "EDT");
        edtId_ = std::this_thread::get_id();
        loop();
    });
}

void EventLoop::stop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        thread.swap(thread_);
    }
    wake();
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
    if (thread.joinable()) thread.detach();
    edtId_ = std::thread::id();
}

bool EventLoop::isEdtThread() const {
    return edtId_.load() == std::this_thread::get_id();
}

void EventLoop::wake() {
    Display::getInstance().getSerialQueue().wake();
}

void EventLoop::postInput(std::function<void()> event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        input_.push_back(std::move(event));
        sleeping_ = false;
    }
    wake();
}

void EventLoop::addAnimation(Animation animation) {
    KIT_ASSERT_EDT();
    animations_.push_back(std::move(animation));
}

void EventLoop::setPainter(Painter painter) {
    KIT_ASSERT_EDT();
    painter_ = std::move(painter);
}

void EventLoop::runGuarded(const std::function<void()>& work, const char* what) {
    try {
        work();
    } catch (const std::exception& e) {
        std::cerr << "bandora-free: uncaught exception in " << what << ": " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "bandora-free: uncaught exception in " << what << std::endl;
    }
}

bool EventLoop::takeInput(std::function<void()>& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (input_.empty()) return false;
    event = std::move(input_.front());
    input_.pop_front();
    return true;
}

bool EventLoop::pass() {
    bool worked = false;
    std::function<void()> event;
    while (!stopping_ && takeInput(event)) {
        runGuarded(event, "an event");
        worked = true;
    }
    auto& display = Display::getInstance();
    std::shared_ptr<Form> form = display.getCurrent();
    for (const auto& painted : Form::paintedForms(form)) {
        if (!painted->needsLayout()) continue;
        runGuarded([&] { painted->layoutNow(); }, "layout");
        worked = true;
    }
    if (!animations_.empty()) {
        std::int64_t now = display.currentTimeMillis();
        // Animations started by a step join the next pass.
        std::vector<Animation> running;
        running.swap(animations_);
        for (auto& animation : running) {
            bool more = false;
            runGuarded([&] { more = animation(now); }, "an animation");
            if (more) animations_.push_back(std::move(animation));
        }
        // What a step moves is not known here: the frame is painted whole.
        requestRepaint();
        worked = true;
    }
    if (repaintRequested_) {
        repaintRequested_ = false;
        ++paintCount_;
        form = display.getCurrent();
        std::optional<ScreenRect> damage;
        if (!wholeRepaint_ && form && form == lastPainted_.lock() && !chooserPainted_ && !form->getChooser())
            damage = damage_;
        wholeRepaint_ = false;
        damage_ = ScreenRect();
        if (painter_ && form) {
            // A frame that failed part way leaves the screen unknown: the next is painted whole.
            lastPainted_.reset();
            runGuarded(
                [&] {
                    requireScreenFor(form);
                    painter_(*form, damage);
                    lastPainted_ = form;
                    chooserPainted_ = form->getChooser() != nullptr;
                },
                "painting");
        }
    }
    // Only the tasks queued before this point: tasks they queue wait for the next pass, after input.
    auto& queue = display.getSerialQueue();
    for (std::size_t n = queue.size(); n > 0 && !stopping_; --n) {
        auto task = queue.take();
        if (!task) break;
        runGuarded(*task, "a serial call");
        worked = true;
    }
    return worked;
}

void EventLoop::requireScreenFor(const std::shared_ptr<Form>& form) {
    // A smaller screen would clip what the forms on it lay out; what they need follows what they show
    // now, so the screen may shrink again once they need less.
    int width = 0;
    int height = 0;
    for (const auto& painted : Form::paintedForms(form)) {
        const Dimension size = painted->getMinimumScreenSize();
        width = std::max(width, size.getWidth());
        height = std::max(height, size.getHeight());
    }
    if (width == neededWidth_ && height == neededHeight_) return;
    neededWidth_ = width;
    neededHeight_ = height;
    auto& display = Display::getInstance();
    if (display.hasPort()) display.getPort().setMinimumSize(width, height);
}

bool EventLoop::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !input_.empty();
}

void EventLoop::sleep() {
    auto& queue = Display::getInstance().getSerialQueue();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!input_.empty() || stopping_) return;
        // A task of this pass asked for a layout or a frame: the next pass does it now, not after a nap.
        if (repaintRequested_) return;
        for (const auto& form : Form::paintedForms(Display::getInstance().getCurrent())) {
            if (form->needsLayout()) return;
        }
        sleeping_ = true;
    }
    idleChanged_.notify_all();
    queue.waitForWork(animations_.empty() ? kIdleTimeout : kAnimationTick);
    std::lock_guard<std::mutex> lock(mutex_);
    sleeping_ = false;
}

void EventLoop::loop() {
    while (!stopping_) {
        pass();
        if (!pending() && Display::getInstance().getSerialQueue().empty()) sleep();
    }
}

void EventLoop::runUntil(const std::function<bool()>& done) {
    KIT_ASSERT_EDT();
    while (!stopping_ && !done()) {
        pass();
        if (done()) break;
        if (!pending() && Display::getInstance().getSerialQueue().empty()) sleep();
    }
}

bool EventLoop::isIdle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sleeping_ && input_.empty() && Display::getInstance().getSerialQueue().empty();
}

bool EventLoop::waitForIdle(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        if (sleeping_ && input_.empty() && Display::getInstance().getSerialQueue().empty()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Serial tasks queued elsewhere do not signal this variable; look again shortly.
        idleChanged_.wait_for(lock, std::chrono::milliseconds(2));
    }
}

}  // namespace kit
