#pragma once

namespace kit {

/// What the process does with errors on its X connection, in place of Xlib's default of ending it on
/// the spot: a failed request is reported in one line and the program goes on (the next frame asks
/// again); a lost connection is reported in one line and ends the program through Shutdown with a
/// failure status.
class X11ErrorHandlers {
public:
    /// Installs both handlers for every X connection of the process. Called on the main thread before
    /// SDL starts (SDL keeps what it finds and puts it back when it quits) and again once SDL has opened
    /// the display, so that they replace SDL's own while the window lives.
    static void install();
};

}  // namespace kit
