#include "kit/platform/Shutdown.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/platform/Display.h"

namespace kit {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<Shutdown::Participant*> participants;
    bool exitHandler = false;
    bool closed = false;
    std::atomic<bool> ending{false};
};

Registry& registry() {
    // Never destroyed: the exit handler and a late thread may still reach it.
    static Registry* instance = new Registry();
    return *instance;
}

template <typename Call>
void guarded(const char* what, const Call& call) {
    try {
        call();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Shutdown: %s raised: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "Shutdown: %s raised\n", what);
    }
}

}  // namespace

void Shutdown::enlist(Participant& participant) {
    // Made first, so that its destructor runs after the exit handler below, which may wait for a
    // participant whose work reaches the display.
    Display::getInstance();
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.participants.push_back(&participant);
    if (!r.exitHandler) {
        r.exitHandler = true;
        std::atexit([] { closeParticipants(); });
    }
}

void Shutdown::closeParticipants() {
    std::vector<Participant*> participants;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.closed) return;
        r.closed = true;
        participants = r.participants;
    }
    for (auto it = participants.rbegin(); it != participants.rend(); ++it)
        guarded("closing a service", [&] { (*it)->closeForExit(); });
}

bool Shutdown::isEnding() {
    return registry().ending.load();
}

void Shutdown::end(int status, const std::function<void()>& portEnd) {
    if (registry().ending.exchange(true)) {
        // The first caller ends the process, within LIMIT.
        for (;;) ::pause();
    }
    try {
        std::thread([status] {
            std::this_thread::sleep_for(LIMIT);
            std::fprintf(stderr, "Shutdown: the program did not end within %lld s; ending it now\n",
                         static_cast<long long>(LIMIT.count()));
            std::fflush(nullptr);
            std::_Exit(status);
        }).detach();
    } catch (const std::exception&) {
        // No thread to spare: the steps below are bounded one by one all the same.
    }
    Display& display = Display::getInstance();
    if (auto lifecycle = display.getLifecycle())
        guarded("applicationWillTerminate", [&] { lifecycle->applicationWillTerminate(); });
    if (auto dispatch = display.getEventDispatch(); dispatch && !dispatch->isEdtThread())
        dispatch->waitForIdle(EDT_WAIT);
    if (portEnd) guarded("the port's end", portEnd);
    closeParticipants();
    std::fflush(nullptr);
    std::quick_exit(status);
}

}  // namespace kit
