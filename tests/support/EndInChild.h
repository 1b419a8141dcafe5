#pragma once
// A process end looked at from outside: a body run in a forked child that ends the process from it
// (through Shutdown, a signal, Xlib), with what the child said on the way.
#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

struct Ending {
    /// Whether the child ended within the bound (it is killed otherwise).
    bool ended = false;
    /// The wait status.
    int status = 0;
    /// What the child wrote with say() and on its standard error, in order.
    std::string said;
};

/// Runs body in a forked child, with an exit handler that says "exit handler;", and answers how the
/// child ended. A child still running after limit is killed, and what it said until then is kept, so
/// that a hang fails the test instead of stalling it; the bound is only that.
Ending endInChild(const std::function<void()>& body, std::chrono::seconds limit = std::chrono::seconds(30));

/// In the child of endInChild: adds text to what it said.
void say(const char* text);

}  // namespace testsupport
