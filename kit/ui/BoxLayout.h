#pragma once
#include <optional>

#include "kit/ui/Layout.h"

namespace kit {

/// Children in one line along an axis, each at its preferred length on that axis and stretched
/// across the other: along Y a stack filling the width, along X a row filling the height.
class BoxLayout : public Layout {
public:
    static constexpr int X_AXIS = 1;
    static constexpr int Y_AXIS = 2;

    /// Throws std::invalid_argument for an axis other than X_AXIS or Y_AXIS.
    explicit BoxLayout(int axis);

    int getAxis() const { return axis_; }
    void layoutContainer(Container& parent) override;
    Dimension getPreferredSize(Container& parent) override;
    /// Along Y, each child is measured within the inner width less its margins; along X the width
    /// changes nothing.
    Dimension getPreferredSizeWithin(Container& parent, int width) override;
    /// Along Y, the widest child at its narrowest (each child takes the whole width); along X, the
    /// children side by side at their preferred widths, as they are placed.
    int getMinimumWidth(Container& parent) override;

private:
    /// The preferred size, children measured within innerWidth (less their margins) when it is given.
    Dimension measure(Container& parent, std::optional<int> innerWidth) const;

    int axis_;
};

}  // namespace kit
