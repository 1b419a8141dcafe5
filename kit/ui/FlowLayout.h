#pragma once
#include "kit/ui/Layout.h"

namespace kit {

/// Children left to right at their preferred sizes in the order added, wrapping to a new row when
/// the next one does not fit the width (a horizontally scrollable container never wraps). A child
/// whose height follows its width (wrapping text) is measured within the container's inner width,
/// so it wraps inside the container rather than running past its edge.
class FlowLayout : public Layout {
public:
    FlowLayout() = default;

    void layoutContainer(Container& parent) override;
    /// Wrapped at the width the container's parent can give it (its own width before the parent has
    /// one; one row while neither is known).
    Dimension getPreferredSize(Container& parent) override;
    Dimension getPreferredSizeWithin(Container& parent, int width) override;
    /// The widest child at its narrowest: narrower rows hold one child each.
    int getMinimumWidth(Container& parent) override;
    bool isWidthDependent() const override { return true; }

private:
    /// Places (or, when place is false, only measures) the children; answers the size used.
    Dimension flow(Container& parent, int availableWidth, bool place);
};

}  // namespace kit
