/*
 * Keeps the main object and the native-look mode handed over at start-up in one process-wide
 * record; each setter and getter holds its mutex, and getters return a copy taken under it.
 */
#include "kit/platform/IOSImplementation.h"

#include <mutex>

namespace kit {

namespace {

struct PortSettings {
    std::mutex mutex;
    std::shared_ptr<void> mainClass;
    std::string iosMode;
};

// Built on first call rather than at load time, so a setter called from another file's static
// initialiser still finds it constructed.
PortSettings& settings() {
    static PortSettings instance;
    return instance;
}

}  // namespace

void IOSImplementation::setMainClass(std::shared_ptr<void> mainClass) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().mainClass = std::move(mainClass);
}

std::shared_ptr<void> IOSImplementation::getMainClass() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    return settings().mainClass;
}

void IOSImplementation::setIosMode(const std::string& mode) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().iosMode = mode;
}

std::string IOSImplementation::getIosMode() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    return settings().iosMode;
}

}  // namespace kit
