// Queues one request to the address in argv[1], waits for its handler and prints which handler the kit
// called and with what, so that a test can run a request in a process with an environment of its own.
#include <condition_variable>
#include <iostream>
#include <memory>
#include <mutex>

#include "kit/services/NetworkManager.h"

namespace {

class PrintingRequest : public kit::ConnectionRequest {
public:
    void waitForHandler() {
        std::unique_lock<std::mutex> lock(mutex_);
        called_.wait(lock, [this] { return done_; });
    }

protected:
    void readResponse(std::istream&) override { finish("readResponse"); }
    void handleErrorResponseCode(int code, const std::string&) override {
        finish("errorCode " + std::to_string(code));
    }
    void handleException(const std::exception& failure) override {
        finish(std::string("exception ") + failure.what());
    }

private:
    void finish(const std::string& text) {
        std::cout << text << std::endl;
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        called_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable called_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    auto request = std::make_shared<PrintingRequest>();
    request->setUrl(argv[1]);
    request->setFailSilently(true);
    kit::NetworkManager::getInstance().addToQueue(request);
    request->waitForHandler();
    return 0;
}
