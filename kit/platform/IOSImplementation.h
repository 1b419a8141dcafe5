#pragma once
#include <memory>
#include <string>

namespace kit {

/// What the start-up class hands to the port besides the Lifecycle: the application's main class and
/// the mode of the native look. Both are kept for the port; set and read on the EDT.
class IOSImplementation {
public:
    /// The application's main object; the port reaches it only through kit callback interfaces.
    static void setMainClass(std::shared_ptr<void> mainClass);
    static std::shared_ptr<void> getMainClass();

    /// Which native look a theme asking for the native theme gets: "auto" lets the port choose.
    static void setIosMode(const std::string& mode);
    static std::string getIosMode();

private:
    IOSImplementation() = delete;
};

}  // namespace kit
