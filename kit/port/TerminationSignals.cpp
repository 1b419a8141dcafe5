#include "kit/port/TerminationSignals.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <thread>

namespace kit {

void TerminationSignals::watch(std::function<void(int signal)> heard) {
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Lives as long as the process; nothing it reaches is ever destroyed before the process ends.
    std::thread([signals, heard = std::move(heard)] {
        pthread_setname_np(pthread_self(), "Signals");
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) == 0) heard(signal);
        }
    }).detach();
}

}  // namespace kit
