/*
 * Runs a body in a forked child and gathers what it writes, then tells whether and how it ended
 * within a bound. The child's standard error and say() share one pipe, so the parent reads both in
 * order. The parent reads until end of file or the deadline, then hands what time remains to
 * endsWithin.
 */
#include "tests/support/EndInChild.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/Process.h"

namespace testsupport {

namespace {

// In the child: where it says things; the write end of the pipe its parent reads.
int sayings = -1;

}  // namespace

void say(const char* text) {
    [[maybe_unused]] const auto written = ::write(sayings, text, std::strlen(text));
}

Ending endInChild(const std::function<void()>& body, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Ending ending;
    int pipeEnds[2];
    // Failing to make the pipe or to fork answers ended false and an empty said.
    if (::pipe(pipeEnds) != 0) return ending;
    const pid_t child = ::fork();
    if (child < 0) return ending;
    if (child == 0) {
        ::close(pipeEnds[0]);
        sayings = pipeEnds[1];
        ::dup2(sayings, STDERR_FILENO);
        // The handler runs only if body calls exit; the _exit below skips it, so "exit handler;"
        // shows the body went through exit.
        std::atexit([] { say("exit handler;"); });
        body();
        ::_exit(99);
    }
    ::close(pipeEnds[1]);
    char buffer[256];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        ending.said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Clamped at zero, so a spent deadline still checks once and then kills.
    ending.ended = endsWithin(child, std::max(left, std::chrono::milliseconds(0)), ending.status);
    return ending;
}

}  // namespace testsupport
