#pragma once
// Starting programs from tests: once to completion with their output, or in the background.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace installtest {

/// Environment changes of a child: a name with a value is set, a name with an empty value is removed.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
    /// The exit status, or -1 when the program was killed by a signal or did not end in time.
    int exitCode = -1;
    std::string out;
    std::string err;
};

/// Runs argv (argv[0] a path) in directory cwd with the environment changes; kills it after a generous
/// minute so that a hang fails the test instead of stalling it.
Outcome run(const std::vector<std::string>& argv, const Environment& env = {},
            const std::filesystem::path& cwd = {});

/// A program running in the background, stopped (TERM, then KILL) when destroyed.
class Background {
public:
    /// Starts argv; with keepFd >= 0 that descriptor stays open in the child and its standard output
    /// stays the test's.
    Background(const std::vector<std::string>& argv, const Environment& env,
               const std::filesystem::path& cwd = {}, int keepFd = -1);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;
    bool running();

private:
    pid_t pid_ = -1;
};

}  // namespace installtest
