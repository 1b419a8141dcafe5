#include "kit/port/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

namespace kit {

namespace {

bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_X11;
}

// Whether a window manager that follows the desktop conventions runs on the window's screen.
bool windowManagerRuns(::Display* display, ::Window root) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == 0) return false;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &left, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace

int X11Window::connectionFd(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return -1;
    return ConnectionNumber(info.info.x11.display);
}

bool X11Window::map(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return false;
    XMapRaised(info.info.x11.display, info.info.x11.window);
    XFlush(info.info.x11.display);
    return true;
}

bool X11Window::focusWithoutWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return false;
    ::Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return false;
    if (attributes.map_state != IsViewable || windowManagerRuns(display, attributes.root)) return false;
    XSetInputFocus(display, info.info.x11.window, RevertToNone, CurrentTime);
    XFlush(display);
    return true;
}

}  // namespace kit
