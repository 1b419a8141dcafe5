#pragma once
#include <chrono>

namespace kit {

/// The event loop on the EDT as this layer sees it. The UI layer implements it and a port installs
/// it with Display::setEventDispatch; this layer only starts, stops and asks it about threads.
class EventDispatch {
public:
    virtual ~EventDispatch() = default;

    /// Starts the "EDT" thread; a second call does nothing.
    virtual void start() = 0;
    /// Ends the loop (a modal loop inside it returns too) and joins the thread; safe to repeat.
    virtual void stop() = 0;
    /// Whether the calling thread is the EDT.
    virtual bool isEdtThread() const = 0;
    /// Wakes the loop for work that does not come through the serial queue.
    virtual void wake() = 0;
    /// Waits until the loop has nothing left to do, at most timeout; answers whether it got there.
    virtual bool waitForIdle(std::chrono::milliseconds timeout) = 0;
};

}  // namespace kit
