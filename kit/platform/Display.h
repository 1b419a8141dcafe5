#pragma once
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/platform/EventDispatch.h"
#include "kit/platform/Lifecycle.h"
#include "kit/platform/Port.h"
#include "kit/platform/SerialQueue.h"
#include "kit/platform/SoftReference.h"

namespace kit {

class Form;

/// Installs the platform's own theme; implemented by the theme manager, which sits above this layer.
class NativeThemeInstaller {
public:
    virtual ~NativeThemeInstaller() = default;
    virtual void installNativeTheme() = 0;
};

/// The kit's process-wide facade over the installed Port. Every operation here may be called before a
/// port is installed only where noted; the rest expect setPort (tests) or init (the application) first.
class Display {
public:
    // The kit's density scale: named levels on a 10 to 100 scale, higher is denser. DensityScale says
    // what each level means in pixels.
    static constexpr int DENSITY_VERY_LOW = 10;
    static constexpr int DENSITY_LOW = 20;
    static constexpr int DENSITY_MEDIUM = 30;
    static constexpr int DENSITY_HIGH = 40;
    static constexpr int DENSITY_VERY_HIGH = 50;
    static constexpr int DENSITY_HD = 60;
    static constexpr int DENSITY_560 = 65;
    static constexpr int DENSITY_2HD = 70;
    static constexpr int DENSITY_4K = 80;

    /// Picker type code of a list of strings.
    static constexpr int PICKER_TYPE_STRINGS = 4;

    static Display& getInstance();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Starts the application on the installed port: keeps the lifecycle for the port's callbacks,
    /// starts the EDT and hands the calling thread to the port's application loop (which a windowed
    /// port never leaves). When launching has finished, a lifecycle that is also a Runnable is queued
    /// with callSerially. Throws std::logic_error without a port or an event dispatch.
    void init(std::shared_ptr<Lifecycle> lifecycle);
    /// The lifecycle given to init, or null; ports deliver the platform's callbacks to it.
    std::shared_ptr<Lifecycle> getLifecycle() const;

    /// Installs the event loop that runs on the EDT (a port does this before init).
    void setEventDispatch(std::shared_ptr<EventDispatch> dispatch);
    std::shared_ptr<EventDispatch> getEventDispatch() const;
    /// Whether the calling thread is the EDT; safe from any thread.
    bool isEdt() const;

    /// The form being shown (a dialog while one is open), or null; safe from any thread.
    std::shared_ptr<Form> getCurrent() const;
    /// Called by the UI layer when a form or dialog is shown.
    void setCurrent(std::shared_ptr<Form> form);

    /// The port's clock in milliseconds.
    std::int64_t currentTimeMillis() const;

    /// Installs the platform; the previous one, if any, is released.
    void setPort(std::shared_ptr<Port> port);
    Port& getPort() const;
    bool hasPort() const;

    int getDeviceDensity() const;
    /// Millimetres (whole) to pixels on the current screen.
    int convertToPixels(int dipCount, bool horizontal) const;
    int getDisplayWidth() const;
    int getDisplayHeight() const;
    bool isPortrait() const;

    /// Opens a file of the application's resource bundle. Names are bundle paths such as "/theme.res";
    /// nothing outside the bundle directory is reachable ("..", NUL bytes and empty names answer null).
    /// The anchor is accepted for the callers' sake and plays no part in the lookup.
    std::unique_ptr<std::istream> getResourceAsStream(const void* anchor, const std::string& name) const;
    /// Why name cannot be read from the bundle, for a message: it names the bundle folder and what is
    /// wrong ("/theme.res in /usr/share/bandora-free does not exist", "... is a FIFO, not a file", "... is
    /// a folder, not a file", "... is empty").
    std::string describeUnreadableResource(const std::string& name) const;

    std::string getPlatformName() const;
    std::vector<std::string> getPlatformOverrides() const;

    std::shared_ptr<SoftReference> createSoftWeakRef(std::shared_ptr<void> object);
    /// The object behind a soft reference, or null when the reference (or the object) is gone.
    std::shared_ptr<void> extractHardRef(const std::shared_ptr<SoftReference>& ref) const;
    /// Drops every soft reference made so far, as the platform does under memory pressure.
    void dropSoftReferences();

    void setProperty(const std::string& key, const std::string& value);
    std::string getProperty(const std::string& key, const std::string& defaultValue) const;

    bool hasNativeTheme() const;
    /// Asks the registered installer to install the platform's theme; nothing happens without one.
    void installNativeTheme();
    void setNativeThemeInstaller(NativeThemeInstaller* installer);

    /// Queues a task for the EDT; safe from any thread. Tasks run one at a time in the order queued,
    /// after the event being handled, also from the loop of a modal dialog.
    void callSerially(std::function<void()> task);
    SerialQueue& getSerialQueue() { return serialQueue_; }

    /// Hands a URL to the platform's browser.
    void execute(const std::string& url);

private:
    Display() = default;

    mutable std::mutex mutex_;
    std::shared_ptr<Port> port_;
    std::map<std::string, std::string> properties_;
    std::vector<std::weak_ptr<SoftReference>> softRefs_;
    NativeThemeInstaller* nativeThemeInstaller_ = nullptr;
    SerialQueue serialQueue_;
    std::shared_ptr<Lifecycle> lifecycle_;
    std::shared_ptr<EventDispatch> dispatch_;
    std::shared_ptr<Form> current_;
};

}  // namespace kit
