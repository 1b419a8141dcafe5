#include "kit/port/X11ErrorHandlers.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "kit/platform/Shutdown.h"

namespace kit {

namespace {

// Errors come from a request that cannot be carried out (a window gone, an image too large); the
// connection itself is fine, so the program goes on instead of losing what the user has open.
int reportError(::Display* connection, XErrorEvent* error) {
    char text[256] = "";
    XGetErrorText(connection, error->error_code, text, sizeof text);
    std::fprintf(stderr, "bandora-free: the display refused a request (%s, request %d.%d); going on\n", text,
                 error->request_code, error->minor_code);
    return 0;
}

// Xlib ends the process when this returns, so it ends it itself, the way every end goes; the window
// is gone with the connection, so there is nothing to close of it.
int connectionLost(::Display* /*connection*/) {
    const char* name = std::getenv("DISPLAY");
    std::fprintf(stderr, "bandora-free: lost the connection to the display (DISPLAY=%s)\n",
                 name != nullptr ? name : "");
    Shutdown::end(EXIT_FAILURE);
}

}  // namespace

void X11ErrorHandlers::install() {
    XSetErrorHandler(reportError);
    XSetIOErrorHandler(connectionLost);
}

}  // namespace kit
