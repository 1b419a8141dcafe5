#pragma once
#include <memory>
#include <mutex>

namespace kit {
class Form;
}

namespace bandora {
class Bandora;
}

namespace bandorafree {

/// The free edition's lifecycle: installs the theme, starts analytics and builds the main form on the
/// first start, shows the form kept by the last stop on later starts.
///
/// init and start run on the EDT, stop and destroy on the platform's main thread.
class Bandora {
public:
    Bandora() = default;
    Bandora(const Bandora&) = delete;
    Bandora& operator=(const Bandora&) = delete;

    /// Installs the first theme of "/theme" (with its overlays); any failure is printed as one line and
    /// the built-in theme stays. The context is not used.
    void init(const void* context);
    /// Shows the kept form or, the first time, starts analytics and builds the main form.
    void start();
    /// Keeps the form being shown.
    void stop();
    void destroy();

    /// The main form object made by the first start, or null before it.
    std::shared_ptr<bandora::Bandora> getMainForm() const;
    /// The form kept by the last stop, or null.
    std::shared_ptr<kit::Form> getCurrent() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<kit::Form> current;
    // Holds the main form object for the rest of the process: its listeners refer to it by reference.
    std::shared_ptr<bandora::Bandora> mainForm_;
};

}  // namespace bandorafree
