#pragma once
#include "kit/ui/Layout.h"

namespace kit {

/// Children left to right at their preferred sizes in the order added, wrapping to a new row when
/// the next one does not fit the width (a horizontally scrollable container never wraps).
class FlowLayout : public Layout {
public:
    FlowLayout() = default;

    void layoutContainer(Container& parent) override;
    /// All children in one row when the container has no width yet; otherwise wrapped at its width.
    Dimension getPreferredSize(Container& parent) override;
    bool isWidthDependent() const override { return true; }

private:
    /// Places (or, when place is false, only measures) the children; answers the size used.
    Dimension flow(Container& parent, int availableWidth, bool place);
};

}  // namespace kit
