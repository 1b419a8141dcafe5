#pragma once
#include <functional>

namespace kit {

/// SIGTERM, SIGINT and SIGHUP taken out of the usual asynchronous delivery and handed to one thread of
/// their own, so that a signal is heard at every moment, whatever the other threads are blocked in.
class TerminationSignals {
public:
    /// Blocks the three signals in the calling thread, and so in every thread it starts from now on, and
    /// starts the thread that waits for them; heard runs on it with the signal's number, once per signal
    /// received. Call once, on the main thread, before any other thread of the process is started.
    /// Programs the process starts get the signals as usual (see UrlLauncher).
    static void watch(std::function<void(int signal)> heard);
};

}  // namespace kit
