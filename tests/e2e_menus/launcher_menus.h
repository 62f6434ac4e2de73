#pragma once
// The launcher started on a page with one button in its first cell and an
// empty clipboard (so the button menu's paste item is disabled), and its
// button menu and tray menu opened as a user opens them.

#include "menu_fixture.h"

#include "launcher_test.h"

#include <vector>

namespace menus {

// An open menu: its window's place and its items' places, in screen pixels.
struct OpenMenu {
    HWND window = nullptr;
    RECT bounds = {};
    std::vector<RECT> items;

    e2e::ScreenCapture Capture() const { return e2e::StableCapture(bounds); }
    // The item's place in a capture of the menu.
    Row RowOf(size_t position, int bannerWidth = 0) const {
        return {Offset(items[position], -bounds.left, -bounds.top), bannerWidth};
    }
};

class LauncherMenus : public e2e::LauncherTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Right-clicks the first cell; the pointer is moved off the menu then.
    OpenMenu OpenButtonMenu();
    // Right-clicks the tray icon; the pointer is moved off the menu then.
    OpenMenu OpenTrayMenu();
    // Puts the pointer on an item and waits until the menu shows it selected.
    static ::testing::AssertionResult Select(const OpenMenu& menu, size_t position);
    static void CloseMenu();

    Metrics metrics;

private:
    OpenMenu Opened();
};

} // namespace menus
