#include "tests/services/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace servicetest {

namespace {

std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Reads the request head and a body of Content-Length bytes; gives up quietly on anything odd.
HttpRequest readRequest(int fd, int stopFd) {
    HttpRequest request;
    std::string data;
    std::size_t headEnd = std::string::npos;
    std::size_t bodyLength = 0;
    for (;;) {
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) break;
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, 5000) <= 0 || fds[1].revents) break;
        char buffer[4096];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            std::size_t lineEnd = data.find("\r\n");
            std::string first = data.substr(0, lineEnd);
            std::size_t s1 = first.find(' ');
            std::size_t s2 = first.find(' ', s1 + 1);
            request.method = first.substr(0, s1);
            request.target = first.substr(s1 + 1, s2 - s1 - 1);
            std::size_t pos = lineEnd + 2;
            while (pos < headEnd) {
                std::size_t end = data.find("\r\n", pos);
                std::string line = data.substr(pos, end - pos);
                std::size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string value = line.substr(colon + 1);
                    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
                    request.headers[lower(line.substr(0, colon))] = value;
                }
                pos = end + 2;
            }
            if (auto it = request.headers.find("content-length"); it != request.headers.end()) {
                bodyLength = std::stoul(it->second);
            }
        }
    }
    if (headEnd != std::string::npos) request.body = data.substr(headEnd + 4, bodyLength);
    return request;
}

}  // namespace

bool Connection::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, 1000) < 0 || fds[1].revents) return false;
        if (!(fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) continue;
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Connection::waitForEnd(std::chrono::milliseconds timeout) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    int ready = ::poll(fds, 2, static_cast<int>(timeout.count()));
    if (ready <= 0) return false;
    if (fds[1].revents) return true;
    char buffer[512];
    return ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
}

void Connection::relay(int other) {
    char buffer[16384];
    for (;;) {
        pollfd fds[3] = {{fd_, POLLIN, 0}, {other, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 3, 20000) <= 0 || fds[2].revents) return;
        for (int side = 0; side < 2; ++side) {
            if (!fds[side].revents) continue;
            ssize_t n = ::recv(fds[side].fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return;
            for (ssize_t done = 0; done < n;) {
                ssize_t sent = ::send(fds[1 - side].fd, buffer + done, n - done, MSG_NOSIGNAL);
                if (sent <= 0) return;
                done += sent;
            }
        }
    }
}

LoopbackServer::LoopbackServer(Behaviour behaviour, std::string host)
    : behaviour_(std::move(behaviour)), host_(std::move(host)) {
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("pipe");
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::inet_pton(AF_INET, host_.c_str(), &address.sin_addr) != 1 ||
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on " + host_);
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    char stop = 's';
    (void)!::write(stopPipe_[1], &stop, 1);
    acceptThread_.join();
    for (auto& worker : workers_) worker.join();
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://" + host_ + ":" + std::to_string(port_) + path;
}

int LoopbackServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

int LoopbackServer::openConnections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}

std::vector<HttpRequest> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool LoopbackServer::waitForConnections(int n) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return connections_ >= n; });
}

bool LoopbackServer::waitForRequests(std::size_t n) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return requests_.size() >= n; });
}

int LoopbackServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

int LoopbackServer::connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

int acceptNext(int listenFd, int stopFd) {
    for (;;) {
        pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (fds[1].revents) return -1;
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) return fd;
    }
}

void LoopbackServer::acceptLoop() {
    for (int fd; (fd = acceptNext(listenFd_, stopPipe_[0])) >= 0;) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++connections_;
        ++open_;
        changed_.notify_all();
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    HttpRequest request = readRequest(fd, stopPipe_[0]);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!request.method.empty()) requests_.push_back(request);
        changed_.notify_all();
    }
    Connection connection(fd, stopPipe_[0]);
    behaviour_(connection, request);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    --open_;
    changed_.notify_all();
}

LoopbackServer::Behaviour LoopbackServer::reply(int status, const std::string& reason,
                                                const std::string& body, const std::string& extraHeaders) {
    return [=](Connection& connection, const HttpRequest&) {
        connection.send("HTTP/1.1 " + std::to_string(status) + ' ' + reason +
                        "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
                        extraHeaders + "\r\n" + body);
    };
}

LoopbackServer::Behaviour LoopbackServer::raw(const std::string& bytes) {
    return [=](Connection& connection, const HttpRequest&) { connection.send(bytes); };
}

LoopbackServer::Behaviour LoopbackServer::endless() {
    return [](Connection& connection, const HttpRequest&) {
        if (!connection.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) return;
        std::string chunk(64 * 1024, 'x');
        while (connection.send(chunk)) {
        }
    };
}

LoopbackServer::Behaviour LoopbackServer::silent() {
    return [](Connection& connection, const HttpRequest&) {
        while (!connection.waitForEnd(std::chrono::milliseconds(1000))) {
        }
    };
}

LoopbackServer::Behaviour LoopbackServer::drip() {
    return [](Connection& connection, const HttpRequest&) {
        if (!connection.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n")) return;
        for (int i = 0; i < 1000; ++i) {
            if (!connection.send("z") || connection.waitForEnd(std::chrono::milliseconds(1000))) return;
        }
    };
}

LoopbackServer::Behaviour LoopbackServer::tunnel() {
    return [](Connection& connection, const HttpRequest& request) {
        std::size_t colon = request.target.rfind(':');
        int port = 0;
        if (request.method == "CONNECT" && colon != std::string::npos) {
            try {
                port = std::stoi(request.target.substr(colon + 1));
            } catch (const std::exception&) {
            }
        }
        int target = port > 0 && port < 65536 ? connectTo(port) : -1;
        if (target < 0) {
            connection.send("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        if (connection.send("HTTP/1.1 200 Connection established\r\n\r\n")) connection.relay(target);
        ::close(target);
    };
}

}  // namespace servicetest
