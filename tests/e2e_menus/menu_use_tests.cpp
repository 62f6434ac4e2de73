// The launcher's owner-drawn menus in use: popped up by the hidden holder for
// the main window, closed by a click beside them, and opened again and again
// without keeping any of the GDI objects made for drawing them.

#include "launcher_menus.h"

#include "desktop.h"
#include "process_probe.h"

using namespace e2e;
using namespace menus;

using MenuUse = LauncherMenus;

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
    const int before = ProbeGdiObjectCount(launcher.MainWindow());
    ASSERT_GT(before, 0);
    for (int round = 0; round < 50; ++round)
        openBoth();
    const int after = ProbeGdiObjectCount(launcher.MainWindow());
    // A count, not a timing: a few objects of the system's own may come and go
    // (five were seen under a full parallel run), while an object kept per
    // showing would add a hundred.
    EXPECT_LE(std::abs(after - before), 10) << before << " before, " << after << " after";
}
