#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "kit/graphics/ScreenRect.h"
#include "kit/platform/EventDispatch.h"
#include "kit/ui/KeyStroke.h"

namespace kit {

class Form;

/// The event loop on the EDT. Each pass handles the queued input events, lays the current form out
/// when something changed, steps the running animations, hands a dirty form to the painter, and then
/// runs the tasks that Display::callSerially queued before the pass began, one at a time and in order.
/// With nothing pending it sleeps on the serial queue. A modal dialog runs passes of the same loop
/// (runUntil), taking from the same queues. An exception escaping an event or a task is printed to
/// stderr and the loop goes on.
class EventLoop : public EventDispatch, public std::enable_shared_from_this<EventLoop> {
public:
    /// A step of an animation at the kit's clock time; answers false once the animation has ended.
    using Animation = std::function<bool(std::int64_t nowMillis)>;
    /// Paints the form; damage is the part of the screen that changed since the frame painted last, or
    /// none when the whole screen must be painted.
    using Painter = std::function<void(Form&, const std::optional<ScreenRect>& damage)>;

    EventLoop();
    ~EventLoop() override;

    /// The loop installed in the Display, or null.
    static EventLoop* current();

    void start() override;
    void stop() override;
    bool isEdtThread() const override;
    void wake() override;

    /// Queues an input event (pointer, key, size change) for the EDT; safe from any thread.
    void postInput(std::function<void()> event);
    /// Runs passes of the loop on the EDT until done answers true or the loop stops.
    void runUntil(const std::function<bool()>& done);

    /// Adds an animation stepped once per pass on the EDT until it ends.
    void addAnimation(Animation animation);
    bool hasAnimations() const { return !animations_.empty(); }

    /// The keystroke the key events of this loop belong to; EDT only.
    KeyStroke& getKeyStroke() { return keyStroke_; }

    /// Marks the whole screen for painting at the end of the pass.
    void requestRepaint() {
        repaintRequested_ = true;
        wholeRepaint_ = true;
    }
    /// Marks the screen area for painting at the end of the pass: only what changed there. The screen
    /// is painted whole all the same when anything else in the pass moved or may have moved things.
    void requestRepaint(const ScreenRect& area) {
        repaintRequested_ = true;
        damage_ = damage_.united(area);
    }
    /// Installs the painter that draws a dirty form (none: repaint requests are only counted).
    void setPainter(Painter painter);
    /// Number of passes that found a repaint request; for tests.
    std::uint64_t getPaintCount() const { return paintCount_; }

    /// True while the EDT sleeps with no input event and no task waiting (also inside a modal loop).
    bool isIdle() const;
    /// Blocks until the EDT is idle; false when the timeout passed first.
    bool waitForIdle(std::chrono::milliseconds timeout) override;

private:
    void loop();
    /// One pass; answers whether anything ran.
    bool pass();
    bool takeInput(std::function<void()>& event);
    bool pending() const;
    void sleep();
    static void runGuarded(const std::function<void()>& work, const char* what);
    /// Tells the port how large a screen the form and those painted under it need, before they are
    /// painted, whenever that changed.
    void requireScreenFor(const std::shared_ptr<Form>& form);

    mutable std::mutex mutex_;
    std::condition_variable idleChanged_;
    std::deque<std::function<void()>> input_;
    bool sleeping_ = false;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::atomic<std::thread::id> edtId_{};
    std::vector<Animation> animations_;
    KeyStroke keyStroke_;
    bool repaintRequested_ = false;
    // What the pass must paint: the whole screen, or only damage_.
    bool wholeRepaint_ = false;
    ScreenRect damage_;
    // The form painted last and whether a chooser showed over it: the next frame may keep what they
    // painted only while the same form shows, with no chooser then or now.
    std::weak_ptr<Form> lastPainted_;
    bool chooserPainted_ = false;
    std::uint64_t paintCount_ = 0;
    Painter painter_;
    // The screen size last asked of the port.
    int neededWidth_ = 0;
    int neededHeight_ = 0;
};

}  // namespace kit
