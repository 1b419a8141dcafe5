#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "kit/platform/Shutdown.h"
#include "kit/services/ConnectionRequest.h"

namespace kit {

/// The kit's network queue: one "Network Thread", started at the first request, performs queued
/// requests one after another and calls their handlers. Every request has a connect timeout, a total
/// timeout (for all its hops together), a bounded reply size, certificate checks, and an address that
/// ServiceAddress::parseToSend accepts, checked before anything is sent. A redirect (Redirect; at most 5 in
/// a row, to https only) is followed as a request of its own, whose address meets the same rule: one
/// refused fails the request saying why, without contacting it. A request to this machine never goes
/// through a proxy; others follow the environment's proxy variables as libcurl programs do; both hold for
/// every hop.
/// Settings (read when the thread starts): BANDORA_NET_CONNECT_TIMEOUT_MS (10000),
/// BANDORA_NET_TIMEOUT_MS (30000), BANDORA_NET_MAX_RESPONSE_BYTES (1048576). The network library is
/// loaded by the first request that has an address; when it cannot be loaded, requests fail as network
/// failures saying why.
class NetworkManager : private Shutdown::Participant {
public:
    static NetworkManager& getInstance();

    /// Queues request behind the ones already queued; returns at once. Ignored while shutting down.
    void addToQueue(std::shared_ptr<ConnectionRequest> request);

    /// Cancels the request under way (its handlers are not called), drops the queued ones and joins
    /// the thread; a later addToQueue starts a new thread. The process's end (Shutdown) does the same
    /// and closes the queue for good; there it waits at most EXIT_WAIT for a handler still running.
    void shutdown();

    static constexpr std::chrono::seconds EXIT_WAIT{1};

    NetworkManager(const NetworkManager&) = delete;
    NetworkManager& operator=(const NetworkManager&) = delete;

private:
    struct Settings;

    NetworkManager();
    void closeForExit() override;
    void stop(std::optional<std::chrono::milliseconds> limit);
    void run();
    void perform(ConnectionRequest& request, const Settings& settings, void*& multiHandle);

    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable ended_;
    std::deque<std::shared_ptr<ConnectionRequest>> queue_;
    std::thread thread_;
    bool stopping_ = false;
    int running_ = 0;  // threads inside run(): one, or more while a detached one ends
    bool detachedSelf_ = false;
    bool closed_ = false;
    std::atomic<bool> cancel_{false};
    void* multi_ = nullptr;  // the thread's transfer handle, there to be woken on shutdown
};

}  // namespace kit
