#pragma once
#include <vector>

#include "kit/ui/Layout.h"

namespace kit {

/// A grid of rows x columns filled row by row in the order children are added. Each column is as
/// wide as its widest child, each row as tall as its tallest; a child fills its cell. Children
/// beyond rows x columns open further rows.
class TableLayout : public Layout {
public:
    /// Throws std::invalid_argument unless both counts are at least 1.
    TableLayout(int rows, int columns);

    int getRows() const { return rows_; }
    int getColumns() const { return columns_; }
    void layoutContainer(Container& parent) override;
    Dimension getPreferredSize(Container& parent) override;

private:
    struct Grid {
        std::vector<int> columnWidths;
        std::vector<int> rowHeights;
    };
    Grid measure(Container& parent) const;

    int rows_;
    int columns_;
};

}  // namespace kit
