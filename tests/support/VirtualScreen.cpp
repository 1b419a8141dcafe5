#include "tests/support/VirtualScreen.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace testsupport {

namespace {

// Reads the display number the server writes once it listens; empty when it ends or stays silent.
std::string readDisplayNumber(int fd, std::chrono::milliseconds limit) {
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
        char c;
        if (read(fd, &c, 1) != 1) return {};
        if (c == '\n') return number;
        number += c;
    }
}

// Connects to the display's local socket (the abstract one first, as the X libraries do) and offers the
// connection set-up of an unauthenticated client; answers whether the server accepted it.
bool serverAccepts(const std::string& number) {
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (bool abstract : {true, false}) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        bool accepted = false;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            // Little-endian byte order, protocol 11.0, no authorisation name or data.
            const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            unsigned char answer = 0;
            pollfd p{fd, POLLIN, 0};
            accepted = send(fd, setup, sizeof setup, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof setup) &&
                       poll(&p, 1, 5000) == 1 && read(fd, &answer, 1) == 1 && answer == 1;
        }
        close(fd);
        if (accepted) return true;
    }
    return false;
}

}  // namespace

std::string VirtualScreen::missingTool() {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/import", "/usr/bin/xprop"}) {
        if (access(tool, X_OK) != 0) return tool;
    }
    return {};
}

VirtualScreen::~VirtualScreen() = default;

testing::AssertionResult VirtualScreen::start(const ScreenSettings& settings) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return testing::AssertionFailure() << "pipe: " << std::strerror(errno);
    // -displayfd lets the server take the first number whose sockets it can bind, so tests running side
    // by side never race for a number. -noreset keeps the server as it is when its last client leaves:
    // otherwise every program that connects and disconnects (a probe before the real connection, a tool)
    // makes it reset, and a connection arriving during the reset is accepted and then dropped, which
    // the next client reads as "no display".
    std::vector<std::string> argv{"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                  "-screen",       "0",          settings.geometry,
                                  "-nolisten",     "tcp",        "-noreset"};
    if (settings.dpi > 0) {
        argv.push_back("-dpi");
        argv.push_back(std::to_string(settings.dpi));
    }
    server_ = std::make_unique<Process>(argv, Environment{}, std::filesystem::path{}, fds[1]);
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0], 30s);
    close(fds[0]);
    if (number.empty())
        return testing::AssertionFailure() << "Xvfb did not start (it " << server_->ending() << ")";
    // The number arrives once the server listens; a completed handshake proves that the server on that
    // number is this one and answers, whatever else runs on the machine.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!serverAccepts(number)) {
        if (!server_->running() || std::chrono::steady_clock::now() >= deadline)
            return testing::AssertionFailure() << "Xvfb on :" << number << " does not accept connections (it "
                                               << server_->ending() << ")";
        std::this_thread::sleep_for(20ms);
    }
    display_ = ":" + number;
    if (!settings.resources.empty())
        output({"/usr/bin/xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                settings.resources});
    return testing::AssertionSuccess();
}

std::string VirtualScreen::output(const std::vector<std::string>& argv) const {
    return run(argv, {{"DISPLAY", display_}}).out;
}

std::string VirtualScreen::findWindow(const std::string& namePattern, Process& app,
                                      std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (app.running() && std::chrono::steady_clock::now() < deadline) {
        std::string window;
        std::istringstream(output({"/usr/bin/xdotool", "search", "--name", namePattern})) >> window;
        if (!window.empty()) return window;
        std::this_thread::sleep_for(50ms);
    }
    return {};
}

bool VirtualScreen::screenshot(const std::string& window, const std::filesystem::path& png) const {
    return run({"/usr/bin/import", "-window", window, "PNG24:" + png.string()}, {{"DISPLAY", display_}})
               .exitCode == 0;
}

}  // namespace testsupport
