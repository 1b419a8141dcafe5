#include "tests/support/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/TestSupport.h"

using namespace std::chrono_literals;

namespace testsupport {

namespace {

// An argument vector and an environment prepared before fork, so that the child, which may be the copy of
// a process with other threads (the headless twin's event loop), allocates nothing before exec.
class Command {
public:
    Command(const std::vector<std::string>& argv, const Environment& changes) : args_(argv) {
        for (char** e = environ; *e != nullptr; ++e) environment_.emplace_back(*e);
        // In order, so that a later change of a name wins over an earlier one.
        for (const auto& change : changes) {
            const std::string prefix = change.first + "=";
            std::erase_if(environment_,
                          [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
            if (!change.second.empty()) environment_.push_back(prefix + change.second);
        }
        for (auto& a : args_) argp_.push_back(a.data());
        argp_.push_back(nullptr);
        for (auto& e : environment_) envp_.push_back(e.data());
        envp_.push_back(nullptr);
    }

    // In the child after fork: changes to cwd (when given), then replaces the process with the program.
    [[noreturn]] void execute(const std::filesystem::path& cwd) const {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        execve(argp_[0], argp_.data(), envp_.data());
        _exit(127);
    }

private:
    std::vector<std::string> args_;
    std::vector<std::string> environment_;
    std::vector<char*> argp_;
    std::vector<char*> envp_;
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits up to limit for pid; answers whether it ended, with its status.
bool waitFor(pid_t pid, std::chrono::milliseconds limit, int& status) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
}

}  // namespace

bool endsWithin(pid_t child, std::chrono::milliseconds limit, int& status) {
    if (waitFor(child, limit, status)) return true;
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return false;
}

Outcome run(const std::vector<std::string>& argv, const Environment& env, const std::filesystem::path& cwd,
            std::chrono::seconds limit) {
    // Files rather than pipes: a program that writes much on both streams cannot block on a full pipe.
    TempDir dir;
    const auto outPath = dir.path() / "out";
    const auto errPath = dir.path() / "err";
    const Command command(argv, env);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        command.execute(cwd);
    }
    Outcome outcome;
    if (pid < 0) {
        outcome.err = std::string("fork: ") + std::strerror(errno);
        return outcome;
    }
    int status = 0;
    if (!waitFor(pid, limit, status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    }
    outcome.out = slurp(outPath);
    outcome.err = slurp(errPath);
    return outcome;
}

Process::Process(const std::vector<std::string>& argv, const Environment& env,
                 const std::filesystem::path& cwd, int keepFd) {
    const Command command(argv, env);
    pid_ = fork();
    if (pid_ == 0) {
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
        command.execute(cwd);
    }
}

Process::~Process() {
    stop();
}

bool Process::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        status_ = status;
        return false;
    }
    return true;
}

std::string Process::ending() const {
    if (pid_ > 0) return "still running";
    if (WIFSIGNALED(status_)) return std::string("killed by ") + strsignal(WTERMSIG(status_));
    return "exited with status " + std::to_string(WEXITSTATUS(status_));
}

int Process::wait(std::chrono::milliseconds timeout) {
    if (pid_ > 0) {
        int status = 0;
        if (!waitFor(pid_, timeout, status)) return -1;
        pid_ = -1;
        status_ = status;
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void Process::stop() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    if (wait(2s) == -1 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
    }
}

}  // namespace testsupport
