#pragma once

struct SDL_Window;

namespace kit {

/// What the desktop port asks of an SDL window's X11 side directly, apart from the rest of the port
/// (Xlib's names would clash with the kit's). Every operation answers false, or -1, for a window that
/// is not on X11, and does nothing then.
class X11Window {
public:
    /// The descriptor of the X connection SDL reads the window's events from.
    static int connectionFd(SDL_Window* window);
    /// Asks for the window to be shown without waiting for the window manager to show it (SDL's own
    /// show waits for that without end): a window manager that keeps it iconic, or takes its time, holds
    /// nothing up. SDL learns that it is shown from the map notice as it comes.
    static bool map(SDL_Window* window);
    /// Gives the shown window the keyboard when no window manager runs to do it.
    static bool focusWithoutWindowManager(SDL_Window* window);
    /// Whether the window-system message (SDL_SysWMmsg) tells that another program destroyed the window:
    /// its unmapping with the destruction already queued behind, or the destruction itself. Seen as the
    /// message arrives, before SDL reacts with requests to a window that no longer exists.
    static bool destroyedByAnotherProgram(SDL_Window* window, const void* message);
    /// Whether the events queued on the window's X connection, read now, hold a quit: Ctrl+Q or Ctrl+W
    /// pressed in the window, or the window manager asking to close it. SDL reads the queue one event at a
    /// time, with round trips of its own for every size change, so a quit behind a storm of resizes is
    /// found here first. Takes no event from the queue.
    static bool quitQueued(SDL_Window* window);
};

}  // namespace kit
