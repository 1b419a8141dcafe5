// Queues one request to the address in argv[1], waits for a byte on stdin (the test's sign that the
// server holds the request open), then returns from main, so the process exits with the request hanging.
// Prints the name of any handler the kit calls.
#include <unistd.h>

#include <iostream>
#include <memory>

#include "kit/services/NetworkManager.h"

namespace {

class HangingRequest : public kit::ConnectionRequest {
protected:
    void readResponse(std::istream&) override { std::cout << "readResponse" << std::endl; }
    void handleErrorResponseCode(int, const std::string&) override { std::cout << "errorCode" << std::endl; }
    void handleException(const std::exception&) override { std::cout << "exception" << std::endl; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    auto request = std::make_shared<HangingRequest>();
    request->setUrl(argv[1]);
    request->setFailSilently(true);
    kit::NetworkManager::getInstance().addToQueue(request);
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1) return 3;
    return 0;
}
