/*
 * Lays out a container's children in a grid with a fixed column count, filled row by row in child
 * order. measure works out each column's width and each row's height from the visible children's
 * preferred sizes plus their margins. layoutContainer turns those sizes into running offsets from
 * the parent's top and left insets and gives each child its whole cell, less its margins.
 * getPreferredSize adds up the same sizes and the parent's insets. Both public methods call
 * measure again each time, so nothing is cached between calls.
 */
#include "kit/ui/TableLayout.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "kit/ui/Container.h"

namespace kit {

TableLayout::TableLayout(int rows, int columns) : rows_(rows), columns_(columns) {
    if (rows < 1 || columns < 1) {
        throw std::invalid_argument("TableLayout: " + std::to_string(rows) + " x " + std::to_string(columns) +
                                    " cells; both counts must be at least 1");
    }
}

// Hidden children keep their cells, so the cells after them do not move.
TableLayout::Grid TableLayout::measure(Container& parent) const {
    const auto& children = parent.getChildren();
    // The row count is the larger of the configured rows and the rows the children need, rounded
    // up: 7 children in 3 columns on a 2 x 3 table give max(2, (7 + 2) / 3 = 3) = 3 rows.
    int rows = std::max(rows_, static_cast<int>((children.size() + columns_ - 1) / columns_));
    Grid grid{std::vector<int>(static_cast<std::size_t>(columns_), 0), std::vector<int>(static_cast<std::size_t>(rows), 0)};
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& child = children[i];
        if (!child->isVisible()) continue;
        Dimension pref = child->getPreferredSize();
        // Child i goes to column i % columns and row i / columns, so with 3 columns child 4 lands
        // in row 1, column 1. A hidden child still takes up its index but adds nothing to the
        // sizes.
        auto& w = grid.columnWidths[i % static_cast<std::size_t>(columns_)];
        auto& h = grid.rowHeights[i / static_cast<std::size_t>(columns_)];
        w = std::max(w, pref.getWidth() + child->getMarginPx(Component::LEFT) + child->getMarginPx(Component::RIGHT));
        h = std::max(h, pref.getHeight() + child->getMarginPx(Component::TOP) + child->getMarginPx(Component::BOTTOM));
    }
    return grid;
}

void TableLayout::layoutContainer(Container& parent) {
    Grid grid = measure(parent);
    const auto& children = parent.getChildren();
    std::vector<int> xs(grid.columnWidths.size());
    std::vector<int> ys(grid.rowHeights.size());
    // After exclusive_scan, xs[c] is the left inset plus the widths of the columns before c:
    // widths {40, 60, 20} with an inset of 5 give xs {5, 45, 105}.
    std::exclusive_scan(grid.columnWidths.begin(), grid.columnWidths.end(), xs.begin(), parent.getInsetPx(Component::LEFT));
    std::exclusive_scan(grid.rowHeights.begin(), grid.rowHeights.end(), ys.begin(), parent.getInsetPx(Component::TOP));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& child = children[i];
        if (!child->isVisible()) continue;
        std::size_t column = i % static_cast<std::size_t>(columns_);
        std::size_t row = i / static_cast<std::size_t>(columns_);
        int left = child->getMarginPx(Component::LEFT);
        int top = child->getMarginPx(Component::TOP);
        // The child takes its cell less its margins on each side, and neither size goes below 0.
        child->setBounds(xs[column] + left, ys[row] + top,
                         std::max(0, grid.columnWidths[column] - left - child->getMarginPx(Component::RIGHT)),
                         std::max(0, grid.rowHeights[row] - top - child->getMarginPx(Component::BOTTOM)));
    }
}

// With no visible children every column and row is 0 wide or tall, so the result is just the
// parent's insets.
Dimension TableLayout::getPreferredSize(Container& parent) {
    Grid grid = measure(parent);
    int width = std::accumulate(grid.columnWidths.begin(), grid.columnWidths.end(), 0);
    int height = std::accumulate(grid.rowHeights.begin(), grid.rowHeights.end(), 0);
    return Dimension(width + parent.getInsetPx(Component::LEFT) + parent.getInsetPx(Component::RIGHT),
                     height + parent.getInsetPx(Component::TOP) + parent.getInsetPx(Component::BOTTOM));
}

}  // namespace kit
