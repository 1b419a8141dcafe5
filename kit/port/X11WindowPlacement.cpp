/*
 * Removes the position flags from the window's normal size hints so the window manager places it,
 * and writes every other hint back as it was read.
 */
#include "kit/port/X11WindowPlacement.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace kit {

void X11WindowPlacement::leaveToWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) return;
    long supplied = 0;
    // A window whose hints cannot be read is left untouched.
    if (XGetWMNormalHints(info.info.x11.display, info.info.x11.window, hints, &supplied) != 0) {
        hints->flags &= ~(USPosition | PPosition);
        XSetWMNormalHints(info.info.x11.display, info.info.x11.window, hints);
    }
    XFree(hints);
}

}  // namespace kit
