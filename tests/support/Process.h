#pragma once
// Programs started from tests by argument vector, never through a shell: once to their end with their
// output, or in the background.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

/// Environment changes of a child: a name with a value is set, a name with an empty value is removed.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
    /// The exit status, or -1 when the program was killed by a signal or did not end in time.
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs argv (argv[0] a path) in directory cwd (the test's own when empty) with the environment changes
/// and nothing on its standard input; kills it after limit, so that a hang fails the test instead of
/// stalling it.
Outcome run(const std::vector<std::string>& argv, const Environment& env = {},
            const std::filesystem::path& cwd = {}, std::chrono::seconds limit = std::chrono::seconds(60));

/// Waits up to limit for a child of the test (a fork, say) to end and answers true with its wait status;
/// a child still running then is killed, so that a hang fails the test instead of stalling it.
bool endsWithin(pid_t child, std::chrono::milliseconds limit, int& status);

/// A program running in the background with nothing on its standard input and output (its errors go to
/// the test's), stopped (TERM, then KILL) when destroyed.
class Process {
public:
    /// Starts argv; keepFd, when not -1, is a descriptor the program keeps open across its exec even if
    /// it was opened close-on-exec.
    Process(const std::vector<std::string>& argv, const Environment& env = {},
            const std::filesystem::path& cwd = {}, int keepFd = -1);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    /// How the program ended, for messages: "still running", "exited with status N" or "killed by ...".
    std::string ending() const;
    /// Waits up to timeout for the program to end; answers its exit status, or -1 when it still runs or
    /// a signal ended it.
    int wait(std::chrono::milliseconds timeout);
    /// TERM, up to two seconds to end, then KILL.
    void stop();

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

}  // namespace testsupport
