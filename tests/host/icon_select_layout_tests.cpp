// The icon chooser's layout: rows of ten cells, four rows shown, whole-row
// scrolling, and which icon a click stands for.

#include "icon_select_layout.h"

#include <gtest/gtest.h>

using namespace IconSelectLayout;

TEST(IconSelectLayout, LaysIconsOutInRowsOfTen) {
    EXPECT_EQ(CellOrigin(0), (Point{0, 0}));
    EXPECT_EQ(CellOrigin(2), (Point{80, 0}));
    EXPECT_EQ(CellOrigin(9), (Point{360, 0}));
    EXPECT_EQ(CellOrigin(10), (Point{0, 40}));
    EXPECT_EQ(CellOrigin(44), (Point{160, 160}));

    struct Case {
        int icons;
        int rows;
        int imageHeight;
        bool scrolls;
        int lastTopRow;
    } cases[] = {
        {-1, 0, 201, false, 0}, {0, 0, 201, false, 0},    {1, 1, 201, false, 0},
        {10, 1, 201, false, 0}, {11, 2, 201, false, 0},   {40, 4, 201, false, 0},
        {41, 5, 240, true, 1},  {184, 19, 800, true, 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RowCount(c.icons), c.rows) << c.icons;
        EXPECT_EQ(ImageHeight(c.icons), c.imageHeight) << c.icons;
        EXPECT_EQ(Scrolls(c.icons), c.scrolls) << c.icons;
        EXPECT_EQ(LastTopRow(c.icons), c.lastTopRow) << c.icons;
    }
}

TEST(IconSelectLayout, AClickStandsForTheIconDrawnUnderIt) {
    struct Case {
        int x;
        int y;
        int topRow;
        int icons;
        std::optional<int> icon;
    } cases[] = {
        {0, 0, 0, 5, 0},
        {39, 39, 0, 5, 0},
        {40, 0, 0, 5, 1},
        {199, 10, 0, 5, 4},
        {200, 10, 0, 5, std::nullopt}, // beside the last icon of the row
        {10, 45, 0, 5, std::nullopt},  // below a single row
        {10, 45, 0, 12, 10},           // the second row of a file with twelve
        {399, 10, 0, 12, 9},
        {400, 10, 0, 12, std::nullopt}, // the area's last pixel column
        {10, 0, 1, 45, 10},             // scrolled down by one row
        {170, 159, 1, 45, 44},
        {170, 120, 1, 45, 44},
        {10, 0, 7, 45, 10}, // a top row past the end shows the last rows
        {-1, 0, 0, 5, std::nullopt},
        {10, 161, 0, 60, std::nullopt},
        {10, 160, 0, 60, 40}, // the one pixel row of the fifth row that shows
        {10, 10, 0, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IconAt(c.x, c.y, c.topRow, c.icons), c.icon)
            << c.x << "," << c.y << " top " << c.topRow << " of " << c.icons;
}

TEST(IconSelectLayout, ScrollsJustFarEnoughToShowAnIcon) {
    struct Case {
        int index;
        int topRow;
        int icons;
        int shown;
    } cases[] = {
        {2, 0, 45, 0},      {39, 0, 45, 0},    {44, 0, 45, 1}, {5, 1, 45, 0}, {120, 0, 184, 9},
        {120, 12, 184, 12}, {183, 0, 184, 15}, {50, 0, 45, 0}, // past the last icon: stays
        {-3, 1, 45, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TopRowShowing(c.index, c.topRow, c.icons), c.shown)
            << c.index << " from " << c.topRow << " of " << c.icons;
}

TEST(IconSelectLayout, AtAnotherScaleCellsAndClicksScaleTogether) {
    const Metrics at144 = MetricsAt(144);
    EXPECT_EQ(at144.CellSize, 60);
    EXPECT_EQ(at144.AreaWidth, 602);
    EXPECT_EQ(at144.AreaHeight, 242);
    EXPECT_EQ(at144.IconInset, 6);
    EXPECT_EQ(at144.IconSize, 48);
    EXPECT_EQ(CellOrigin(12, at144), (Point{120, 60}));
    EXPECT_EQ(ImageHeight(45, at144), 6 * 60);
    EXPECT_EQ(IconAt(59, 59, 0, 12, at144), 0);
    EXPECT_EQ(IconAt(60, 0, 0, 12, at144), 1);
    EXPECT_EQ(IconAt(125, 61, 0, 12, at144), std::nullopt) << "beside the twelfth icon";
    EXPECT_EQ(IconAt(65, 61, 0, 12, at144), 11);
    EXPECT_EQ(IconAt(600, 10, 0, 12, at144), std::nullopt) << "beside the tenth cell";
    // Every icon's cell maps back to the icon at both scales.
    for (const Metrics& metrics : {At96, MetricsAt(120), at144, MetricsAt(192)})
        for (int index = 0; index < 40; ++index) {
            Point cell = CellOrigin(index, metrics);
            EXPECT_EQ(IconAt(cell.X + metrics.CellSize - 1, cell.Y, 0, 40, metrics), index);
            EXPECT_LE(metrics.IconInset * 2 + metrics.IconSize, metrics.CellSize);
        }
}
