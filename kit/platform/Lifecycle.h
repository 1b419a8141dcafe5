#pragma once
#include <string>

namespace kit {

/// The application's answer to the platform's lifecycle. The port calls these on its main thread
/// (never on the EDT); applicationWillTerminate comes from Shutdown, on the thread that ends the program
/// (the main thread, unless that one is held). Every base implementation does nothing, and URLs are
/// accepted.
class Lifecycle {
public:
    virtual ~Lifecycle() = default;

    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
    /// Whether the application takes a URL handed to it by another program (the caller).
    virtual bool shouldApplicationHandleURL(const std::string& /*url*/, const std::string& /*caller*/) { return true; }
    virtual void headphonesConnected() {}
    virtual void headphonesDisconnected() {}
};

/// Work queued for the EDT as an object. A Lifecycle that is also a Runnable is queued with
/// Display::callSerially once the platform reports that launching has finished.
class Runnable {
public:
    virtual ~Runnable() = default;
    virtual void run() = 0;
};

}  // namespace kit
