#pragma once

namespace kit {

/// What the process does with errors on its X connection, in place of Xlib's default of ending it on
/// the spot: a failed request is reported in one line and the program goes on (the next frame asks
/// again), unless the window is gone (destroyed by another program, or closing as the program ends),
/// when such failures are expected and said nothing of; a lost connection, also one the server closed
/// (the client killed) and met on a write, is reported in one line and ends the program through
/// Shutdown with a failure status.
class X11ErrorHandlers {
public:
    /// Installs both handlers for every X connection of the process, and has SIGPIPE ignored. Called on the
    /// main thread before SDL starts (SDL keeps what it finds and puts it back when it quits) and again once
    /// SDL has opened the display, so that they replace SDL's own while the window lives.
    static void install();
};

}  // namespace kit
