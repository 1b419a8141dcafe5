/*
 * Keeps the analytics settings in one process-wide State behind a mutex: init fills it, and visit
 * reads it under the lock to build one silent POST request, which it queues only after the lock is
 * released. The request type drops every reply and failure. The client id comes from the stored
 * device id when that preference exists, else from a random id made once and kept in State.
 */
#include "kit/services/AnalyticsService.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>

#include "kit/platform/Display.h"
#include "kit/services/ConnectionRequest.h"
#include "kit/services/KitSettings.h"
#include "kit/services/NetworkManager.h"
#include "kit/services/Preferences.h"

namespace kit {

namespace {

// Read as a 64-bit integer and sent in decimal.
constexpr const char* DEVICE_ID_KEY = "DeviceId__$";

class AnalyticsRequest : public ConnectionRequest {
protected:
    // All three handlers do nothing, so replies and failures leave no trace beyond the silent
    // flag.
    void readResponse(std::istream&) override {}
    void handleErrorResponseCode(int, const std::string&) override {}
    void handleException(const std::exception&) override {}
};

struct State {
    std::mutex mutex;
    bool initialized = false;
    bool appsMode = false;
    std::string trackingId;
    std::string domain;
    // Empty when the setting is absent or refused, which keeps visits from being sent even after
    // init.
    std::string endpoint;
    // Empty until the first visit without a device id; then kept for the life of the process.
    std::string processClientId;
};

State& state() {
    // Never destroyed, like the rest of the kit's process-wide state that other threads may still reach.
    static State* instance = new State();
    return *instance;
}

std::string randomClientId() {
    std::random_device device;
    // Four 32-bit words give the 128 bits of the id.
    std::uint32_t words[4];
    for (auto& word : words) word = device();
    // Version 4 and variant bits, so the id reads as a random UUID.
    words[1] = (words[1] & 0xffff0fffu) | 0x00004000u;
    words[2] = (words[2] & 0x3fffffffu) | 0x80000000u;
    // 32 hex digits and four dashes, plus the terminating zero, make 37; words[1] and words[2] are
    // each printed as two 16-bit halves.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16,
                  words[1] & 0xffffu, words[2] >> 16, words[2] & 0xffffu, words[3]);
    return text;
}

}  // namespace

void AnalyticsService::init(const std::string& trackingId, const std::string& domain) {
    // The address is read before the lock is taken, so the lock covers only the copies into State.
    auto address = KitSettings::address(KitSettings::ANALYTICS_URL, KitSettings::AddressForm::Full);
    std::string endpoint = address ? address->url() : std::string();
    std::lock_guard<std::mutex> lock(state().mutex);
    state().initialized = true;
    state().trackingId = trackingId;
    state().domain = domain;
    state().endpoint = endpoint;
}

void AnalyticsService::setAppsMode(bool appsMode) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().appsMode = appsMode;
}

bool AnalyticsService::isAppsMode() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().appsMode;
}

bool AnalyticsService::isEnabled() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().initialized && !state().endpoint.empty();
}

void AnalyticsService::visit(const std::string& page, const std::string& referrer) {
    // Made before the lock; when the visit is dropped it is simply freed.
    auto request = std::make_shared<AnalyticsRequest>();
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        State& s = state();
        if (!s.initialized || s.endpoint.empty()) return;
        std::string clientId;
        if (Preferences::has(DEVICE_ID_KEY)) {
            // The default of 0 is never used, since has() was checked first.
            clientId = std::to_string(Preferences::get(DEVICE_ID_KEY, std::int64_t{0}));
        } else {
            if (s.processClientId.empty()) s.processClientId = randomClientId();
            clientId = s.processClientId;
        }
        auto& display = Display::getInstance();
        request->setUrl(s.endpoint);
        request->setPost(true);
        request->setFailSilently(true);
        request->addArgument("v", "1");
        request->addArgument("tid", s.trackingId);
        request->addArgument("cid", clientId);
        // The type and page fields follow the mode read under the same lock, so one hit never
        // mixes both forms.
        request->addArgument("t", s.appsMode ? "screenview" : "pageview");
        request->addArgument("an", display.getProperty("AppName", ""));
        request->addArgument("av", display.getProperty("AppVersion", ""));
        if (s.appsMode) {
            request->addArgument("cd", page);
        } else {
            request->addArgument("dh", s.domain);
            request->addArgument("dp", page);
        }
        if (!referrer.empty()) request->addArgument("dr", referrer);
    }
    // Queued outside the lock, so the network queue is never entered while State is held.
    NetworkManager::getInstance().addToQueue(std::move(request));
}

}  // namespace kit
