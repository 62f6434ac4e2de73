// The keyboard selection of the grid: Ctrl and the arrows, Home and End move
// a focus rectangle over the page, Enter starts the selected button, and
// Shift+F10 or the menu key open the button menu for it wherever the pointer
// is; during a search the same keys work on the results.

#include "search_fixture.h"
#include "window_shot.h"

using namespace e2e;
using namespace use;
using search::SearchTest;

namespace {

class Selection : public SearchTest {
protected:
    bool ClipboardHolds(const std::string& line) {
        return WaitUntil([&] {
            std::optional<std::string> text = ClipboardTextBytes();
            return text && text->find("\r\n" + line + "\r\n") != std::string::npos;
        });
    }
    // The open menu's window, once it is there.
    static RECT OpenMenuBounds() {
        HWND menu = nullptr;
        WaitUntil([&] { return (menu = OpenPopupMenuWindow()) != nullptr; });
        RECT bounds = {};
        GetWindowRect(menu, &bounds);
        return bounds;
    }
};

} // namespace

TEST_F(Selection, CtrlArrowsHomeAndEndMoveAFocusRectangleThatEnterStarts) {
    StartWith(SectionText(0, 0, Marker(L"One", L"one")) +
                  SectionText(0, 1, Marker(L"Two", L"two")) +
                  SectionText(0, 14, Marker(L"Last", L"last")),
              L"ExistCeck=0\n");
    const ScreenCapture plainOne = grid::CaptureCell(parts.grid, 0, 0);
    const ScreenCapture plainTwo = grid::CaptureCell(parts.grid, 1, 0);
    PressKeys({VK_CONTROL, VK_RIGHT}); // the first cell
    PressKeys({VK_CONTROL, VK_RIGHT});
    ASSERT_TRUE(WaitUntil([&] {
        return !SamePixels(grid::CaptureCell(parts.grid, 1, 0), plainTwo) &&
               SamePixels(grid::CaptureCell(parts.grid, 0, 0), plainOne);
    })) << "the focus rectangle moved on to the second cell";
    SaveWindowShot(launcher.MainWindow(), L"grid-selection");

    struct Case {
        std::vector<std::vector<WORD>> keys;
        const wchar_t* started; // null: nothing starts
    } cases[] = {
        {{{VK_RETURN}}, L"two"},
        {{{VK_END}, {VK_RETURN}}, L"last"},
        {{{VK_HOME}, {VK_CONTROL, VK_DOWN}, {VK_RETURN}}, nullptr}, // an empty slot
        {{{VK_CONTROL, VK_UP}, {VK_CONTROL, VK_RETURN}}, L"one"},
    };
    size_t runs = 0;
    for (const Case& c : cases) {
        if (!launcher.IsShown())
            ShowThroughTray();
        for (const std::vector<WORD>& keys : c.keys)
            PressKeys(keys);
        if (!c.started)
            continue;
        ASSERT_TRUE(WaitForRuns(++runs)) << c.started;
        EXPECT_EQ(Runs().back(), c.started);
        ASSERT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
    }
    EXPECT_EQ(Runs().size(), runs) << "the empty slot started nothing";
}

TEST_F(Selection, ShiftF10AndTheMenuKeyOpenTheMenuOfTheSelectedResultNotOfThePointersCell) {
    StartWith(SectionText(0, 0, Marker(L"Apple", L"apple")) +
                  SectionText(0, 2, Marker(L"Apricot", L"apricot")) +
                  SectionText(0, 4, Marker(L"Banana", L"banana")),
              L"ExistCeck=0\n");
    PressCtrlF();
    TypeKeys("ap");
    ASSERT_TRUE(WaitForStatus(L"2件"));
    PointTo(CellCentre(1, 0)); // over the second result

    PressKeys({VK_SHIFT, VK_F10});
    RECT menu = OpenMenuBounds();
    POINT first = CellCentre(0, 0);
    EXPECT_NEAR(menu.left, first.x, 4) << "the menu opens at the selected result";
    EXPECT_NEAR(menu.top, first.y, 4);
    Choose('C'); // コピー(&C)
    EXPECT_TRUE(ClipboardHolds("Name=Apple"));

    TypeKey(VK_RIGHT);
    TypeKey(VK_APPS);
    menu = OpenMenuBounds();
    POINT second = CellCentre(1, 0);
    EXPECT_NEAR(menu.left, second.x, 4);
    Choose('C');
    EXPECT_TRUE(ClipboardHolds("Name=Apricot"));

    // Outside a search the menu is that of the page's selected slot, with the
    // focus on one of the window's controls as well.
    TypeKey(VK_ESCAPE);
    POINT background = {1, 1};
    ClientToScreen(parts.background, &background);
    Click(background);
    PressKeys({VK_CONTROL, VK_END});
    PressKeys({VK_SHIFT, VK_F10});
    OpenMenuBounds();
    Choose('C');
    EXPECT_TRUE(ClipboardHolds("Existence=False")) << "the empty last slot";
}
