#include "kit/ui/BoxLayout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "kit/ui/Container.h"

namespace kit {

namespace {

// The four sides seen from the axis: "main" runs along it, "cross" across it.
struct Axis {
    int mainBefore, mainAfter, crossBefore, crossAfter;
};

constexpr Axis kAlongY{Component::TOP, Component::BOTTOM, Component::LEFT, Component::RIGHT};
constexpr Axis kAlongX{Component::LEFT, Component::RIGHT, Component::TOP, Component::BOTTOM};

}  // namespace

BoxLayout::BoxLayout(int axis) : axis_(axis) {
    if (axis != X_AXIS && axis != Y_AXIS) {
        throw std::invalid_argument("BoxLayout: axis must be 1 (X) or 2 (Y), not " + std::to_string(axis));
    }
}

void BoxLayout::layoutContainer(Container& parent) {
    const bool alongY = axis_ == Y_AXIS;
    const Axis a = alongY ? kAlongY : kAlongX;
    const int crossSize = alongY ? parent.getWidth() : parent.getHeight();
    const int crossAvailable = crossSize - parent.getInsetPx(a.crossBefore) - parent.getInsetPx(a.crossAfter);
    int pos = parent.getInsetPx(a.mainBefore);
    for (const auto& child : parent.getChildren()) {
        if (!child->isVisible()) continue;
        int crossPos = parent.getInsetPx(a.crossBefore) + child->getMarginPx(a.crossBefore);
        int cross = std::max(0, crossAvailable - child->getMarginPx(a.crossBefore) - child->getMarginPx(a.crossAfter));
        pos += child->getMarginPx(a.mainBefore);
        // The cross size goes first so that wrapping children measure at the width they get.
        if (alongY) {
            child->setBounds(crossPos, pos, cross, child->getHeight());
            int main = child->getPreferredH();
            child->setBounds(crossPos, pos, cross, main);
            pos += main;
        } else {
            child->setBounds(pos, crossPos, child->getWidth(), cross);
            int main = child->getPreferredW();
            child->setBounds(pos, crossPos, main, cross);
            pos += main;
        }
        pos += child->getMarginPx(a.mainAfter);
    }
}

Dimension BoxLayout::getPreferredSize(Container& parent) {
    return measure(parent, std::nullopt);
}

Dimension BoxLayout::getPreferredSizeWithin(Container& parent, int width) {
    if (axis_ != Y_AXIS) return measure(parent, std::nullopt);
    return measure(parent, width - parent.getInsetPx(Component::LEFT) - parent.getInsetPx(Component::RIGHT));
}

int BoxLayout::getMinimumWidth(Container& parent) {
    if (axis_ != Y_AXIS) return getPreferredSize(parent).getWidth();
    return widestChildMinimumWidth(parent);
}

Dimension BoxLayout::measure(Container& parent, std::optional<int> innerWidth) const {
    const bool alongY = axis_ == Y_AXIS;
    const Axis a = alongY ? kAlongY : kAlongX;
    int main = 0;
    int cross = 0;
    for (const auto& child : parent.getChildren()) {
        if (!child->isVisible()) continue;
        int within = innerWidth ? *innerWidth - child->getMarginPx(Component::LEFT) -
                                      child->getMarginPx(Component::RIGHT)
                                : 0;
        Dimension pref = within > 0 ? child->getPreferredSizeWithin(within) : child->getPreferredSize();
        int childMain = alongY ? pref.getHeight() : pref.getWidth();
        int childCross = alongY ? pref.getWidth() : pref.getHeight();
        main += childMain + child->getMarginPx(a.mainBefore) + child->getMarginPx(a.mainAfter);
        cross = std::max(cross, childCross + child->getMarginPx(a.crossBefore) + child->getMarginPx(a.crossAfter));
    }
    main += parent.getInsetPx(a.mainBefore) + parent.getInsetPx(a.mainAfter);
    cross += parent.getInsetPx(a.crossBefore) + parent.getInsetPx(a.crossAfter);
    return alongY ? Dimension(cross, main) : Dimension(main, cross);
}

}  // namespace kit
