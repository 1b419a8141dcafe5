// Queues one request to the address in argv[1] (a POST of "v=1&cd=Type%3A%20PMR" when argv[2] is
// "post", else a GET), waits for its handler and prints which handler the kit called and with what, so
// that a test can run a request in a process with an environment of its own. The process trusts the
// tests' own server certificate besides the system's, so that its https requests can reach the tests'
// servers on this machine.
#include <dlfcn.h>
#include <openssl/pem.h>
#include <openssl/x509_vfy.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>

#include "kit/services/NetworkManager.h"

// libcurl fills each certificate store it makes from the system's certificate file with this function;
// this one (the program's own, which comes first when the library's references are bound) adds the
// tests' certificate after them, as an administrator who added it to the system's would.
extern "C" int X509_STORE_load_file(X509_STORE* store, const char* file) {
    using Load = int (*)(X509_STORE*, const char*);
    static const Load systemLoad = reinterpret_cast<Load>(::dlsym(RTLD_NEXT, "X509_STORE_load_file"));
    int loaded = systemLoad != nullptr ? systemLoad(store, file) : 0;
    if (FILE* pem = std::fopen(TEST_SERVER_CERTIFICATE, "r")) {
        if (X509* certificate = PEM_read_X509(pem, nullptr, nullptr, nullptr)) {
            X509_STORE_add_cert(store, certificate);
            X509_free(certificate);
        }
        std::fclose(pem);
    }
    return loaded;
}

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
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[2], "post") == 0)) return 2;
    auto request = std::make_shared<PrintingRequest>();
    request->setUrl(argv[1]);
    if (argc == 3) {
        request->setPost(true);
        request->addArgument("v", "1");
        request->addArgument("cd", "Type: PMR");
    }
    request->setFailSilently(true);
    kit::NetworkManager::getInstance().addToQueue(request);
    request->waitForHandler();
    return 0;
}
