#include "icon_select_layout.h"

#include <algorithm>

namespace IconSelectLayout {

int RowCount(int iconCount) {
    return iconCount <= 0 ? 0 : (iconCount + Columns - 1) / Columns;
}

int ImageHeight(int iconCount) {
    return std::max(AreaHeight + CellSize, (RowCount(iconCount) + 1) * CellSize);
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

Point CellOrigin(int index) {
    return {CellSize * (index % Columns), CellSize * (index / Columns)};
}

std::optional<int> IconAt(int x, int y, int topRow, int iconCount) {
    if (x < 0 || y < 0 || x >= AreaWidth || y >= AreaHeight)
        return std::nullopt;
    int column = x / CellSize;
    if (column >= Columns)
        return std::nullopt; // the last pixel column of the area lies beside the tenth cell
    int index = (ClampTopRow(topRow, iconCount) + y / CellSize) * Columns + column;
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
    if (row >= topRow + VisibleRows)
        return ClampTopRow(row - VisibleRows + 1, iconCount);
    return topRow;
}

} // namespace IconSelectLayout
