#include "kit/port/X11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <vector>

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

// Looks at the queued events without taking any: notes whether the window's destruction is among them.
Bool noteDestruction(::Display* /*display*/, XEvent* event, XPointer found) {
    auto* window = reinterpret_cast<::Window*>(found);
    if (event->type == DestroyNotify && event->xdestroywindow.window == *window) *window = 0;
    return False;
}

}  // namespace

bool X11Window::destroyedByAnotherProgram(SDL_Window* window, const void* message) {
    SDL_SysWMinfo info;
    const auto* wm = static_cast<const SDL_SysWMmsg*>(message);
    if (wm == nullptr || wm->subsystem != SDL_SYSWM_X11 || !x11Info(window, info)) return false;
    const XEvent& event = wm->msg.x11.event;
    const ::Window own = info.info.x11.window;
    if (event.type == DestroyNotify) return event.xdestroywindow.window == own;
    if (event.type != UnmapNotify || event.xunmap.window != own) return false;
    // The server makes both notices at once: after a round trip the destruction is queued if it came.
    XSync(info.info.x11.display, False);
    ::Window watched = own;
    XEvent ignored;
    XCheckIfEvent(info.info.x11.display, &ignored, noteDestruction, reinterpret_cast<XPointer>(&watched));
    return watched == 0;
}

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

namespace {

// What a look along the queue found: Ctrl-only key presses in the window, and whether the window manager
// asked to close it. The predicate runs with the display locked, so the keys are read once it is done.
struct QueuedQuit {
    ::Window window = 0;
    Atom protocols = 0;
    Atom deleteWindow = 0;
    std::vector<XKeyEvent> ctrlKeys;
    bool closeAsked = false;
};

Bool noteQuit(::Display* /*display*/, XEvent* event, XPointer found) {
    auto* quit = reinterpret_cast<QueuedQuit*>(found);
    if (event->type == KeyPress && event->xkey.window == quit->window &&
        (event->xkey.state & (ControlMask | ShiftMask | Mod1Mask)) == ControlMask)
        quit->ctrlKeys.push_back(event->xkey);
    if (event->type == ClientMessage && event->xclient.window == quit->window && quit->protocols != 0 &&
        event->xclient.message_type == quit->protocols && event->xclient.format == 32 &&
        static_cast<Atom>(event->xclient.data.l[0]) == quit->deleteWindow)
        quit->closeAsked = true;
    return False;
}

}  // namespace

bool X11Window::quitQueued(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return false;
    ::Display* display = info.info.x11.display;
    QueuedQuit quit;
    quit.window = info.info.x11.window;
    quit.protocols = XInternAtom(display, "WM_PROTOCOLS", True);
    quit.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", True);
    // Reads what the server has sent so far, then looks along the queue without taking anything.
    XEventsQueued(display, QueuedAfterReading);
    XEvent ignored;
    XCheckIfEvent(display, &ignored, noteQuit, reinterpret_cast<XPointer>(&quit));
    if (quit.closeAsked) return true;
    for (XKeyEvent& key : quit.ctrlKeys) {
        const KeySym symbol = XLookupKeysym(&key, 0);
        if (symbol == XK_q || symbol == XK_w) return true;
    }
    return false;
}

}  // namespace kit
