#include "kit/port/SdlEventBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kit::SdlEventBatch;

namespace {

SDL_Event windowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

SDL_Event sized(int width, int height) {
    return windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, width, height);
}

SDL_Event exposed() {
    return windowEvent(SDL_WINDOWEVENT_EXPOSED);
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event press(int x) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    return event;
}

// The batch's events, one word each.
std::vector<std::string> described(const SdlEventBatch& batch) {
    std::vector<std::string> words;
    for (const SDL_Event& event : batch.events()) {
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            words.push_back("press " + std::to_string(event.button.x));
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            words.push_back(std::to_string(event.window.data1) + "x" + std::to_string(event.window.data2));
        } else if (event.type == SDL_WINDOWEVENT) {
            words.push_back("window " + std::to_string(event.window.event));
        } else {
            words.push_back("type " + std::to_string(event.type));
        }
    }
    return words;
}

}  // namespace

// A storm of resizes, each with its exposure, is one size change (the last, where it came) and one
// present; the input between keeps its order, and other window events stay.
TEST(SdlEventBatch, OnlyTheLastSizeStaysAndExposuresBecomeOnePresent) {
    std::vector<SDL_Event> events;
    for (int i = 1; i <= 2000; ++i) {
        events.push_back(sized(400 + i, 720));
        events.push_back(exposed());
        if (i == 700) events.push_back(press(1));
        if (i == 1500) events.push_back(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    }
    events.push_back(press(2));
    const SdlEventBatch batch(events);
    EXPECT_FALSE(batch.quits());
    EXPECT_TRUE(batch.exposed());
    EXPECT_EQ(described(batch),
              (std::vector<std::string>{"press 1", "window " + std::to_string(SDL_WINDOWEVENT_MINIMIZED),
                                        "2400x720", "press 2"}));

    const SdlEventBatch quiet({press(3)});
    EXPECT_FALSE(quiet.exposed());
    EXPECT_EQ(described(quiet), std::vector<std::string>{"press 3"});
}

// A quit is told whatever is queued before it: the window closed, SDL's quit, and Ctrl+Q or Ctrl+W going
// down (with a lock key on or not), at the end of a queue of thousands of window events. Other keys, other
// modifiers and the quit keys' release are not a quit.
TEST(SdlEventBatch, AQuitIsToldWhateverIsQueuedBeforeIt) {
    struct Case {
        const char* name;
        SDL_Event last;
        bool quits;
    };
    SDL_Event sdlQuit{};
    sdlQuit.type = SDL_QUIT;
    const Case cases[] = {
        {"the window closed", windowEvent(SDL_WINDOWEVENT_CLOSE), true},
        {"SDL's quit", sdlQuit, true},
        {"Ctrl+Q", key(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL), true},
        {"Ctrl+W with Num Lock", key(SDL_KEYDOWN, SDLK_w, KMOD_RCTRL | KMOD_NUM), true},
        {"Ctrl+Q released", key(SDL_KEYUP, SDLK_q, KMOD_LCTRL), false},
        {"Ctrl+Shift+Q", key(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL | KMOD_LSHIFT), false},
        {"Q", key(SDL_KEYDOWN, SDLK_q, KMOD_NONE), false},
        {"Ctrl+E", key(SDL_KEYDOWN, SDLK_e, KMOD_LCTRL), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SDL_Event> events;
        for (int i = 0; i < 5000; ++i) {
            events.push_back(sized(100 + i, 100 + i));
            events.push_back(exposed());
        }
        events.push_back(c.last);
        EXPECT_EQ(SdlEventBatch(events).quits(), c.quits);
    }
    EXPECT_FALSE(SdlEventBatch({}).quits());
}
