/*
 * Drains SDL's event queue into one vector and reduces it in two passes. The first pass notes any
 * quit request, any exposure and the index of the last size change. The second pass copies the
 * events, dropping every exposure and every size change except that last one.
 */
#include "kit/port/SdlEventBatch.h"

#include <SDL.h>

#include "kit/port/SdlKeyMap.h"

namespace kit {

namespace {

bool isWindowEvent(const SDL_Event& event, Uint8 kind) {
    return event.type == SDL_WINDOWEVENT && event.window.event == kind;
}

}  // namespace

SdlEventBatch SdlEventBatch::takeQueued(std::vector<SDL_Event> taken) {
    SDL_PumpEvents();
    std::vector<SDL_Event> events = std::move(taken);
    // Events are taken 256 at a time; a chunk that comes back short means the queue is empty, so
    // the loop stops without another call.
    SDL_Event chunk[256];
    for (;;) {
        const int taken = SDL_PeepEvents(chunk, 256, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (taken <= 0) break;
        events.insert(events.end(), chunk, chunk + taken);
        if (taken < 256) break;
    }
    return SdlEventBatch(std::move(events));
}

SdlEventBatch::SdlEventBatch(std::vector<SDL_Event> events) {
    // The starting value, events.size(), is an index no event has, so when there is no size change
    // the second pass keeps every other event.
    std::size_t lastSize = events.size();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& event = events[i];
        if (event.type == SDL_QUIT || isWindowEvent(event, SDL_WINDOWEVENT_CLOSE) ||
            (event.type == SDL_KEYDOWN && isQuitKey(event.key)))
            quits_ = true;
        if (isWindowEvent(event, SDL_WINDOWEVENT_EXPOSED)) exposed_ = true;
        if (isWindowEvent(event, SDL_WINDOWEVENT_SIZE_CHANGED)) lastSize = i;
    }
    events_.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const SDL_Event& event = events[i];
        if (isWindowEvent(event, SDL_WINDOWEVENT_EXPOSED)) continue;
        if (isWindowEvent(event, SDL_WINDOWEVENT_SIZE_CHANGED) && i != lastSize) continue;
        events_.push_back(event);
    }
}

bool SdlEventBatch::isQuitKey(const SDL_KeyboardEvent& key) {
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+Q or Ctrl+Alt+W do not quit.
    if (SdlKeyMap::kitModifiers(key.keysym.mod) != KeyEvent::CTRL) return false;
    const Key kit = SdlKeyMap::kitKey(key.keysym.sym);
    return kit == keyOf('q') || kit == keyOf('w');
}

}  // namespace kit
