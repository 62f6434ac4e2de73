// The tray icon as a user meets it: in the notification area of Wine's
// taskbar, clicked with the mouse.

#include "bitmap_file.h"
#include "launcher_test.h"
#include "menu_probe.h"
#include "taskbar.h"

#include <windows.h>

#include <gtest/gtest.h>

using namespace e2e;

namespace {

class TaskbarTray : public LauncherTest {
protected:
    bool WaitShown(bool shown) {
        return WaitUntil([&] { return launcher.IsShown() == shown; });
    }
    // The launcher's icon: the only one in the notification area of this desktop.
    POINT IconCentre() {
        std::vector<RECT> icons;
        WaitUntil([&] { return (icons = NotificationAreaIcons()).size() == 1; });
        if (icons.size() != 1)
            return {-1, -1};
        return {(icons[0].left + icons[0].right) / 2, (icons[0].top + icons[0].bottom) / 2};
    }
};

// The desktop as a 24-bit bitmap file, for the documentation.
void SaveDesktopPicture(const std::wstring& path) {
    RECT desktop = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SaveBitmapFile(StableCapture(desktop), path);
}

} // namespace

TEST_F(TaskbarTray, MouseClicksOnTheNotificationAreaIconToggleTheWindowAndOpenTheMenu) {
    // The desktop's own process may still be setting up its taskbar.
    ASSERT_TRUE(WaitUntil([] { return TaskbarWindow() != nullptr; }))
        << "this desktop shows Wine's taskbar";
    StartWith(L"");
    POINT icon = IconCentre();
    ASSERT_GE(icon.x, 0) << "the launcher's icon is in the notification area";
    EXPECT_EQ(NotificationAreaTips(), std::vector<std::wstring>{L"コバチ (Ctrl+F でボタンを検索)"})
        << "its tip names the program and the search";

    // Each click comes after the double-click time (Click waits it out), so
    // that the taskbar sees a press and not a double click (which the
    // launcher ignores).
    Click(icon);
    EXPECT_TRUE(WaitShown(false));
    Click(icon);
    EXPECT_TRUE(WaitShown(true));
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == launcher.MainWindow(); }));

    Click(icon, true);
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    EXPECT_EQ(Captions(ProbeOpenMenu(launcher.MainWindow())),
              (std::vector<std::wstring>{L"表示する(&A)", L"-", L"設定(&S)", L"アップデート(&U)",
                                         L"バージョン(&V)", L"-", L"終了(&X)"}));
    SaveDesktopPicture(TestProgramFolder() + L"\\desktop-tray.bmp");
    TypeKey('X'); // 終了(&X)
    ASSERT_TRUE(launcher.WaitForExit());
    EXPECT_TRUE(WaitUntil([] { return NotificationAreaIcons().empty(); }))
        << "quitting takes the icon away";
}
