#include "kit/services/NetworkManager.h"

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "kit/platform/Shutdown.h"
#include "kit/services/CurlLibrary.h"
#include "kit/services/KitSettings.h"
#include "kit/services/NetworkException.h"
#include "kit/services/Redirect.h"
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
// Redirects followed in a row; the next one fails the request.
constexpr long MAX_REDIRECTS = 5;

// One request of a chain: the first, or one a redirect leads to.
struct Hop {
    std::string url;
    bool toThisMachine = false;
    bool post = false;
    std::string body;
};

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::string reason;
    std::string location;  // the reply's first Location header, trimmed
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

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    return text.size() == lowerCase.size() &&
           std::equal(text.begin(), text.end(), lowerCase.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.substr(0, 5) == "HTTP/") {
        // "HTTP/1.1 500 Internal Server Error": the reason is what follows the code; each status line
        // (an informational reply's comes first) replaces the previous one, and with it the Location.
        transfer->reason.clear();
        transfer->location.clear();
        std::size_t code = line.find(' ');
        std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (reason != std::string_view::npos) {
            std::string_view text = line.substr(reason + 1);
            while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
            transfer->reason.assign(text);
        }
    } else if (line.size() > 9 && transfer->location.empty() &&
               equalsIgnoringCase(line.substr(0, 9), "location:")) {
        std::string_view value = line.substr(9);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
            value.remove_suffix(1);
        transfer->location.assign(value);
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
        std::cerr << "bandora-free: " << name << " of " << ServiceAddress::withoutUserInfo(request.getUrl())
                  << " raised: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "bandora-free: " << name << " of " << ServiceAddress::withoutUserInfo(request.getUrl())
                  << " raised\n";
    }
}

// One request of a chain, made from its own address alone; the reply's status in status.
CURLcode transferOnce(const CurlLibrary& curl, CURLM* multi, const Hop& hop, long connectTimeoutMs,
                      long timeoutMs, Transfer& transfer, char* errorText, long& status) {
    CURL* easy = curl.easy_init();
    if (!easy) {
        std::snprintf(errorText, CURL_ERROR_SIZE, "cannot start a request");
        return CURLE_FAILED_INIT;
    }
    curl.easy_setopt(easy, CURLOPT_URL, hop.url.c_str());
    // Plain http is allowed to this machine because nothing travels over a network; a proxy named by
    // the environment (http_proxy, ALL_PROXY, ...) would carry it away in the clear. Other hosts follow
    // those variables as any libcurl program does. Chosen for each hop's own host: libcurl following a
    // redirect itself would keep the first address's choice.
    if (hop.toThisMachine) curl.easy_setopt(easy, CURLOPT_PROXY, "");
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBytes));
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl.easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    if (hop.post) {
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hop.body.size()));
        curl.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, hop.body.c_str());
    } else {
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }

    curl.multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    bool finished = false;
    while (!finished && !transfer.cancel->load()) {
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
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl.multi_remove_handle(multi, easy);
    curl.easy_cleanup(easy);
    return result;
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

void NetworkManager::shutdown() {
    stop(std::nullopt);
}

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
    Hop hop{url, toThisMachine, request.isPost(), request.isPost() ? request.getArgumentsString() : ""};
    // The total timeout holds for the whole chain, as it did when libcurl followed redirects itself.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.timeoutMs);
    for (long redirects = 0;; ++redirects) {
        Transfer transfer;
        transfer.maxBytes = settings.maxResponseBytes;
        transfer.cancel = &cancel_;
        char errorText[CURL_ERROR_SIZE] = {};
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // 0 would mean no timeout at all to libcurl; 1 lets it fail as timed out in its own words.
        long timeoutMs = std::max<long>(1, static_cast<long>(left.count()));
        long status = 0;
        CURLcode result =
            transferOnce(curl, multi, hop, settings.connectTimeoutMs, timeoutMs, transfer, errorText, status);
        if (cancel_) return;

        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            std::string text =
                "the reply is larger than " + std::to_string(settings.maxResponseBytes) + " bytes";
            callHandler(request, "handleException", [&] { request.handleException(NetworkException(text)); });
        } else if (result != CURLE_OK) {
            std::string text = errorText[0] ? errorText : curl.easy_strerror(result);
            callHandler(request, "handleException", [&] { request.handleException(NetworkException(text)); });
        } else if (Redirect::isRedirect(status) && !transfer.location.empty()) {
            std::string refusal;
            if (redirects == MAX_REDIRECTS) {
                refusal = "more than " + std::to_string(MAX_REDIRECTS) + " redirects";
            } else {
                try {
                    ServiceAddress next = Redirect::target(curl, hop.url, transfer.location);
                    hop.url = next.url();
                    hop.toThisMachine = next.isLoopback();
                } catch (const NetworkException& failure) {
                    refusal = failure.what();
                }
            }
            if (refusal.empty()) {
                if (!Redirect::keepsMethod(status)) {
                    hop.post = false;
                    hop.body.clear();
                }
                continue;
            }
            callHandler(request, "handleException",
                        [&] { request.handleException(NetworkException(refusal)); });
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
        return;
    }
}

}  // namespace kit
