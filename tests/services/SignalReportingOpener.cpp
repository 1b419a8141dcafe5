// A stand-in xdg-open for the URL launcher's tests that reports the signals it was started with: which
// are blocked, and which are ignored, in $RECORD_DIR/signals. A compiled program, unlike a shell script,
// reports them as given: a shell may change its mask as it starts.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    const char* dir = std::getenv("RECORD_DIR");
    if (dir == nullptr) return 2;
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    std::string report = "blocked:";
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&blocked, signal) == 1) report += " " + std::to_string(signal);
    }
    report += "\nignored:";
    for (int signal : {SIGHUP, SIGINT, SIGPIPE, SIGTERM}) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            report += " " + std::to_string(signal);
    }
    report += "\n";
    const std::string path = std::string(dir) + "/signals";
    FILE* out = std::fopen((path + ".part").c_str(), "w");
    if (out == nullptr) return 2;
    std::fputs(report.c_str(), out);
    std::fclose(out);
    return std::rename((path + ".part").c_str(), path.c_str()) == 0 ? 0 : 2;
}
