/*
 * Helper for layouts that stack or wrap their children: it finds the widest visible child minimum,
 * margins included, and adds the parent's side insets.
 */
#include "kit/ui/Layout.h"

#include <algorithm>

#include "kit/ui/Container.h"

namespace kit {

int Layout::widestChildMinimumWidth(Container& parent) {
    int widest = 0;
    for (const auto& child : parent.getChildren()) {
        // Hidden children take no space, so they never widen the result.
        if (!child->isVisible()) continue;
        widest = std::max(widest, child->getMinimumWidth() + child->getMarginPx(Component::LEFT) +
                                      child->getMarginPx(Component::RIGHT));
    }
    return widest + parent.getInsetPx(Component::LEFT) + parent.getInsetPx(Component::RIGHT);
}

}  // namespace kit
