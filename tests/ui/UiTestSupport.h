#pragma once
// Shared helpers of the UI tests: a headless port per test and components of exact sizes.
#include <memory>
#include <ostream>

#include "kit/port/HeadlessPort.h"
#include "kit/ui/Component.h"
#include "kit/ui/Container.h"

namespace uitest {

/// A component of a fixed preferred size with no margin, padding or border.
inline std::shared_ptr<kit::Component> fixed(int width, int height) {
    auto c = std::make_shared<kit::Component>("TestBox");
    c->getStyle().setMargin(0, 0, 0, 0);
    c->getStyle().setPadding(0, 0, 0, 0);
    c->getStyle().setBorder(nullptr);
    c->setPreferredSize(kit::Dimension(width, height));
    return c;
}

/// A container with no margin, padding or border.
inline std::shared_ptr<kit::Container> bare(std::shared_ptr<kit::Layout> layout) {
    auto c = std::make_shared<kit::Container>(std::move(layout), "TestContainer");
    c->getStyle().setMargin(0, 0, 0, 0);
    c->getStyle().setPadding(0, 0, 0, 0);
    c->getStyle().setBorder(nullptr);
    return c;
}

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

inline Rect boundsOf(const kit::Component& c) { return {c.getX(), c.getY(), c.getWidth(), c.getHeight()}; }

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << '{' << r.x << ',' << r.y << ' ' << r.w << 'x' << r.h << '}';
}

}  // namespace uitest

namespace kit {
inline void PrintTo(const Dimension& d, std::ostream* out) { *out << d.getWidth() << 'x' << d.getHeight(); }
}  // namespace kit
