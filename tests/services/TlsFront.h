#pragma once
// The TLS end of an https server for the network tests: listens on 127.0.0.1, takes each connection's
// TLS with the tests' own certificate (data/test-server.pem: localhost, elsewhere.localhost, 127.0.0.1)
// and relays what it carries to a LoopbackServer, which answers and records it as it does plain requests.
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servicetest {

class TlsFront {
public:
    /// In front of the server listening on 127.0.0.1:serverPort.
    explicit TlsFront(int serverPort);
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    int port() const { return port_; }
    /// "https://host:port" followed by path.
    std::string url(const std::string& host, const std::string& path) const;

private:
    void acceptLoop();
    void relay(int fd);

    int serverPort_;
    void* context_ = nullptr;  // the SSL_CTX
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<int> open_;
    std::vector<std::thread> workers_;
};

}  // namespace servicetest
