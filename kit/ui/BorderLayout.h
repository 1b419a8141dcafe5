#pragma once
#include <array>
#include <optional>
#include <string>

#include "kit/ui/Layout.h"

namespace kit {

/// Up to five children at the edges and in the centre: north and south span the width at their
/// preferred heights, west and east take their preferred widths between them, the centre gets the
/// rest. Adding at a position replaces the child that held it; no constraint means "Center".
class BorderLayout : public Layout {
public:
    static constexpr const char* NORTH = "North";
    static constexpr const char* SOUTH = "South";
    static constexpr const char* EAST = "East";
    static constexpr const char* WEST = "West";
    static constexpr const char* CENTER = "Center";

    BorderLayout() = default;

    void layoutContainer(Container& parent) override;
    Dimension getPreferredSize(Container& parent) override;
    /// North and south measured within the inner width, the centre within what west and east leave.
    Dimension getPreferredSizeWithin(Container& parent, int width) override;
    /// West and east keep their preferred widths; north, south and the centre may be as narrow as they go.
    int getMinimumWidth(Container& parent) override;
    /// North and south at their heights within the width; west, east and the centre, which take the
    /// height that is left, at their least heights.
    int getMinimumHeightWithin(Container& parent, int width) override;
    /// Throws std::invalid_argument for a constraint that names no position.
    Component* addLayoutComponent(const std::string& constraint, Component& child) override;
    void removeLayoutComponent(Component& child) override;
    std::string getComponentConstraint(const Component& child) const override;

    /// The child at a position, or null.
    Component* getComponentAt(const std::string& position) const;

private:
    enum Slot { North, South, East, West, Center, SlotCount };
    static int slotOf(const std::string& constraint);
    Component* visible(Slot slot) const;
    /// The preferred size, with wrapping children measured within innerWidth when it is given.
    Dimension measure(Container& parent, std::optional<int> innerWidth) const;

    std::array<Component*, SlotCount> slots_{};
};

}  // namespace kit
