#include "kit/ui/FlowLayout.h"

#include <algorithm>
#include <limits>

#include "kit/ui/Container.h"

namespace kit {

Dimension FlowLayout::flow(Container& parent, int availableWidth, bool place) {
    const int left = parent.getInsetPx(Component::LEFT);
    const int top = parent.getInsetPx(Component::TOP);
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int widest = 0;
    for (const auto& child : parent.getChildren()) {
        if (!child->isVisible()) continue;
        int mLeft = child->getMarginPx(Component::LEFT);
        int mRight = child->getMarginPx(Component::RIGHT);
        int mTop = child->getMarginPx(Component::TOP);
        // Measured within a whole row, not what is left of this one: a child that would wrap in the
        // rest of the row starts a new row instead.
        int within = availableWidth == std::numeric_limits<int>::max() ? 0 : availableWidth - mLeft - mRight;
        Dimension pref = within > 0 ? child->getPreferredSizeWithin(within) : child->getPreferredSize();
        int outerW = mLeft + pref.getWidth() + mRight;
        int outerH = mTop + pref.getHeight() + child->getMarginPx(Component::BOTTOM);
        if (x > 0 && x + outerW > availableWidth) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        if (place) child->setBounds(left + x + mLeft, top + y + mTop, pref.getWidth(), pref.getHeight());
        x += outerW;
        rowHeight = std::max(rowHeight, outerH);
        widest = std::max(widest, x);
    }
    return Dimension(widest, y + rowHeight);
}

void FlowLayout::layoutContainer(Container& parent) {
    int available = parent.isScrollableX()
                        ? std::numeric_limits<int>::max()
                        : parent.getWidth() - parent.getInsetPx(Component::LEFT) - parent.getInsetPx(Component::RIGHT);
    flow(parent, available, true);
}

// The width to wrap at is what the container could get: the inner width of its own parent when that
// is known (not its own current width, which may be a narrower one from an earlier layout).
static int wrapWidth(Container& parent) {
    if (parent.isScrollableX()) return std::numeric_limits<int>::max();
    int outer = parent.getWidth();
    if (Container* holder = parent.getParent(); holder != nullptr && holder->getWidth() > 0 && !holder->isScrollableX()) {
        outer = holder->getWidth() - holder->getInsetPx(Component::LEFT) - holder->getInsetPx(Component::RIGHT) -
                parent.getMarginPx(Component::LEFT) - parent.getMarginPx(Component::RIGHT);
    }
    return outer > 0 ? outer : std::numeric_limits<int>::max();
}

Dimension FlowLayout::getPreferredSize(Container& parent) {
    return getPreferredSizeWithin(parent, wrapWidth(parent));
}

Dimension FlowLayout::getPreferredSizeWithin(Container& parent, int width) {
    const int insetsW = parent.getInsetPx(Component::LEFT) + parent.getInsetPx(Component::RIGHT);
    const int insetsH = parent.getInsetPx(Component::TOP) + parent.getInsetPx(Component::BOTTOM);
    int available = parent.isScrollableX() || width == std::numeric_limits<int>::max()
                        ? std::numeric_limits<int>::max()
                        : width - insetsW;
    Dimension used = flow(parent, available, false);
    return Dimension(used.getWidth() + insetsW, used.getHeight() + insetsH);
}

int FlowLayout::getMinimumWidth(Container& parent) {
    return widestChildMinimumWidth(parent);
}

}  // namespace kit
