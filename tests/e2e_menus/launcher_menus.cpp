#include "launcher_menus.h"

#include "desktop.h"
#include "grid_window.h"
#include "process_probe.h"

#include <cstdio>

namespace menus {

namespace {

void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

// Leaves no item under the pointer.
void PointAway() {
    e2e::MoveMouseTo({4, 4});
}

// The menu's window shows before its rows are drawn, the longer the busier
// the machine; a row's last column shows the menu's colour once it is drawn.
bool RowsDrawn(const OpenMenu& menu) {
    const COLORREF back = Colours::Current().menu;
    e2e::ScreenCapture shot(menu.bounds);
    for (size_t position = 0; position < menu.items.size(); ++position) {
        const RECT row = menu.RowOf(position).rect;
        if (shot.At(row.right - 1, row.top) != back)
            return false;
    }
    return true;
}

} // namespace

void LauncherMenus::SetUp() {
    EmptyTheClipboard();
    StartWith(L"", grid::ButtonSection(0, 0, L"メモ帳", grid::NotepadPath(),
                                       grid::NotepadPath() + L",0"));
    ASSERT_TRUE(e2e::WaitUntil([&] { return launcher.IsShown(); }));
    metrics = Metrics::FromSystem();
}

void LauncherMenus::TearDown() {
    if (e2e::OpenPopupMenuWindow())
        CloseMenu();
    LauncherTest::TearDown();
}

// Waits until the menu's rows are drawn, not only its window shown.
OpenMenu LauncherMenus::Opened() {
    OpenMenu menu;
    e2e::WaitUntil([&] { return (menu.window = e2e::OpenPopupMenuWindow()) != nullptr; });
    if (!menu.window)
        return menu;
    GetWindowRect(menu.window, &menu.bounds);
    menu.items = e2e::ProbeOpenMenuItemRects(launcher.MainWindow());
    e2e::WaitUntil([&] { return RowsDrawn(menu); });
    return menu;
}

// Under Wine on a loaded machine, a menu opened by the first click after a
// test program's launcher started can stay undrawn and deaf to the pointer
// (about one start in fifty with every CPU busy, the pointer held by the
// menu where the click was); it is closed and the click made again. A menu
// that is drawn, right or wrong, is what the test looks at.
OpenMenu LauncherMenus::OpenButtonMenu() {
    POINT cell = {grid::Cell / 2, grid::Cell / 2};
    ClientToScreen(grid::FindParts(launcher.MainWindow()).grid, &cell);
    OpenMenu menu;
    for (int click = 0; click < 3; ++click) {
        e2e::Click(cell, true);
        menu = Opened();
        if (!menu.window || RowsDrawn(menu))
            break;
        std::printf("the button menu was not drawn: closed and opened again\n");
        CloseMenu();
    }
    PointAway();
    return menu;
}

OpenMenu LauncherMenus::OpenTrayMenu() {
    e2e::MoveMouseTo({700, 300}); // the tray menu opens where the pointer is
    launcher.OpenTrayMenu();
    OpenMenu menu = Opened();
    PointAway();
    return menu;
}

// A move that comes while the menu is still starting its loop can go unseen:
// the pointer moves again within the item until the row shows the highlight.
::testing::AssertionResult LauncherMenus::Select(const OpenMenu& menu, size_t position) {
    const RECT& item = menu.items[position];
    const POINT middle = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const RECT corner = {item.right - 2, item.top, item.right - 1, item.top + 1};
    auto highlighted = [&] { return e2e::ScreenCapture(corner).At(0, 0) == highlight; };
    for (int move = 0; move < 5; ++move) {
        e2e::MoveMouseTo({middle.x + move % 2, middle.y});
        if (e2e::WaitUntil(highlighted, std::chrono::seconds(2)))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the row's corner shows " << Hex(e2e::ScreenCapture(corner).At(0, 0)) << ", not "
           << Hex(highlight) << " with the pointer sent to (" << middle.x << ", " << middle.y
           << "); the menu's window " << static_cast<void*>(menu.window)
           << (IsWindowVisible(menu.window) ? " is shown" : " is gone") << ", its thread "
           << (e2e::Responds(menu.window, std::chrono::seconds(5)) ? "answers" : "does not answer")
           << "; " << e2e::DescribeInput();
}

void LauncherMenus::CloseMenu() {
    e2e::TypeKey(VK_ESCAPE);
    e2e::WaitUntil([] { return e2e::OpenPopupMenuWindow() == nullptr; });
}

} // namespace menus
