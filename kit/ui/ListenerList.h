#pragma once
#include <algorithm>
#include <memory>
#include <vector>

namespace kit {

/// Listeners in the order added. Dispatch walks a snapshot, so a listener may remove (and add
/// again) itself or others during its own call; the snapshot also keeps a listener alive while it
/// runs after removing itself.
template <typename L>
class ListenerList {
public:
    void add(std::shared_ptr<L> listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    /// Removes the first entry of that listener; nothing happens when it is not in the list.
    void remove(const L* listener) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [listener](const std::shared_ptr<L>& l) { return l.get() == listener; });
        if (it != listeners_.end()) listeners_.erase(it);
    }
    bool empty() const { return listeners_.empty(); }
    std::size_t size() const { return listeners_.size(); }

    template <typename Fn>
    void fire(Fn&& call) const {
        const std::vector<std::shared_ptr<L>> snapshot = listeners_;
        for (const auto& listener : snapshot) call(*listener);
    }

private:
    std::vector<std::shared_ptr<L>> listeners_;
};

}  // namespace kit
