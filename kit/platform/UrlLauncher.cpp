#include "kit/platform/UrlLauncher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>
#include <thread>

extern char** environ;

namespace kit {

bool UrlLauncher::isAllowed(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    bool scheme = head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
    return scheme && std::all_of(url.begin(), url.end(), [](char c) {
               auto byte = static_cast<unsigned char>(c);
               return byte > 0x20 && byte < 0x7f;
           });
}

bool UrlLauncher::open(const std::string& url) {
    if (!isAllowed(url)) {
        std::cerr << "bandora-free: refusing to open a URL that is not a plain http or https address\n";
        return false;
    }
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The browser must not inherit the application's sockets, window connection or files.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // Nor the signals a port blocks to take them on a thread of its own: the browser is ended as usual.
    // SIGPIPE, which a port ignores so that a write to a lost display connection fails instead of
    // ending the process, is the browser's as usual too. A termination signal the program was started
    // with ignored (SIGHUP under nohup) stays ignored, as a shell passes it on.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t toDefault;
    sigemptyset(&toDefault);
    sigaddset(&toDefault, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &toDefault);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::cerr << "bandora-free: cannot start xdg-open: " << std::strerror(error) << '\n';
        return false;
    }
    // The browser helper may run for a while; wait for it here rather than on the caller's thread.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // The browser is on its way regardless; only its exit status goes unreaped.
    }
    return true;
}

}  // namespace kit
