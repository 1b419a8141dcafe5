/*
 * Lets a test queue a request and then block until one of the kit's three handlers runs. Each
 * handler hands its outcome, code and message to finish, which stores them under one mutex and
 * wakes the waiter; the getters read the same fields under that mutex. A successful response
 * becomes a signed 64-bit preference under the key given at construction.
 */
#pragma once
// A request that behaves like the application's device registration (8 bytes, big-endian, stored as a
// preference) and records which handler the kit called.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "kit/services/ConnectionRequest.h"
#include "kit/services/Preferences.h"

namespace servicetest {

class RecordingRequest : public kit::ConnectionRequest {
public:
    enum class Outcome { None, Read, ErrorCode, Exception };

    explicit RecordingRequest(std::string key = "DeviceId__$") : key_(std::move(key)) {}

    /// Waits (bounded) for a handler; the outcome, None when none came.
    Outcome waitForOutcome(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate also covers a handler that finished before the wait began; after the limit
        // passes with no handler, the wait returns None.
        done_.wait_for(lock, limit, [this] { return outcome_ != Outcome::None; });
        return outcome_;
    }
    Outcome outcome() {
        std::lock_guard<std::mutex> lock(mutex_);
        return outcome_;
    }
    int code() {
        std::lock_guard<std::mutex> lock(mutex_);
        return code_;
    }
    std::string message() {
        std::lock_guard<std::mutex> lock(mutex_);
        return message_;
    }

protected:
    void readResponse(std::istream& input) override {
        char bytes[8];
        input.read(bytes, 8);
        std::uint64_t value = 0;
        // The first byte is the most significant: bytes 00 00 00 00 00 00 01 02 give 258.
        for (char b : bytes) value = (value << 8) | static_cast<unsigned char>(b);
        kit::Preferences::set(key_, static_cast<std::int64_t>(value));
        finish(Outcome::Read, 0, "");
    }
    void handleErrorResponseCode(int code, const std::string& message) override {
        finish(Outcome::ErrorCode, code, message);
    }
    void handleException(const std::exception& failure) override {
        finish(Outcome::Exception, 0, failure.what());
    }

private:
    // A later handler call overwrites the earlier outcome.
    void finish(Outcome outcome, int code, const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex_);
        outcome_ = outcome;
        code_ = code;
        message_ = message;
        done_.notify_all();
    }

    std::string key_;
    std::mutex mutex_;
    std::condition_variable done_;
    Outcome outcome_ = Outcome::None;
    int code_ = 0;
    std::string message_;
};

}  // namespace servicetest
