/*
 * Terminates TLS on a loopback port and relays the decrypted bytes to a plain server on
 * serverPort, and that server's replies back encrypted. The constructor loads one SSL_CTX that
 * every connection shares, binds a port the kernel picks and starts the accept thread, which gives
 * each accepted connection its own worker running relay. open_ and workers_ are shared between
 * threads under mutex_. The destructor must stop accepting first, then shut the open sockets, then
 * join the workers, and only then free the context they use.
 */
#include "tests/services/TlsFront.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>

#include "tests/services/LoopbackServer.h"

namespace servicetest {

namespace {

// Loops because send may take only part of the buffer; EINTR is retried, while zero or any other
// error answers false. MSG_NOSIGNAL makes a write to a closed peer fail instead of raising
// SIGPIPE.
bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

TlsFront::TlsFront(int serverPort) : serverPort_(serverPort) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    std::string data = std::string(BANDORA_TEST_SERVICES_DATA);
    if (context == nullptr ||
        SSL_CTX_use_certificate_file(context, (data + "/test-server.pem").c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(context, (data + "/test-server.key").c_str(), SSL_FILETYPE_PEM) != 1) {
        // SSL_CTX_free ignores a null pointer, so this path also covers a failed SSL_CTX_new.
        SSL_CTX_free(context);
        throw std::runtime_error("cannot load the test certificate from " + data);
    }
    context_ = context;
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("pipe");
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The zeroed sin_port asks the kernel for a free port; getsockname reads the chosen one back
    // into address.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // Started last, once every member the loop reads is set.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TlsFront::~TlsFront() {
    // The byte is never read, so the stop pipe stays readable for every poll on it: the accept
    // loop and each relay all see it.
    char stop = 's';
    (void)!::write(stopPipe_[1], &stop, 1);
    // Joined before walking workers_, so no worker can be added while they are joined.
    acceptThread_.join();
    {
        // Wakes relays still waiting on a peer.
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& worker : workers_) worker.join();
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    // Freed only after every worker has joined, since each relay makes its SSL from this context.
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string TlsFront::url(const std::string& host, const std::string& path) const {
    return "https://" + host + ":" + std::to_string(port_) + path;
}

void TlsFront::acceptLoop() {
    // Runs until acceptNext answers a negative value.
    for (int fd; (fd = acceptNext(listenFd_, stopPipe_[0])) >= 0;) {
        std::lock_guard<std::mutex> lock(mutex_);
        open_.push_back(fd);
        // Registered under the lock; the worker removes its fd under the same lock.
        workers_.emplace_back([this, fd] { relay(fd); });
    }
}

void TlsFront::relay(int fd) {
    // Owns the SSL so it is freed on every path out.
    std::unique_ptr<SSL, decltype(&SSL_free)> tls(SSL_new(static_cast<SSL_CTX*>(context_)), SSL_free);
    int server = LoopbackServer::connectTo(serverPort_);
    if (tls && server >= 0 && SSL_set_fd(tls.get(), fd) == 1 && SSL_accept(tls.get()) == 1) {
        char buffer[16384];
        for (bool open = true; open;) {
            // Bytes OpenSSL has already decrypted do not show on the socket, so poll could wait
            // for data that is already here; read them directly instead.
            if (SSL_pending(tls.get()) == 0) {
                pollfd fds[3] = {{fd, POLLIN, 0}, {server, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
                // A poll error, 20 seconds without traffic, or the stop byte ends the relay.
                if (::poll(fds, 3, 20000) <= 0 || fds[2].revents) break;
                if (fds[1].revents) {
                    ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                    // A server close (n == 0) or a short SSL_write ends the loop.
                    open = n > 0 && SSL_write(tls.get(), buffer, static_cast<int>(n)) == n;
                    continue;
                }
            }
            int n = SSL_read(tls.get(), buffer, sizeof buffer);
            open = n > 0 && sendAll(server, buffer, static_cast<std::size_t>(n));
        }
        SSL_shutdown(tls.get());
    }
    if (server >= 0) ::close(server);
    std::lock_guard<std::mutex> lock(mutex_);
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
    // Under the lock, so the destructor never shuts a descriptor this worker has already closed.
    open_.erase(std::find(open_.begin(), open_.end(), fd));
}

}  // namespace servicetest
