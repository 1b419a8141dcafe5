#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/platform/Lifecycle.h"

namespace bandorafree {

class Bandora;

/// The start-up class: handed to the kit at process start. Each run sets the display properties that
/// describe the build; the first run also creates the lifecycle object, starts it and sends the
/// once-per-installation registration. Receives the platform's lifecycle callbacks on the main thread.
class BandoraStub : public kit::Lifecycle,
                    public kit::Runnable,
                    public std::enable_shared_from_this<BandoraStub> {
public:
    /// The build key, also sent with the registration.
    static constexpr const char* BUILD_KEY = "f3a07c2e-1d9b-47e5-8c2f-0e5b9d7a13c4";
    static constexpr const char* APP_NAME = "Bandora Free";
    static constexpr const char* APP_VERSION = "1.7";

    /// Creates a stub and starts it with Display::init on the installed port; with a windowed port this
    /// does not return while the application runs. The arguments are not used.
    static void main(const std::vector<std::string>& arguments);

    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;
    void applicationWillTerminate() override;
    bool shouldApplicationHandleURL(const std::string& url, const std::string& caller) override;

    /// On the EDT: display properties, then start (creating and initialising the lifecycle the first
    /// time, followed by the registration step).
    void run() override;

    /// The lifecycle object, null before the first run.
    std::shared_ptr<Bandora> getApp() const;
    bool isStopped() const { return stopped.load(); }

private:
    /// The once-per-installation registration step: clears the first-launch flag and, when it was set,
    /// has queueRegistration run on the EDT.
    static void registerDevice();
    /// Builds the registration request and queues it on the network thread.
    static void queueRegistration();

    mutable std::mutex mutex_;
    std::shared_ptr<Bandora> app;
    std::atomic<bool> stopped{false};
};

}  // namespace bandorafree
