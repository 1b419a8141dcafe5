#include "kit/services/NetworkManager.h"

#include <pthread.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "kit/platform/Shutdown.h"
#include "kit/services/CurlLibrary.h"
#include "kit/services/KitSettings.h"
#include "kit/services/NetworkException.h"
#include "kit/services/ServiceAddress.h"

namespace kit {

struct NetworkManager::Settings {
    long connectTimeoutMs;
    long timeoutMs;
    std::size_t maxResponseBytes;
};

namespace {

constexpr std::int64_t DEFAULT_CONNECT_TIMEOUT_MS = 10000;
constexpr std::int64_t DEFAULT_TIMEOUT_MS = 30000;
constexpr std::int64_t DEFAULT_MAX_RESPONSE_BYTES = 1 << 20;
constexpr long MAX_REDIRECTS = 5;

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::string reason;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // Checked here because libcurl enforces its own size limit only when the length is announced.
    if (bytes > transfer->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.substr(0, 5) == "HTTP/") {
        // "HTTP/1.1 500 Internal Server Error": the reason is what follows the code; each status line
        // (one per redirect) replaces the previous one.
        transfer->reason.clear();
        std::size_t code = line.find(' ');
        std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (reason != std::string_view::npos) {
            std::string_view text = line.substr(reason + 1);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
            transfer->reason.assign(text);
        }
    }
    return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

template <typename Call>
void callHandler(ConnectionRequest& request, const char* name, Call call) {
    // A faulty handler must not take the network thread, and every later request, down with it.
    try {
        call();
    } catch (const std::exception& e) {
        std::cerr << "Network: " << name << " of " << request.getUrl() << " raised: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "Network: " << name << " of " << request.getUrl() << " raised\n";
    }
}

}  // namespace

NetworkManager& NetworkManager::getInstance() {
    // Never destroyed, so that a thread still queueing while the process ends finds a closed queue
    // rather than a destroyed object; the process's end closes it.
    static NetworkManager* instance = [] {
        auto* manager = new NetworkManager();
        Shutdown::enlist(*manager);
        return manager;
    }();
    return *instance;
}

NetworkManager::NetworkManager() = default;

void NetworkManager::closeForExit() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    stop(EXIT_WAIT);
}

void NetworkManager::addToQueue(std::shared_ptr<ConnectionRequest> request) {
    if (!request) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ || closed_) return;
    queue_.push_back(std::move(request));
    if (!thread_.joinable()) {
        cancel_ = false;
        ++running_;
        thread_ = std::thread([this] { run(); });
    }
    ready_.notify_one();
}

void NetworkManager::shutdown() { stop(std::nullopt); }

void NetworkManager::stop(std::optional<std::chrono::milliseconds> limit) {
    std::deque<std::shared_ptr<ConnectionRequest>> dropped;
    std::thread thread;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!thread_.joinable()) return;
        if (thread_.get_id() == std::this_thread::get_id()) {
            // Called from a handler: the thread cannot join itself; it ends after the handler returns.
            stopping_ = true;
            cancel_ = true;
            detachedSelf_ = true;
            thread_.detach();
            dropped.swap(queue_);
            return;
        }
        stopping_ = true;
        cancel_ = true;
        dropped.swap(queue_);
        // Set only once the library is loaded.
        if (multi_) CurlLibrary::get().multi_wakeup(static_cast<CURLM*>(multi_));
        ready_.notify_all();
        if (limit && !ended_.wait_for(lock, *limit, [this] { return running_ == 0; })) {
            // A handler that does not return (one waiting on another process's preferences lock, say)
            // must not keep the process from ending: the thread ends with it.
            detachedSelf_ = true;
            thread_.detach();
            return;
        }
        thread.swap(thread_);
    }
    thread.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = false;
}

void NetworkManager::run() {
    pthread_setname_np(pthread_self(), "Network Thread");
    Settings settings{
        static_cast<long>(KitSettings::number(KitSettings::CONNECT_TIMEOUT_MS, DEFAULT_CONNECT_TIMEOUT_MS, 1,
                                              24 * 3600 * 1000)),
        static_cast<long>(
            KitSettings::number(KitSettings::TIMEOUT_MS, DEFAULT_TIMEOUT_MS, 1, 24 * 3600 * 1000)),
        static_cast<std::size_t>(
            KitSettings::number(KitSettings::MAX_RESPONSE_BYTES, DEFAULT_MAX_RESPONSE_BYTES, 1, 1 << 30)),
    };
    // Made by the first request that really goes out, with the library.
    void* multi = nullptr;
    for (;;) {
        std::shared_ptr<ConnectionRequest> request;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) break;
            request = std::move(queue_.front());
            queue_.pop_front();
        }
        perform(*request, settings, multi);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (multi_ == multi) multi_ = nullptr;
        if (detachedSelf_) {
            detachedSelf_ = false;
            stopping_ = false;
        }
        --running_;
    }
    ended_.notify_all();
    if (multi) CurlLibrary::get().multi_cleanup(static_cast<CURLM*>(multi));
}

void NetworkManager::perform(ConnectionRequest& request, const Settings& settings, void*& multiHandle) {
    // Unconfigured addresses are normal (a fresh install sends nothing): fail before libcurl sees them,
    // so not even a name lookup happens.
    if (request.getUrl().empty()) {
        callHandler(request, "handleException",
                    [&] { request.handleException(NetworkException("no address to connect to")); });
        return;
    }
    std::string url = request.createRequestURL();
    bool toThisMachine = false;
    const CurlLibrary* library = nullptr;
    std::string refusal;
    try {
        // Checked before the library is loaded, by the rule the settings' addresses passed, so that a
        // request built anywhere meets it; the library is handed the address in the form checked.
        ServiceAddress address = ServiceAddress::parseToSend(url, ServiceAddress::Form::Full);
        url = address.url();
        toThisMachine = address.isLoopback();
    } catch (const std::invalid_argument& failure) {
        refusal = failure.what();
    }
    if (refusal.empty()) {
        try {
            // The first request that gets this far loads the library.
            library = &CurlLibrary::get();
            static std::once_flag exitHandler;
            std::call_once(exitHandler, [] {
                // For a process that ends by returning from main (the program itself ends by Shutdown, which
                // runs no exit handler): a TLS library under libcurl that registered an exit handler of its
                // own all the same (one started before the library asked it not to) frees every thread's
                // state there, and a thread ending after that leaks its own. Exit handlers run in reverse
                // order, so one registered now stops this thread first.
                std::atexit([] { Shutdown::closeParticipants(); });
            });
        } catch (const NetworkException& failure) {
            refusal = failure.what();
        }
    }
    if (!refusal.empty()) {
        callHandler(request, "handleException", [&] { request.handleException(NetworkException(refusal)); });
        return;
    }
    const CurlLibrary& curl = *library;
    if (multiHandle == nullptr) {
        multiHandle = curl.multi_init();
        if (multiHandle == nullptr) {
            callHandler(request, "handleException",
                        [&] { request.handleException(NetworkException("cannot start a request")); });
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        multi_ = multiHandle;
    }

    CURLM* multi = static_cast<CURLM*>(multiHandle);
    CURL* easy = curl.easy_init();
    if (!easy) {
        callHandler(request, "handleException",
                    [&] { request.handleException(NetworkException("cannot start a request")); });
        return;
    }
    Transfer transfer;
    transfer.maxBytes = settings.maxResponseBytes;
    transfer.cancel = &cancel_;
    char errorText[CURL_ERROR_SIZE] = {};

    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Plain http is allowed to this machine because nothing travels over a network; a proxy named by
    // the environment (http_proxy, ALL_PROXY, ...) would carry it away in the clear. Other hosts follow
    // those variables as any libcurl program does.
    if (toThisMachine) curl.easy_setopt(easy, CURLOPT_PROXY, "");
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.timeoutMs);
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxResponseBytes));
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl.easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    if (request.isPost()) {
        std::string body = request.getArgumentsString();
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    } else {
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    curl.multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished && !cancel_) {
        int running = 0;
        if (curl.multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int pending = 0;
        while (CURLMsg* message = curl.multi_info_read(multi, &pending)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                finished = true;
            }
        }
        // Shutdown wakes the poll at once; libcurl shortens the wait to its own next timeout.
        if (!finished) curl.multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl.multi_remove_handle(multi, easy);
    curl.easy_cleanup(easy);
    if (cancel_) return;

    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        std::string text = "the reply is larger than " + std::to_string(settings.maxResponseBytes) + " bytes";
        callHandler(request, "handleException", [&] { request.handleException(NetworkException(text)); });
    } else if (result != CURLE_OK) {
        std::string text = errorText[0] ? errorText : curl.easy_strerror(result);
        callHandler(request, "handleException", [&] { request.handleException(NetworkException(text)); });
    } else if (status < 200 || status > 299) {
        callHandler(request, "handleErrorResponseCode",
                    [&] { request.handleErrorResponseCode(static_cast<int>(status), transfer.reason); });
    } else {
        std::istringstream input(std::move(transfer.body));
        input.exceptions(std::ios::failbit | std::ios::badbit);
        try {
            request.readResponse(input);
        } catch (const std::ios_base::failure&) {
            callHandler(request, "handleException", [&] {
                request.handleException(
                    NetworkException("the reply ended before everything expected was read"));
            });
        } catch (const std::exception& failure) {
            callHandler(request, "handleException", [&] { request.handleException(failure); });
        } catch (...) {
            callHandler(request, "handleException",
                        [&] { request.handleException(NetworkException("reading the reply failed")); });
        }
    }
}

}  // namespace kit
