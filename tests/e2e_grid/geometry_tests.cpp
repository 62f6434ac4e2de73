// The window's size follows the grid; dragging its border changes the grid by
// whole cells.

#include "launcher_test.h"
#include "grid_window.h"

#include <gtest/gtest.h>

using namespace e2e;
using namespace grid;

namespace {

class Geometry : public LauncherTest {
protected:
    SIZE OuterSize() {
        RECT r = launcher.WindowBounds();
        return {r.right - r.left, r.bottom - r.top};
    }
    // With one-pixel system borders, five columns come to 5 * 56 + 2 + 9 = 291 pixels. The extras
    // are added outside the grid's own share.
    static SIZE ExpectedOuter(int columns, int rows, int extraX = 0, int extraY = 0) {
        return {columns * Cell + extraX + 2 * GetSystemMetrics(SM_CXBORDER) + 9,
                rows * Cell + extraY + GetSystemMetrics(SM_CYCAPTION) +
                    2 * GetSystemMetrics(SM_CYBORDER) + 36};
    }
    // Drags the right border of the window with the mouse to a new outer width.
    void DragRightBorderTo(int outerWidth) {
        RECT r = launcher.WindowBounds();
        // Two pixels inside the right edge and halfway down, so the press takes the side border
        // and not a corner, which would change the height too.
        POINT grip = {r.right - 2, (r.top + r.bottom) / 2};
        HWND window = launcher.MainWindow();
        ASSERT_TRUE(MoveMouseAndWait(grip));
        PressMouse(true);
        // The moves must wait for the sizing loop, or the first of them would come before the
        // window follows the pointer.
        ASSERT_TRUE(WaitUntil([&] { return InMoveSizeLoop(window); }));
        // The offset is the wanted right edge less the present one. From 291 to 200 it is -91: the
        // first step moves by -11, as the division drops the remainder, and the eighth by the full
        // -91.
        for (int step = 1; step <= 8; ++step)
            MoveMouseAndWait({grip.x + (r.left + outerWidth - r.right) * step / 8, grip.y});
        PressMouse(false);
        ASSERT_TRUE(WaitUntil([&] { return !InMoveSizeLoop(window); }));
        ASSERT_TRUE(Responds(window)) << "the end of the drag is handled";
    }
};

} // namespace

TEST_F(Geometry, DefaultWindowHasTheSizeOfItsGrid) {
    StartWith(L"");
    SIZE outer = OuterSize();
    SIZE expected = ExpectedOuter(5, 3);
    EXPECT_EQ(outer.cx, expected.cx);
    EXPECT_EQ(outer.cy, expected.cy);
    MainParts parts = FindParts(launcher.MainWindow());
    ASSERT_NE(parts.grid, nullptr);
    EXPECT_EQ(ClientSize(parts.grid).cx, 5 * Cell);
    EXPECT_EQ(ClientSize(parts.grid).cy, 3 * Cell);
    // The grid starts at (2, 28) in the background, so 4 and 56 leave the same margin on its far
    // sides: 2 at the right, 28 below.
    EXPECT_EQ(ClientSize(parts.background).cx, 5 * Cell + 4);
    EXPECT_EQ(ClientSize(parts.background).cy, 3 * Cell + 56);
}

TEST_F(Geometry, TitleStripIsExactlyFullWithFourColumns) {
    // Four columns cover 4 * 56 = 224 pixels from x = 2, so the grid's last pixel column is 225,
    // where the pin must end too.
    StartWith(L"ButtonX=4\nButtonY=2\n");
    MainParts parts = FindParts(launcher.MainWindow());
    RECT origin = ScreenRect(parts.background);
    struct Expected {
        HWND control;
        int left, right;
    } controls[] = {{parts.title, 2, 113},
                    {parts.arrows, 118, 149},
                    {parts.settings, 156, 199},
                    {parts.pin, 206, 225}};
    for (const Expected& e : controls) {
        ASSERT_NE(e.control, nullptr);
        RECT r = ScreenRect(e.control);
        // The table holds the last pixel inside each control, while a RECT's right edge lies one
        // past it, hence the 1 taken off. The arrows, 118 to 149, are thus 32 wide, the width
        // FindParts knows them by.
        EXPECT_EQ(r.left - origin.left, e.left);
        EXPECT_EQ(r.right - origin.left - 1, e.right);
    }
}

TEST_F(Geometry, AdjustmentsAddToTheWindowOnly) {
    StartWith(L"AdjustWindow=1\nAdjustX=10\nAdjustY=5\n");
    SIZE outer = OuterSize();
    SIZE expected = ExpectedOuter(5, 3, 10, 5);
    EXPECT_EQ(outer.cx, expected.cx);
    EXPECT_EQ(outer.cy, expected.cy);
    EXPECT_EQ(ClientSize(FindParts(launcher.MainWindow()).grid).cx, 5 * Cell);
}

TEST_F(Geometry, DraggingTheBorderTakesWholeCellsAndSavesAtOnce) {
    StartWith(L"");
    struct Step {
        int outerWidth;
        // With one-pixel borders, 200 is too narrow for four columns and still ends at four, 4 *
        // 56 + 11 = 235 fits four exactly, and 403 = 7 * 56 + 11 fits seven. Each drag starts from
        // the width the one before left.
        int expectedColumns;
    } steps[] = {{200, 4}, {4 * Cell + 11, 4}, {403, 7}};
    for (const Step& step : steps) {
        DragRightBorderTo(step.outerWidth);
        EXPECT_TRUE(
            WaitUntil([&] { return OuterSize().cx == ExpectedOuter(step.expectedColumns, 3).cx; },
                      std::chrono::seconds(3)))
            << "dragged to " << step.outerWidth << ", outer width " << OuterSize().cx;
        // Read while the launcher still runs, so a save made only at its exit would fail here.
        EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"ButtonX"),
                  std::to_wstring(step.expectedColumns));
        EXPECT_EQ(ClientSize(FindParts(launcher.MainWindow()).grid).cx,
                  step.expectedColumns * Cell);
    }
}

TEST_F(Geometry, AResizeThatKeepsTheGridWritesNothing) {
    StartWith(L"");
    // The whole file is kept, not only ButtonX, so a change to any other setting shows as well.
    std::string before = folder.ReadBytes(L"Kobachi.ini");
    DragRightBorderTo(OuterSize().cx + 20); // less than a cell wider
    EXPECT_TRUE(WaitUntil([&] { return OuterSize().cx == ExpectedOuter(5, 3).cx; },
                          std::chrono::seconds(3)));
    EXPECT_EQ(folder.ReadBytes(L"Kobachi.ini"), before);
}
