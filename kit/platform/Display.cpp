/*
 * A process-wide singleton that holds the installed Port, EventDispatch, lifecycle, current form,
 * string properties, soft references and native theme installer under one mutex. Most queries
 * forward to the Port and throw std::logic_error while none is installed, so setPort, and
 * setEventDispatch as well before init, must come first. Methods copy shared pointers out under
 * the lock and call into them after releasing it, so callbacks that reach the Display again do not
 * deadlock. Bundle resources are read from the port's resource directory after a path check.
 */
#include "kit/platform/Display.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kit {

Display& Display::getInstance() {
    // A function-local static: built once on the first call, even when several threads call at the
    // same time, and destroyed at exit.
    static Display instance;
    return instance;
}

Display::~Display() {
    // The EDT may still be running code that reaches this object; it must end before the members go.
    std::shared_ptr<EventDispatch> dispatch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied under the lock and stopped outside it, so code the dispatch thread runs while
        // stopping can still take mutex_.
        dispatch = dispatch_;
    }
    if (dispatch) dispatch->stop();
}

void Display::init(std::shared_ptr<Lifecycle> lifecycle) {
    std::shared_ptr<EventDispatch> dispatch;
    std::shared_ptr<Port> port;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Both checks come before lifecycle_ is stored, so a failed init changes nothing.
        if (!port_) throw std::logic_error("Display::init: no port installed");
        if (!dispatch_) throw std::logic_error("Display::init: no event dispatch installed");
        lifecycle_ = lifecycle;
        dispatch = dispatch_;
        port = port_;
    }
    dispatch->start();
    // Captures this, the singleton, which lives until exit. A lifecycle that is also a Runnable
    // has its run queued through callSerially rather than called from the callback itself.
    port->startApplication([this, lifecycle] {
        if (auto runnable = std::dynamic_pointer_cast<Runnable>(lifecycle)) {
            callSerially([runnable] { runnable->run(); });
        }
    });
}

std::shared_ptr<Lifecycle> Display::getLifecycle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lifecycle_;
}

void Display::setEventDispatch(std::shared_ptr<EventDispatch> dispatch) {
    std::lock_guard<std::mutex> lock(mutex_);
    dispatch_ = std::move(dispatch);
}

std::shared_ptr<EventDispatch> Display::getEventDispatch() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dispatch_;
}

bool Display::isEdt() const {
    auto dispatch = getEventDispatch();
    return dispatch && dispatch->isEdtThread();
}

std::shared_ptr<Form> Display::getCurrent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current_;
}

void Display::setCurrent(std::shared_ptr<Form> form) {
    std::shared_ptr<Form> previous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        previous = std::move(current_);
        current_ = std::move(form);
    }
    // previous may be the last owner; it is released here, outside the lock.
}

std::int64_t Display::currentTimeMillis() const { return getPort().currentTimeMillis(); }

void Display::setPort(std::shared_ptr<Port> port) {
    std::lock_guard<std::mutex> lock(mutex_);
    port_ = std::move(port);
}

Port& Display::getPort() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!port_) throw std::logic_error("Display: no port installed");
    return *port_;
}

bool Display::hasPort() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return port_ != nullptr;
}

int Display::getDeviceDensity() const { return getPort().getDeviceDensity(); }

// Rounds to the nearest pixel: 2 dips at 6.3 pixels per millimetre give 12.6, returned as 13.
int Display::convertToPixels(int dipCount, bool /*horizontal*/) const {
    // Square pixels on every port we have, so both axes share one factor.
    return static_cast<int>(std::lround(dipCount * getPort().getPixelsPerMillimetre()));
}

int Display::getDisplayWidth() const { return getPort().getDisplayWidth(); }

int Display::getDisplayHeight() const { return getPort().getDisplayHeight(); }

bool Display::isPortrait() const {
    Port& port = getPort();
    return port.getDisplayWidth() < port.getDisplayHeight();
}

namespace {

// A bundle path stays inside the bundle: relative segments only, none of them "..".
bool isSafeBundlePath(const std::string& name) {
    // Empty names, embedded NULs and backslashes are refused outright.
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) {
        return false;
    }
    // One leading slash is stripped, so "/img/a.png" reads as img/a.png; "/" alone becomes empty
    // and "//x" stays absolute, and both are refused.
    std::filesystem::path relative(name[0] == '/' ? name.substr(1) : name);
    if (relative.empty() || relative.is_absolute()) return false;
    for (const auto& segment : relative) {
        // Any ".." segment is refused, even one such as a/../b that would stay inside.
        if (segment == "..") return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<std::istream> Display::getResourceAsStream(const void* /*anchor*/, const std::string& name) const {
    // The check runs first, which also ensures name is non-empty before name[0] is read. The
    // anchor is ignored.
    if (!isSafeBundlePath(name)) return nullptr;
    std::filesystem::path path =
        std::filesystem::path(getPort().getResourceDirectory()) / (name[0] == '/' ? name.substr(1) : name);
    std::error_code ec;
    // Null for anything that is not a regular file, a missing path included; the error code keeps
    // the query from throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    auto stream = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!stream->is_open()) return nullptr;
    return stream;
}

std::string Display::describeUnreadableResource(const std::string& name) const {
    const std::string folder = getPort().getResourceDirectory();
    if (!isSafeBundlePath(name)) return name + " is not a path inside the bundle " + folder;
    std::filesystem::path path = std::filesystem::path(folder) / (name[0] == '/' ? name.substr(1) : name);
    const std::string where = name + " in " + folder;
    std::error_code ec;
    // status with an error code does not throw, and a missing path reports not_found.
    auto status = std::filesystem::status(path, ec);
    switch (status.type()) {
        case std::filesystem::file_type::not_found:
            return where + " does not exist";
        case std::filesystem::file_type::directory:
            return where + " is a folder, not a file";
        case std::filesystem::file_type::fifo:
            return where + " is a FIFO, not a file";
        case std::filesystem::file_type::regular:
            // A size of zero read without error is reported as empty; any other regular file
            // simply cannot be read.
            if (std::filesystem::file_size(path, ec) == 0 && !ec) return where + " is empty";
            return where + " cannot be read";
        default:
            if (ec) return where + " cannot be read: " + ec.message();
            return where + " is not a regular file";
    }
}

std::string Display::getPlatformName() const { return getPort().getPlatformName(); }

std::vector<std::string> Display::getPlatformOverrides() const { return getPort().getPlatformOverrides(); }

std::shared_ptr<SoftReference> Display::createSoftWeakRef(std::shared_ptr<void> object) {
    auto ref = std::make_shared<SoftReference>(std::move(object));
    std::lock_guard<std::mutex> lock(mutex_);
    // Each creation prunes expired entries, so the list holds weak pointers only to references
    // still owned elsewhere.
    std::erase_if(softRefs_, [](const std::weak_ptr<SoftReference>& r) { return r.expired(); });
    softRefs_.push_back(ref);
    return ref;
}

std::shared_ptr<void> Display::extractHardRef(const std::shared_ptr<SoftReference>& ref) const {
    return ref ? ref->get() : nullptr;
}

void Display::dropSoftReferences() {
    std::vector<std::shared_ptr<SoftReference>> live;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& weak : softRefs_) {
            if (auto ref = weak.lock()) live.push_back(std::move(ref));
        }
        // The list is emptied; references created afterwards are tracked again.
        softRefs_.clear();
    }
    // Outside the lock: dropping may destroy objects whose destructors reach the Display again.
    for (auto& ref : live) ref->drop();
}

void Display::setProperty(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    properties_[key] = value;
}

std::string Display::getProperty(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = properties_.find(key);
    // A missing key gives defaultValue.
    return it == properties_.end() ? defaultValue : it->second;
}

// hasPort comes first, so having no port answers false instead of throwing from getPort.
bool Display::hasNativeTheme() const { return hasPort() && getPort().hasNativeTheme(); }

void Display::installNativeTheme() {
    NativeThemeInstaller* installer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        installer = nativeThemeInstaller_;
    }
    // The raw pointer is copied under the lock and called outside it; the Display does not own the
    // installer.
    if (installer) installer->installNativeTheme();
}

void Display::setNativeThemeInstaller(NativeThemeInstaller* installer) {
    std::lock_guard<std::mutex> lock(mutex_);
    nativeThemeInstaller_ = installer;
}

void Display::callSerially(std::function<void()> task) { serialQueue_.push(std::move(task)); }

void Display::execute(const std::string& url) { getPort().execute(url); }

}  // namespace kit
