// The launcher's owner-drawn menus in use: popped up by the hidden holder for
// the main window, closed by a click beside them, and opened again and again
// without keeping any of the GDI objects made for drawing them.

#include "launcher_menus.h"

#include "desktop.h"
#include "process_probe.h"

using namespace e2e;
using namespace menus;

using MenuUse = LauncherMenus;

namespace {

// The launcher's GDI objects once its thread is back from the menu and the
// count holds still between two looks: a menu that has just closed may still
// be handing back objects of the system's own. Objects kept for good stay in
// the count.
int SettledGdiObjectCount(HWND window) {
    Responds(window);
    int last = ProbeGdiObjectCount(window);
    int now = last;
    WaitUntil([&] {
        now = ProbeGdiObjectCount(window);
        const bool still = now == last;
        last = now;
        return still;
    });
    return now;
}

} // namespace

TEST_F(MenuUse, AClickBesideAnOpenMenuClosesItAndRunsNothing) {
    for (bool tray : {false, true}) {
        SCOPED_TRACE(tray ? "tray menu" : "button menu");
        OpenMenu menu = tray ? OpenTrayMenu() : OpenButtonMenu();
        ASSERT_NE(menu.window, nullptr);
        Click({4, 4}); // the desktop
        EXPECT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));
        EXPECT_TRUE(launcher.IsShown());
        EXPECT_FALSE(launcher.HasMessageBox());
    }
}

TEST_F(MenuUse, OpeningEachMenuFiftyTimesLeavesTheGdiObjectCountFlat) {
    auto openBoth = [&] {
        for (bool tray : {false, true}) {
            OpenMenu menu = tray ? OpenTrayMenu() : OpenButtonMenu();
            ASSERT_NE(menu.window, nullptr);
            // Selected rows are drawn as well.
            TypeKey(VK_DOWN);
            TypeKey(VK_DOWN);
            CloseMenu();
        }
    };
    openBoth(); // what the system keeps after a menu's first showing
    const int before = SettledGdiObjectCount(launcher.MainWindow());
    ASSERT_GT(before, 0);
    for (int round = 0; round < 50; ++round)
        openBoth();
    const int after = SettledGdiObjectCount(launcher.MainWindow());
    // A count, not a timing: a few objects of the system's own may come and go
    // (five were seen under a full parallel run), while an object kept per
    // showing would add a hundred.
    EXPECT_LE(std::abs(after - before), 10) << before << " before, " << after << " after";
}
