#pragma once
// Where the icon chooser draws the icons of a file and which icon a point of
// its picture area stands for. The icons lie in rows of ten 40-pixel cells,
// icon i in column i mod 10 of row i div 10; the area shows four whole rows
// and, for a file with more, scrolls by whole rows, so that every cell on
// screen is the icon drawn in it. Portable.

#include <optional>

namespace IconSelectLayout {

// Sizes at 96 DPI.
constexpr int CellSize = 40;
constexpr int Columns = 10;
constexpr int VisibleRows = 4;
// The picture area (Pic1) and where an icon sits in its cell.
constexpr int AreaWidth = 401;
constexpr int AreaHeight = 161;
constexpr int IconInset = 4;
constexpr int IconSize = 32;
// The off-screen images are a cell wider and higher than the area, and a cell
// higher than all rows of the file, so that the last rows shown have room below.
constexpr int ImageWidth = AreaWidth + CellSize;

// The pixel sizes at a DPI, each scaled from 96 DPI.
struct Metrics {
    int CellSize = IconSelectLayout::CellSize;
    int AreaWidth = IconSelectLayout::AreaWidth;
    int AreaHeight = IconSelectLayout::AreaHeight;
    int IconInset = IconSelectLayout::IconInset;
    int IconSize = IconSelectLayout::IconSize;
    int ImageWidth() const { return AreaWidth + CellSize; }
};
constexpr Metrics At96;
Metrics MetricsAt(int dpi);

struct Point {
    int X = 0;
    int Y = 0;
    bool operator==(const Point&) const = default;
};

int RowCount(int iconCount);
int ImageHeight(int iconCount, const Metrics& metrics = At96);
bool Scrolls(int iconCount);
// The last row that can be the first one shown.
int LastTopRow(int iconCount);
int ClampTopRow(int topRow, int iconCount);

// Top-left corner of icon `index`'s cell in the images of all rows.
Point CellOrigin(int index, const Metrics& metrics = At96);

// The icon drawn at (x, y) of the area while its first row shows row `topRow`;
// nothing for a point beside the icons or outside the area.
std::optional<int> IconAt(int x, int y, int topRow, int iconCount, const Metrics& metrics = At96);

// The first row to show so that icon `index` can be seen, moving from `topRow`
// as little as possible.
int TopRowShowing(int index, int topRow, int iconCount);

} // namespace IconSelectLayout
