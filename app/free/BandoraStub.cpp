#include "app/free/BandoraStub.h"

#include <type_traits>

#include "app/AppSettings.h"
#include "app/free/Bandora.h"
#include "app/free/DeviceRegistrationRequest.h"
#include "kit/platform/Display.h"
#include "kit/platform/IOSImplementation.h"
#include "kit/platform/URLCallback.h"
#include "kit/services/NetworkManager.h"
#include "kit/services/Preferences.h"

namespace bandorafree {

namespace {

constexpr const char* FIRST_TIME_KEY = "kit_first_time_req";

// A main class that is a URLCallback decides; any other accepts every URL.
template <typename App>
bool askMainClass(App* app, const std::string& url, const std::string& caller) {
    if constexpr (std::is_base_of_v<kit::URLCallback, App>) {
        if (app != nullptr) return app->shouldApplicationHandleURL(url, caller);
    }
    (void)app, (void)url, (void)caller;
    return true;
}

}  // namespace

void BandoraStub::main(const std::vector<std::string>& /*arguments*/) {
    kit::Display::getInstance().init(std::make_shared<BandoraStub>());
}

void BandoraStub::applicationDidEnterBackground() {
    auto current = getApp();
    // Callbacks that arrive before the first run have no lifecycle to act on.
    if (!current) return;
    current->stop();
    stopped = true;
}

void BandoraStub::applicationWillEnterForeground() {
    if (!stopped) return;
    auto self = shared_from_this();
    kit::Display::getInstance().callSerially([self] { self->run(); });
}

void BandoraStub::applicationDidBecomeActive() {}

void BandoraStub::applicationWillTerminate() {
    auto current = getApp();
    if (!current) return;
    if (!stopped) {
        current->stop();
        stopped = true;
    }
    current->destroy();
}

bool BandoraStub::shouldApplicationHandleURL(const std::string& url, const std::string& caller) {
    return askMainClass(getApp().get(), url, caller);
}

void BandoraStub::run() {
    auto& display = kit::Display::getInstance();
    display.setProperty("build_key", BUILD_KEY);
    display.setProperty("package_name", bandora::AppSettings::bundleId());
    display.setProperty("built_by_user", bandora::AppSettings::developerEmail());
    display.setProperty("AppVersion", APP_VERSION);
    display.setProperty("AppName", APP_NAME);
    display.setProperty("adPaddingBottom", "9");

    if (auto current = getApp()) {
        current->start();
        return;
    }
    auto created = std::make_shared<Bandora>();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        app = created;
    }
    kit::IOSImplementation::setMainClass(created);
    kit::IOSImplementation::setIosMode("auto");
    created->init(this);
    created->start();
    // Registration needs nothing on screen: queued behind start's own deferred work, it runs once the
    // first frame is painted.
    kit::Display::getInstance().callSerially(&BandoraStub::registerDevice);
}

std::shared_ptr<Bandora> BandoraStub::getApp() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return app;
}

void BandoraStub::registerDevice() {
    // Reading and clearing the flag is one step for every process of the installation, so that of two
    // first launches at once only one registers. It waits on the disk and on those processes, so it
    // runs on the preferences' thread; the flag is on disk before the request exists.
    kit::Preferences::exchangeLater(FIRST_TIME_KEY, false, true, [](bool firstTime) {
        if (firstTime) kit::Display::getInstance().callSerially(&BandoraStub::queueRegistration);
    });
}

void BandoraStub::queueRegistration() {
    auto request = std::make_shared<DeviceRegistrationRequest>();
    request->setPost(false);
    request->setFailSilently(true);
    request->setUrl(bandora::AppSettings::registrationUrl());
    auto& display = kit::Display::getInstance();
    request->addArgument("a", APP_NAME);
    request->addArgument("b", BUILD_KEY);
    request->addArgument("by", bandora::AppSettings::developerEmail());
    request->addArgument("p", bandora::AppSettings::bundleId());
    request->addArgument("v", display.getProperty("AppVersion", "0.1"));
    request->addArgument("pl", display.getPlatformName());
    request->addArgument("u", "");
    kit::NetworkManager::getInstance().addToQueue(request);
}

}  // namespace bandorafree
