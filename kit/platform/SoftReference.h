#pragma once
#include <memory>
#include <mutex>

namespace kit {

/// A reference the platform may drop when it wants the memory back; until then it keeps its object
/// alive. Display::createSoftWeakRef makes one and Display::dropSoftReferences drops them all.
class SoftReference {
public:
    explicit SoftReference(std::shared_ptr<void> object) : object_(std::move(object)) {}

    /// The object, or null once the reference was dropped.
    std::shared_ptr<void> get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return object_;
    }

    void drop() {
        std::shared_ptr<void> released;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released.swap(object_);
        }
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<void> object_;
};

}  // namespace kit
