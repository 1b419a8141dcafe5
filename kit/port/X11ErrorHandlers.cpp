#include "kit/port/X11ErrorHandlers.h"

#include <X11/Xlib.h>
#include <X11/Xlibint.h>
// Xlibint.h, which describes the connection's event queue, defines these as macros, which the standard
// library's headers below would meet.
#undef min
#undef max
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "kit/platform/Shutdown.h"

namespace kit {

namespace {

// Whether the server has already said that a window of the program is gone: its destruction notice
// waits in the connection's queue. The server sends that notice before the errors of any request made
// on the window after it went, and Xlib reports an error as it reads it, while the notices read before
// it still wait for SDL to take them. Only the queue as it stands is looked at: the handler may make no
// request and read nothing.
bool aWindowIsGone(::Display* connection) {
    for (const _XQEvent* queued = connection->head; queued != nullptr; queued = queued->next) {
        const XDestroyWindowEvent& destroyed = queued->event.xdestroywindow;
        if (destroyed.type == DestroyNotify && destroyed.window == destroyed.event) return true;
    }
    return false;
}

// Errors come from a request that cannot be carried out (a window gone, an image too large); the
// connection itself is fine, so the program goes on instead of losing what the user has open. Once the
// window is gone (another program destroyed it, or the program is ending and closes it), the requests
// made on it meanwhile fail as expected and the end follows: nothing to say.
int reportError(::Display* connection, XErrorEvent* error) {
    if (Shutdown::isEnding() || aWindowIsGone(connection)) return 0;
    char text[256] = "";
    XGetErrorText(connection, error->error_code, text, sizeof text);
    std::fprintf(stderr, "bandora-free: the display refused a request (%s, request %d.%d); going on\n", text,
                 error->request_code, error->minor_code);
    return 0;
}

// Xlib ends the process when this returns, so it ends it itself, the way every end goes; the window
// is gone with the connection, so there is nothing to close of it. Met while the program is already
// ending (closing the window), the end goes on from there with the status it began with.
int connectionLost(::Display* /*connection*/) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "bandora-free: lost the connection to the display (DISPLAY=%s)\n",
                 name != nullptr ? name : "");
    Shutdown::end(EXIT_FAILURE);
}

}  // namespace

void X11ErrorHandlers::install() {
    // A write to a connection the server has closed (the program's client killed, by xkill say, or the
    // server gone) raises SIGPIPE, whose default action ends the process on the spot, saying nothing and
    // closing nothing. Ignored, the write fails and Xlib reports the lost connection to the handler.
    // Programs the process starts get SIGPIPE back as usual (see UrlLauncher).
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    XSetErrorHandler(reportError);
    XSetIOErrorHandler(connectionLost);
}

}  // namespace kit
