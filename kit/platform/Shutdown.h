#pragma once
#include <chrono>
#include <functional>

namespace kit {

/// The one way the program ends, whatever ends it (its window closed, a quit key, a termination signal,
/// a lost display, a port without a screen stopping): in order,
///   1. the lifecycle's applicationWillTerminate, on the calling thread;
///   2. a wait of at most EDT_WAIT for the EDT to finish what that queued (it is not joined: a task that
///      does not return must not hold the end);
///   3. the port's own last step (the desktop window closes), when the caller gives one;
///   4. every enlisted participant closed, newest first, each within its own bound (the network queue
///      and the preferences worker: what is written to disk stays whole);
///   5. output flushed, and the process ends with the status, running no exit handler and no static
///      destructor, so no thread still running meets a destroyed object.
/// Should all of it take longer than LIMIT (a display server that stops answering in step 3, say), the
/// process ends all the same, with the same status and one line saying so.
///
/// A second cause that comes while the process ends does not change how it ends: the first cause's
/// status stands. One that comes on another thread waits for the end under way; one that comes on the
/// thread carrying out the end, from within a step (the display lost while the window closes in step 3),
/// takes that step for over and carries on with the steps after it, so that the end never waits for
/// itself.
class Shutdown {
public:
    /// A part of the kit with a thread of its own that must be stopped before the process ends.
    class Participant {
    public:
        virtual ~Participant() = default;
        /// Closes for good: drops work not started and waits for the work under way at most the
        /// participant's own bound. Called at most once per process end, from any thread but its own.
        virtual void closeForExit() = 0;
    };

    static constexpr std::chrono::milliseconds EDT_WAIT{500};
    static constexpr std::chrono::seconds LIMIT{5};

    /// Registers a participant for the life of the process (it must never be destroyed). A process that
    /// ends without end(), by returning from main or std::exit (a tool or test that uses the services
    /// without a port), closes the participants from an exit handler registered at the first call.
    static void enlist(Participant& participant);

    /// Closes every enlisted participant, newest first; each is closed at most once, so a second call
    /// closes only those the first has not come to.
    static void closeParticipants();

    /// Ends the process with status through the steps above; portEnd is step 3. Callable from any thread,
    /// also from within a step of an end under way (see above).
    [[noreturn]] static void end(int status, const std::function<void()>& portEnd = {});

    /// Whether end() has been called.
    static bool isEnding();
};

}  // namespace kit
