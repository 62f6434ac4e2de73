/*
 * Does the whole-number arithmetic of a scrolling grid of icon cells and stores nothing. RowCount
 * feeds the scroll limits, ClampTopRow keeps a first row within them, and IconAt and TopRowShowing
 * both begin by clamping, so a first row out of range is corrected on the way.
 */
#include "icon_select_layout.h"

#include "dpi_scale.h"

#include <algorithm>

namespace IconSelectLayout {

Metrics MetricsAt(int dpi) {
    Metrics metrics;
    metrics.CellSize = ScaleFrom96(CellSize, dpi);
    metrics.AreaWidth = ScaleFrom96(AreaWidth, dpi);
    metrics.AreaHeight = ScaleFrom96(AreaHeight, dpi);
    metrics.IconInset = ScaleFrom96(IconInset, dpi);
    metrics.IconSize = ScaleFrom96(IconSize, dpi);
    return metrics;
}

int RowCount(int iconCount) {
    // Rounds up: 11 icons give (11 + 9) / 10 = 2 rows.
    return iconCount <= 0 ? 0 : (iconCount + Columns - 1) / Columns;
}

int ImageHeight(int iconCount, const Metrics& metrics) {
    // At 96 DPI four rows give max(201, 200) = 201, five give 240.
    return std::max(metrics.AreaHeight + metrics.CellSize,
                    (RowCount(iconCount) + 1) * metrics.CellSize);
}

bool Scrolls(int iconCount) {
    return RowCount(iconCount) > VisibleRows;
}

int LastTopRow(int iconCount) {
    return std::max(0, RowCount(iconCount) - VisibleRows);
}

int ClampTopRow(int topRow, int iconCount) {
    return std::clamp(topRow, 0, LastTopRow(iconCount));
}

Point CellOrigin(int index, const Metrics& metrics) {
    return {metrics.CellSize * (index % Columns), metrics.CellSize * (index / Columns)};
}

std::optional<int> IconAt(int x, int y, int topRow, int iconCount, const Metrics& metrics) {
    if (x < 0 || y < 0 || x >= metrics.AreaWidth || y >= metrics.AreaHeight)
        return std::nullopt;
    int column = x / metrics.CellSize;
    if (column >= Columns)
        return std::nullopt; // the last pixel column of the area lies beside the tenth cell
    int index = (ClampTopRow(topRow, iconCount) + y / metrics.CellSize) * Columns + column;
    if (index >= iconCount)
        return std::nullopt;
    return index;
}

int TopRowShowing(int index, int topRow, int iconCount) {
    topRow = ClampTopRow(topRow, iconCount);
    if (index < 0 || index >= iconCount)
        return topRow;
    int row = index / Columns;
    if (row < topRow)
        return row;
    // Puts the icon in the last visible row: icon 57 with first row 0 lies in row 5, so row 5 - 4
    // + 1 = 2 comes first.
    if (row >= topRow + VisibleRows)
        return ClampTopRow(row - VisibleRows + 1, iconCount);
    return topRow;
}

} // namespace IconSelectLayout
