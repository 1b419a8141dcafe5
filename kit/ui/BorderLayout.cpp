#include "kit/ui/BorderLayout.h"

#include <algorithm>
#include <stdexcept>

#include "kit/ui/Container.h"

namespace kit {

namespace {

constexpr const char* kNames[] = {BorderLayout::NORTH, BorderLayout::SOUTH, BorderLayout::EAST, BorderLayout::WEST,
                                  BorderLayout::CENTER};

struct Outer {
    int width, height;
};

Outer outerPreferred(Component* c) {
    if (c == nullptr) return {0, 0};
    Dimension pref = c->getPreferredSize();
    return {pref.getWidth() + c->getMarginPx(Component::LEFT) + c->getMarginPx(Component::RIGHT),
            pref.getHeight() + c->getMarginPx(Component::TOP) + c->getMarginPx(Component::BOTTOM)};
}

// The outer size of c when its outer box can be at most width wide.
Outer outerWithin(Component* c, int width) {
    if (c == nullptr) return {0, 0};
    int margins = c->getMarginPx(Component::LEFT) + c->getMarginPx(Component::RIGHT);
    if (width - margins <= 0) return outerPreferred(c);
    Dimension pref = c->getPreferredSizeWithin(width - margins);
    return {pref.getWidth() + margins,
            pref.getHeight() + c->getMarginPx(Component::TOP) + c->getMarginPx(Component::BOTTOM)};
}

int horizontalMargins(Component* c) {
    return c->getMarginPx(Component::LEFT) + c->getMarginPx(Component::RIGHT);
}

int verticalMargins(Component* c) {
    return c->getMarginPx(Component::TOP) + c->getMarginPx(Component::BOTTOM);
}

int outerMinimumWidth(Component* c) {
    return c == nullptr ? 0 : c->getMinimumWidth() + horizontalMargins(c);
}

// The least outer height of c in an outer box width wide.
int outerMinimumHeight(Component* c, int width) {
    if (c == nullptr) return 0;
    return c->getMinimumHeightWithin(std::max(1, width - horizontalMargins(c))) + verticalMargins(c);
}

// Places c inside the outer box (x, y, w, h), less its margins.
void place(Component* c, int x, int y, int w, int h) {
    if (c == nullptr) return;
    int left = c->getMarginPx(Component::LEFT);
    int top = c->getMarginPx(Component::TOP);
    c->setBounds(x + left, y + top, std::max(0, w - left - c->getMarginPx(Component::RIGHT)),
                 std::max(0, h - top - c->getMarginPx(Component::BOTTOM)));
}

}  // namespace

int BorderLayout::slotOf(const std::string& constraint) {
    if (constraint.empty()) return Center;
    for (int i = 0; i < SlotCount; ++i) {
        if (constraint == kNames[i]) return i;
    }
    throw std::invalid_argument("BorderLayout: unknown position \"" + constraint + "\"");
}

Component* BorderLayout::addLayoutComponent(const std::string& constraint, Component& child) {
    int slot = slotOf(constraint);
    Component* previous = slots_[slot];
    slots_[slot] = &child;
    return previous;
}

void BorderLayout::removeLayoutComponent(Component& child) {
    for (auto& slot : slots_) {
        if (slot == &child) slot = nullptr;
    }
}

std::string BorderLayout::getComponentConstraint(const Component& child) const {
    for (int i = 0; i < SlotCount; ++i) {
        if (slots_[i] == &child) return kNames[i];
    }
    return {};
}

Component* BorderLayout::getComponentAt(const std::string& position) const { return slots_[slotOf(position)]; }

Component* BorderLayout::visible(Slot slot) const {
    Component* c = slots_[slot];
    return c != nullptr && c->isVisible() ? c : nullptr;
}

void BorderLayout::layoutContainer(Container& parent) {
    const int left = parent.getInsetPx(Component::LEFT);
    const int top = parent.getInsetPx(Component::TOP);
    const int right = parent.getWidth() - parent.getInsetPx(Component::RIGHT);
    const int bottom = parent.getHeight() - parent.getInsetPx(Component::BOTTOM);
    int northH = outerPreferred(visible(North)).height;
    int southH = outerPreferred(visible(South)).height;
    int westW = outerPreferred(visible(West)).width;
    int eastW = outerPreferred(visible(East)).width;
    int middleTop = top + northH;
    int middleBottom = std::max(middleTop, bottom - southH);
    place(visible(North), left, top, right - left, northH);
    place(visible(South), left, middleBottom, right - left, southH);
    place(visible(West), left, middleTop, westW, middleBottom - middleTop);
    place(visible(East), right - eastW, middleTop, eastW, middleBottom - middleTop);
    place(visible(Center), left + westW, middleTop, std::max(0, right - eastW - left - westW), middleBottom - middleTop);
}

Dimension BorderLayout::getPreferredSize(Container& parent) {
    return measure(parent, std::nullopt);
}

Dimension BorderLayout::getPreferredSizeWithin(Container& parent, int width) {
    return measure(parent, width - parent.getInsetPx(Component::LEFT) - parent.getInsetPx(Component::RIGHT));
}

int BorderLayout::getMinimumWidth(Container& parent) {
    const int sides = outerPreferred(visible(West)).width + outerPreferred(visible(East)).width;
    return std::max({outerMinimumWidth(visible(North)), outerMinimumWidth(visible(South)),
                     sides + outerMinimumWidth(visible(Center))}) +
           parent.getInsetPx(Component::LEFT) + parent.getInsetPx(Component::RIGHT);
}

int BorderLayout::getMinimumHeightWithin(Container& parent, int width) {
    const int inner = width - parent.getInsetPx(Component::LEFT) - parent.getInsetPx(Component::RIGHT);
    const int westW = outerPreferred(visible(West)).width;
    const int eastW = outerPreferred(visible(East)).width;
    const int middle =
        std::max({outerMinimumHeight(visible(West), westW), outerMinimumHeight(visible(East), eastW),
                  outerMinimumHeight(visible(Center), inner - westW - eastW)});
    return outerWithin(visible(North), inner).height + outerWithin(visible(South), inner).height + middle +
           parent.getInsetPx(Component::TOP) + parent.getInsetPx(Component::BOTTOM);
}

Dimension BorderLayout::measure(Container& parent, std::optional<int> innerWidth) const {
    auto across = [&](Component* c, int width) {
        return innerWidth ? outerWithin(c, width) : outerPreferred(c);
    };
    const int inner = innerWidth.value_or(0);
    // West and east keep their preferred widths, as when they are placed.
    Outer west = outerPreferred(visible(West));
    Outer east = outerPreferred(visible(East));
    Outer north = across(visible(North), inner);
    Outer south = across(visible(South), inner);
    Outer center = across(visible(Center), inner - west.width - east.width);
    int width = std::max({north.width, south.width, west.width + center.width + east.width});
    int height = north.height + south.height + std::max({west.height, center.height, east.height});
    return Dimension(width + parent.getInsetPx(Component::LEFT) + parent.getInsetPx(Component::RIGHT),
                     height + parent.getInsetPx(Component::TOP) + parent.getInsetPx(Component::BOTTOM));
}

}  // namespace kit
