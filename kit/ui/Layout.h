#pragma once
#include <string>

#include "kit/graphics/Dimension.h"

namespace kit {

class Component;
class Container;

/// Places a container's children. A layout sees sizes, margins and insets only, never a renderer.
class Layout {
public:
    virtual ~Layout() = default;

    /// Sets the bounds of every visible child of parent inside parent's insets.
    virtual void layoutContainer(Container& parent) = 0;
    /// Size parent wants for its children, including parent's insets.
    virtual Dimension getPreferredSize(Container& parent) = 0;
    /// Size parent wants when it can be at most width wide (insets included), its wrapping children
    /// measured at the widths they would get there. The default ignores the width.
    virtual Dimension getPreferredSizeWithin(Container& parent, int /*width*/) {
        return getPreferredSize(parent);
    }

    /// The narrowest parent (insets included) that shows every child whole; the default is the
    /// preferred width.
    virtual int getMinimumWidth(Container& parent) { return getPreferredSize(parent).getWidth(); }
    /// The least height of parent (insets included) that shows every child whole when parent is width
    /// wide; the default is the preferred height there, for a layout that gives each child its
    /// preferred height.
    virtual int getMinimumHeightWithin(Container& parent, int width) {
        return getPreferredSizeWithin(parent, width).getHeight();
    }

    /// Records the constraint a child was added with. Answers the child that held the same
    /// position before, which the container then removes, or null.
    virtual Component* addLayoutComponent(const std::string& /*constraint*/, Component& /*child*/) { return nullptr; }
    /// Forgets a child that left the container.
    virtual void removeLayoutComponent(Component& /*child*/) {}
    /// The constraint a child was added with; empty when none.
    virtual std::string getComponentConstraint(const Component& /*child*/) const { return {}; }
    /// Whether the preferred height depends on the container's width.
    virtual bool isWidthDependent() const { return false; }

protected:
    /// The narrowest parent (insets included) in which each visible child, margins included, fits
    /// whole on a line of its own: the minimum width of a layout that stacks or wraps its children.
    static int widestChildMinimumWidth(Container& parent);
};

}  // namespace kit
