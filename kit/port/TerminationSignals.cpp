#include "kit/port/TerminationSignals.h"

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "kit/platform/Shutdown.h"

namespace kit {

namespace {

// The signals watched: the three, less those the process was started with ignored. Decided once, at
// the first look, before the process itself could have changed a disposition.
const sigset_t& watched() {
    static const sigset_t signals = [] {
        sigset_t set;
        sigemptyset(&set);
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
                current.sa_handler == SIG_IGN)
                continue;
            sigaddset(&set, signal);
        }
        return set;
    }();
    return signals;
}

}  // namespace

void TerminationSignals::blockEarly() {
    pthread_sigmask(SIG_BLOCK, &watched(), nullptr);
}

void TerminationSignals::unblock() {
    pthread_sigmask(SIG_UNBLOCK, &watched(), nullptr);
}

void TerminationSignals::watch(std::function<void(int status)> handOver) {
    blockEarly();
    // All three ignored: nothing to wait for.
    if (sigisemptyset(&watched()) != 0) return;
    // Lives as long as the process; nothing it reaches is ever destroyed before the process ends.
    std::thread([handOver = std::move(handOver)] {
        pthread_setname_np(pthread_self(), "Signals");
        for (;;) {
            int signal = 0;
            if (sigwait(&watched(), &signal) != 0) continue;
            const int status = exitStatus(signal);
            handOver(status);
            std::this_thread::sleep_for(HANDOVER);
            Shutdown::end(status);
        }
    }).detach();
}

}  // namespace kit
