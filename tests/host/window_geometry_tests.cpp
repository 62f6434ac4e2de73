// The main window's parts at each scale: the numbers of 96 DPI as designed,
// and at every other DPI parts that neither overlap nor leave the client area,
// with a grid that the resize handler derives back from that client area.

#include "dpi_scale.h"
#include "window_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DpiScale, ScalesOnceToTheNearestPixel) {
    struct Case {
        int pixels;
        int dpi;
        int scaled;
    } cases[] = {
        {56, 96, 56},  {56, 120, 70},   {56, 144, 84}, {56, 192, 112}, {21, 120, 26},
        {21, 144, 32}, {3, 144, 5},     {-3, 144, -5}, {1, 120, 1},    {1, 144, 2},
        {0, 144, 0},   {401, 144, 602}, {32, 168, 56}, {16, 480, 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleFrom96(c.pixels, c.dpi), c.scaled) << c.pixels << " at " << c.dpi;
}

TEST(DpiScale, FrameLinesAreWholePixels) {
    EXPECT_EQ(LineWidthAt(96), 1);
    EXPECT_EQ(LineWidthAt(144), 1);
    EXPECT_EQ(LineWidthAt(191), 1);
    EXPECT_EQ(LineWidthAt(192), 2);
    EXPECT_EQ(LineWidthAt(288), 3);
    EXPECT_EQ(UsableDpi(0), 96) << "a message naming no DPI";
    EXPECT_EQ(UsableDpi(10000), 96);
    EXPECT_EQ(UsableDpi(144), 144);
}

TEST(WindowGeometry, At96TheTitleStripIsExactlyFullWithFourColumns) {
    MainWindowGeometry g = MainWindowAt(96, 4, 2);
    EXPECT_EQ(g.Background, (PartRect{0, 0, 228, 168}));
    EXPECT_EQ(g.Grid, (PartRect{2, 28, 224, 112}));
    EXPECT_EQ(g.Title, (PartRect{2, 3, 112, 21}));
    EXPECT_EQ(g.Arrows, (PartRect{118, 3, 32, 21}));
    EXPECT_EQ(g.Settings, (PartRect{156, 3, 44, 21}));
    EXPECT_EQ(g.Pin, (PartRect{206, 4, 20, 20}));
    EXPECT_EQ(g.Cell, 56);
    EXPECT_EQ(g.IconSize, 32);
    EXPECT_EQ(g.IconLeft, 12);
    EXPECT_EQ(g.IconTop, 6);
    EXPECT_EQ(g.CaptionCentre, 28);
    EXPECT_EQ(g.CaptionTop, 40);
    EXPECT_EQ(g.SunkenFrameAround(g.Grid), (PartRect{0, 26, 227, 115}));
    // The client area of the window the launcher has always had under
    // Wine's 4-pixel frames: 5 x 3 cells in a 291 x 225 window.
    EXPECT_EQ(MainWindowAt(96, 5, 3).ClientSize(false, 0, 0), (PartSize{283, 198}));
    EXPECT_EQ(MainWindowAt(96, 5, 3).ClientSize(true, 10, 5), (PartSize{293, 203}));
}

namespace {

bool Overlap(const PartRect& a, const PartRect& b) {
    return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

bool Inside(const PartRect& inner, const PartRect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

} // namespace

TEST(WindowGeometry, AtEveryScaleThePartsLieApartInsideTheClientArea) {
    for (int dpi = 96; dpi <= 288; dpi += 24) {
        for (int columns : {4, 5, 7, 10}) {
            for (int rows : {1, 3, 10}) {
                SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(columns) + " x " +
                             std::to_string(rows));
                MainWindowGeometry g = MainWindowAt(dpi, columns, rows);
                EXPECT_EQ(g.Cell, ScaleFrom96(56, dpi));
                EXPECT_EQ(g.Grid.Width, columns * g.Cell);
                EXPECT_EQ(g.Grid.Height, rows * g.Cell);
                PartSize client = g.ClientSize(false, 0, 0);
                const PartRect clientArea = {0, 0, client.Width, client.Height};
                // The strip's parts and the grid, each with its sunken frame
                // (the pin has none), apart from each other and inside the
                // client area that the window gives them.
                std::vector<PartRect> framed = {
                    g.SunkenFrameAround(g.Title), g.SunkenFrameAround(g.Arrows),
                    g.SunkenFrameAround(g.Settings), g.Pin, g.SunkenFrameAround(g.Grid)};
                for (size_t i = 0; i < framed.size(); ++i) {
                    EXPECT_TRUE(Inside(framed[i], clientArea)) << "part " << i;
                    EXPECT_TRUE(Inside(framed[i], g.Background)) << "part " << i;
                    for (size_t j = i + 1; j < framed.size(); ++j)
                        EXPECT_FALSE(Overlap(framed[i], framed[j])) << "parts " << i << ", " << j;
                }
                // The icon and the caption's top inside the cell's frame.
                EXPECT_GE(g.IconLeft, 2 * g.Line);
                EXPECT_LE(g.IconLeft + g.IconSize, g.Cell - 2 * g.Line);
                EXPECT_LE(g.IconTop + g.IconSize, g.CaptionTop);
                EXPECT_EQ(g.IconSize, ScaleFrom96(32, dpi));
                // The arrows' halves hold their pictures.
                EXPECT_EQ(g.Arrows.Width, 2 * g.ArrowWidth);
                EXPECT_LE(g.ArrowPictureTop + g.PictureSize, g.Arrows.Height);
                EXPECT_LE(g.PictureSize, g.Pin.Width);
            }
        }
    }
}

TEST(WindowGeometry, TheGridComesBackFromTheClientAreaItWasGiven) {
    for (int dpi = 96; dpi <= 288; dpi += 24) {
        for (int columns = 4; columns <= 12; ++columns) {
            for (int rows = 1; rows <= 8; ++rows) {
                MainWindowGeometry g = MainWindowAt(dpi, columns, rows);
                for (bool adjust : {false, true}) {
                    PartSize client = g.ClientSize(adjust, 10, 5);
                    EXPECT_EQ(GridForClient(dpi, client.Width, client.Height),
                              (PartSize{columns, rows}))
                        << dpi << " dpi, " << columns << " x " << rows;
                }
            }
        }
    }
}

TEST(WindowGeometry, ADraggedClientAreaTakesWholeCellsAndAtLeastFourByOne) {
    struct Case {
        int dpi;
        int width;
        int height;
        PartSize grid;
    } cases[] = {
        {96, 395, 198, {7, 3}},    // a border dragged to an outer width of 403
        {96, 192, 198, {4, 3}},    // too narrow for four columns
        {96, 283, 20, {5, 1}},     // too low for a row
        {96, 335, 77, {5, 1}},     // one cell below the strip
        {96, 335, 76, {5, 0 + 1}}, // a pixel short of it: still one, the least
        {144, 425, 297, {5, 3}},   // 84-pixel cells
        {144, 419, 297, {4, 3}},   // a pixel short of the fifth column
        {192, 560, 133, {5, 1}},   // 112-pixel cells under a 42-pixel strip
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridForClient(c.dpi, c.width, c.height), c.grid)
            << c.dpi << " dpi, " << c.width << " x " << c.height;
}
