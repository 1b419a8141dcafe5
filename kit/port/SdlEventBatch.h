#pragma once
#include <SDL_events.h>

#include <vector>

namespace kit {

/// The events SDL has queued for the window, taken together at the start of a pass of the main loop and
/// reduced to what the pass acts on, so that a pass lays out and paints for the latest size only and a
/// quit is never held behind the window events queued before it: a quit (the window closed, Ctrl+Q or
/// Ctrl+W) is told before anything else, of the size changes only the last stays (where it came), and
/// exposures become one present after the pass. Every other event stays, in order.
class SdlEventBatch {
public:
    /// Pumps the display once and takes every event SDL has queued, after those already taken from its
    /// queue (by a wait for events). Main thread, SDL started.
    static SdlEventBatch takeQueued(std::vector<SDL_Event> taken = {});

    explicit SdlEventBatch(std::vector<SDL_Event> events);

    /// Whether the batch ends the program as closing the window does.
    bool quits() const { return quits_; }
    /// Whether part of the window was exposed, so that it must be shown again.
    bool exposed() const { return exposed_; }
    /// The events left to act on, in the order they came.
    const std::vector<SDL_Event>& events() const { return events_; }

    /// Whether a key press is Ctrl+Q or Ctrl+W, which end the program (its window being its only one).
    static bool isQuitKey(const SDL_KeyboardEvent& key);

private:
    std::vector<SDL_Event> events_;
    bool quits_ = false;
    bool exposed_ = false;
};

}  // namespace kit
