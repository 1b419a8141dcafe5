#pragma once
// A small HTTP server on 127.0.0.1 (or another loopback address) for the network tests: every connection
// is served on its own thread by one behaviour (a normal reply, raw bytes, an endless body, silence, a
// slow drip, ...).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servicetest {

struct HttpRequest {
    std::string method;
    std::string target;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

/// Waits for the next connection to the listening socket listenFd and answers it (close-on-exec), or -1
/// once stopFd is readable: the server stops.
int acceptNext(int listenFd, int stopFd);

/// One accepted connection, as a behaviour sees it.
class Connection {
public:
    Connection(int fd, int stopFd) : fd_(fd), stopFd_(stopFd) {}
    /// Sends all of bytes; false when the peer has gone or the server stops.
    bool send(const std::string& bytes);
    /// Waits up to timeout; true when the peer closed or the server stops (time to end).
    bool waitForEnd(std::chrono::milliseconds timeout);
    /// Passes bytes both ways between the peer and other until either closes or the server stops.
    void relay(int other);

private:
    int fd_;
    int stopFd_;
};

class LoopbackServer {
public:
    using Behaviour = std::function<void(Connection&, const HttpRequest&)>;

    /// Listens on host, an IPv4 address of this machine.
    explicit LoopbackServer(Behaviour behaviour, std::string host = "127.0.0.1");
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    /// Connections accepted so far, and requests whose head was read.
    int connectionCount() const;
    /// Connections open at this moment.
    int openConnections() const;
    std::vector<HttpRequest> requests() const;
    /// Waits (bounded) until at least n connections were accepted.
    bool waitForConnections(int n) const;
    /// Waits (bounded) until at least n request heads were read.
    bool waitForRequests(std::size_t n) const;

    /// A port on 127.0.0.1 where nothing listens.
    static int closedPort();
    /// A connection to 127.0.0.1:port, or -1.
    static int connectTo(int port);

    static Behaviour reply(int status, const std::string& reason, const std::string& body,
                           const std::string& extraHeaders = "");
    static Behaviour raw(const std::string& bytes);
    /// A 200 reply without a length whose body never ends.
    static Behaviour endless();
    /// Accepts and never answers.
    static Behaviour silent();
    /// A 200 reply announcing 1000 bytes and sending one per second.
    static Behaviour drip();
    /// A stand-in proxy to whom every host is this machine: "CONNECT host:port" is answered with a tunnel
    /// to 127.0.0.1:port; any other request with 403.
    static Behaviour tunnel();

private:
    void acceptLoop();
    void serve(int fd);

    Behaviour behaviour_;
    std::string host_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::thread> workers_;
    std::vector<HttpRequest> requests_;
    int connections_ = 0;
    int open_ = 0;
};

}  // namespace servicetest
