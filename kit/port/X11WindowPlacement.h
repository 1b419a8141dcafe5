#pragma once

struct SDL_Window;

namespace kit {

/// Where a new window appears. SDL states a user-set position for every X11 window it makes (the
/// screen's centre when asked for none), which window managers obey, so that two copies started at once
/// open exactly on top of each other; the window manager should choose instead.
class X11WindowPlacement {
public:
    /// Takes back the position window states, before it is first shown. Does nothing on other drivers.
    static void leaveToWindowManager(SDL_Window* window);
};

}  // namespace kit
