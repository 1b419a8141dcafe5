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

// The steps of an end, in their order (see the header).
enum Step { kTell, kEdt, kPort, kParticipants, kExit };

struct Registry {
    std::mutex mutex;
    std::vector<Shutdown::Participant*> participants;
    // How many of the participants, newest first, have been taken to be closed.
    std::size_t taken = 0;
    bool exitHandler = false;
    std::atomic<bool> ending{false};
    // Written once by the thread that carries out the end, before any of its steps; read by a later
    // caller on that same thread, or compared against by callers on other threads.
    std::atomic<std::thread::id> ender{};
    int status = 0;
    std::atomic<int> step{kTell};
    const std::function<void()>* portEnd = nullptr;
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
        std::fprintf(stderr, "bandora-free: %s raised: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "bandora-free: %s raised\n", what);
    }
}

// The next participant to close, newest first, or none once each has been taken.
Shutdown::Participant* takeParticipant() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.taken == r.participants.size()) return nullptr;
    ++r.taken;
    return r.participants[r.participants.size() - r.taken];
}

// Carries out the end's steps from first on, on the thread that ends the process.
[[noreturn]] void endFrom(int first) {
    Registry& r = registry();
    for (int step = first; step < kExit; ++step) {
        r.step = step;
        switch (step) {
            case kTell: {
                Display& display = Display::getInstance();
                if (auto lifecycle = display.getLifecycle())
                    guarded("applicationWillTerminate", [&] { lifecycle->applicationWillTerminate(); });
                break;
            }
            case kEdt: {
                auto dispatch = Display::getInstance().getEventDispatch();
                if (dispatch && !dispatch->isEdtThread()) dispatch->waitForIdle(Shutdown::EDT_WAIT);
                break;
            }
            case kPort:
                if (r.portEnd != nullptr && *r.portEnd) guarded("the port's end", *r.portEnd);
                break;
            default:
                Shutdown::closeParticipants();
                break;
        }
    }
    r.step = kExit;
    std::fflush(nullptr);
    std::quick_exit(r.status);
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
    while (Participant* participant = takeParticipant())
        guarded("closing a service", [&] { participant->closeForExit(); });
}

bool Shutdown::isEnding() {
    return registry().ending.load();
}

void Shutdown::end(int status, const std::function<void()>& portEnd) {
    Registry& r = registry();
    if (r.ending.exchange(true)) {
        // Another thread ends the process, within LIMIT.
        if (r.ender.load() != std::this_thread::get_id()) {
            for (;;) ::pause();
        }
        // A second cause met on the thread that carries out the end, from within one of its steps (the
        // display lost while the window closes): that step is over, the end goes on with the ones after
        // it and the first cause's status. Waiting here would wait for itself. A participant that was
        // closing is over too; the others still close.
        if (r.step.load() == kExit) std::_Exit(r.status);
        endFrom(r.step.load() == kParticipants ? kParticipants : r.step.load() + 1);
    }
    r.status = status;
    r.portEnd = &portEnd;
    r.ender = std::this_thread::get_id();
    try {
        std::thread([status] {
            std::this_thread::sleep_for(LIMIT);
            std::fprintf(stderr, "bandora-free: the program did not end within %lld s; ending it now\n",
                         static_cast<long long>(LIMIT.count()));
            std::fflush(nullptr);
            std::_Exit(status);
        }).detach();
    } catch (const std::exception&) {
        // No thread to spare: the steps below are bounded one by one all the same.
    }
    endFrom(kTell);
}

}  // namespace kit
