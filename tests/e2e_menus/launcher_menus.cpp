#include "launcher_menus.h"

#include "desktop.h"
#include "grid_window.h"
#include "process_probe.h"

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

OpenMenu LauncherMenus::Opened() {
    OpenMenu menu;
    e2e::WaitUntil([&] { return (menu.window = e2e::OpenPopupMenuWindow()) != nullptr; });
    if (!menu.window)
        return menu;
    GetWindowRect(menu.window, &menu.bounds);
    menu.items = e2e::ProbeOpenMenuItemRects(launcher.MainWindow());
    return menu;
}

OpenMenu LauncherMenus::OpenButtonMenu() {
    POINT cell = {grid::Cell / 2, grid::Cell / 2};
    ClientToScreen(grid::FindParts(launcher.MainWindow()).grid, &cell);
    e2e::Click(cell, true);
    OpenMenu menu = Opened();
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
bool LauncherMenus::Select(const OpenMenu& menu, size_t position) {
    const RECT& item = menu.items[position];
    const POINT middle = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    auto highlighted = [&] {
        RECT corner = {item.right - 2, item.top, item.right - 1, item.top + 1};
        return e2e::ScreenCapture(corner).At(0, 0) == highlight;
    };
    for (int move = 0; move < 5; ++move) {
        e2e::MoveMouseTo({middle.x + move % 2, middle.y});
        if (e2e::WaitUntil(highlighted, std::chrono::seconds(2)))
            return true;
    }
    return false;
}

void LauncherMenus::CloseMenu() {
    e2e::TypeKey(VK_ESCAPE);
    e2e::WaitUntil([] { return e2e::OpenPopupMenuWindow() == nullptr; });
}

} // namespace menus
