#pragma once
#include <chrono>
#include <functional>

namespace kit {

/// SIGTERM, SIGINT and SIGHUP taken out of the usual asynchronous delivery and handed to one thread of
/// their own, so that a signal is heard at every moment, whatever the other threads are blocked in. A
/// signal the process was started with ignored (SIGHUP under nohup, SIGINT in a shell's background job)
/// is left alone and stays ignored, as the one who started it meant; so it does in the programs the
/// process starts, which inherit that disposition.
class TerminationSignals {
public:
    /// How long the program is given to end its own way once a signal is heard.
    static constexpr std::chrono::seconds HANDOVER{1};

    /// The status the program ends with after a signal: 128 plus its number, as a shell reports a
    /// program a signal ended.
    static constexpr int exitStatus(int signal) { return 128 + signal; }

    /// Blocks the signals that are not ignored in the calling thread, and so in every thread it starts
    /// from now on: one that comes before the watching thread starts waits for it, instead of ending
    /// the process by its default action. The first thing main does, before any other thread exists.
    static void blockEarly();

    /// Undoes blockEarly in the calling thread, for a run that opens no window after all (it answers
    /// its command line): a signal waiting or still to come acts by its default action again, so that
    /// Ctrl+C ends an answer whose writing blocks. Only before watch.
    static void unblock();

    /// Blocks the signals as blockEarly does (when it has not been called) and starts the thread that
    /// waits for them. For each one heard, handOver runs on that thread with the status to end with, to
    /// have the program end its usual way; should the process still run HANDOVER later (its main thread
    /// held elsewhere), Shutdown ends it with that status. Call once, before any thread other than the
    /// main one is started unless blockEarly came first. Programs the process starts get the signals as
    /// usual (see UrlLauncher).
    static void watch(std::function<void(int status)> handOver);
};

}  // namespace kit
