// The window coming and going: tray icon, tray menu, hot key, close box, pin.

#include "launcher_test.h"
#include "menu_probe.h"
#include "screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

using namespace e2e;
using namespace std::chrono_literals;

namespace {

class Showing : public LauncherTest {
protected:
    bool IsForeground() { return GetForegroundWindow() == launcher.MainWindow(); }
    bool WaitShown(bool shown) {
        return WaitUntil([&] { return launcher.IsShown() == shown; });
    }
};

} // namespace

TEST_F(Showing, MainWindowLooksLikeTheLauncher) {
    StartWith(L"");
    HWND window = launcher.MainWindow();
    EXPECT_TRUE(launcher.IsShown());
    EXPECT_EQ(WindowText(window), L"コバチ  Kobachi");
    LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // No taskbar button: an owned window that is not an app window.
    EXPECT_NE(GetWindow(window, GW_OWNER), nullptr);
    EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    // The caption shows the program icon: the bowl's blue is there.
    RECT bounds = launcher.WindowBounds();
    EXPECT_TRUE(WaitUntil([&] {
        ScreenCapture caption({bounds.left, bounds.top, bounds.left + 30, bounds.top + 30});
        return caption.Contains(RGB(38, 72, 168), 24);
    }));
    // The icon comes once the window is on screen.
    EXPECT_TRUE(WaitUntil([&] { return launcher.TrayIconExists(); }));
}

TEST_F(Showing, TrayMenuHoldsItsSevenItems) {
    StartWith(L"");
    HWND menu = launcher.OpenTrayMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Captions(ProbeOpenMenu(launcher.MainWindow())),
              (std::vector<std::wstring>{L"表示する(&A)", L"-", L"設定(&S)", L"アップデート(&U)",
                                         L"バージョン(&V)", L"-", L"終了(&X)"}));
    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));
}

TEST_F(Showing, TrayLeftPressTogglesAndBringsForward) {
    StartWith(L"");
    launcher.TrayMouse(WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitShown(false));
    launcher.TrayMouse(WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitShown(true));
    EXPECT_TRUE(WaitUntil([&] { return IsForeground(); }));
    // Releases, moves and double clicks on the icon do nothing.
    for (UINT other : {WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, WM_RBUTTONUP})
        launcher.TrayMouse(other);
    ASSERT_TRUE(launcher.Settle());
    EXPECT_TRUE(launcher.IsShown());
}

TEST_F(Showing, CloseBoxHidesAndTheTrayStillWorks) {
    StartWith(L"UseHotkey=1\n");
    PostMessageW(launcher.MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitShown(false));
    EXPECT_TRUE(launcher.IsRunning());
    // The icon comes once the window is on screen.
    EXPECT_TRUE(WaitUntil([&] { return launcher.TrayIconExists(); }));
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"Top"), L"<absent>");
    PressKeys({VK_LWIN, 'T'});
    EXPECT_TRUE(WaitShown(true)) << "the hot key still shows the window";
    PostMessageW(launcher.MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitShown(false));
    launcher.TrayMouse(WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitShown(true));
}

TEST_F(Showing, HideRunStartsHiddenInTheTray) {
    StartWith(L"HideRun=1\nUseHotkey=1\n");
    ASSERT_TRUE(launcher.Settle());
    EXPECT_FALSE(launcher.IsShown());
    // The icon comes once the window is on screen.
    EXPECT_TRUE(WaitUntil([&] { return launcher.TrayIconExists(); }));
    PressKeys({VK_LWIN, 'T'});
    EXPECT_TRUE(WaitShown(true)) << "the hot key is registered while hidden";
}

TEST_F(Showing, RightPressWhileHiddenOpensTheMenuAndShowShows) {
    StartWith(L"HideRun=1\n");
    HWND menu = launcher.OpenTrayMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(launcher.IsShown());
    TypeKey('A'); // 表示する(&A)
    EXPECT_TRUE(WaitShown(true));
    EXPECT_TRUE(WaitUntil([&] { return IsForeground(); }));
}

TEST_F(Showing, HotKeyDoesNothingWhenNotUsed) {
    StartWith(L"UseHotkey=0\n");
    PressKeys({VK_LWIN, 'T'});
    ASSERT_TRUE(launcher.Settle());
    EXPECT_TRUE(launcher.IsShown());
}

TEST_F(Showing, HotKeyTogglesWithTheChosenCombination) {
    // Index 5 is Ctrl+Alt, index 10 is the letter K.
    StartWith(L"UseHotkey=1\nHotkeyModifiers=5\nHotkeyKey=10\n");
    PressKeys({VK_LWIN, 'T'});
    ASSERT_TRUE(launcher.Settle());
    EXPECT_TRUE(launcher.IsShown());
    PressKeys({VK_CONTROL, VK_MENU, 'K'});
    EXPECT_TRUE(WaitShown(false));
    PressKeys({VK_CONTROL, VK_MENU, 'K'});
    EXPECT_TRUE(WaitShown(true));
}

// A show paints the window before the window takes the activation: the caption
// must then look as the active window's does, and not as it was first painted.
TEST_F(Showing, HotKeyShowFromAnotherWindowEndsWithAnActiveCaption) {
    StartWith(L"UseHotkey=1\n");
    ASSERT_TRUE(WaitUntil([&] { return IsForeground(); }));
    auto captionLook = [&] {
        RECT bounds = launcher.WindowBounds();
        POINT clientTop = {0, 0};
        ClientToScreen(launcher.MainWindow(), &clientTop);
        return StableCapture({bounds.left, bounds.top, bounds.right, clientTop.y});
    };
    const ScreenCapture active = captionLook();
    PressKeys({VK_LWIN, 'T'});
    ASSERT_TRUE(WaitShown(false));
    // The window the user works in when pressing the key, away from the launcher.
    HWND other = CreateWindowExW(
        0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, GetSystemMetrics(SM_CXSCREEN) - 120,
        GetSystemMetrics(SM_CYSCREEN) - 120, 80, 40, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }));
    PressKeys({VK_LWIN, 'T'});
    ASSERT_TRUE(WaitShown(true));
    ASSERT_TRUE(WaitUntil([&] { return IsForeground(); }));
    EXPECT_TRUE(WaitUntil([&] { return SamePixels(captionLook(), active); }));
    // The look with another window active differs: the comparison tells them apart.
    SetForegroundWindow(other);
    EXPECT_TRUE(WaitUntil([&] { return !SamePixels(captionLook(), active); }));
    DestroyWindow(other);
}

TEST_F(Showing, AlwaysOnTopStartsPinnedAndSavesThePin) {
    StartWith(L"AlwaysOnTop=1\nTopWindowFlag=0\n");
    EXPECT_TRUE(launcher.IsTopmost());
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"TopWindowFlag"), L"1");
}

TEST_F(Showing, ShowItemPutsAPinnedWindowAboveOtherTopmostWindows) {
    StartWith(L"TopWindowFlag=1\n");
    ASSERT_TRUE(launcher.IsTopmost());
    // Another program's topmost window comes up over the launcher.
    RECT bounds = launcher.WindowBounds();
    HWND other =
        CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"other", WS_POPUP,
                        bounds.left, bounds.top, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(other, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return IsAbove(other, launcher.MainWindow()); }));
    auto chooseShowItem = [&] {
        if (!launcher.OpenTrayMenu())
            return false;
        TypeKey('A');
        return true;
    };
    ASSERT_TRUE(chooseShowItem());
    // Each state the desktop went through after the key, once: when the menu
    // closed, and what stood above the launcher meanwhile.
    std::string seen;
    std::string last;
    auto launcherAbove = [&] {
        std::string now = std::string(OpenPopupMenuWindow() ? "menu open: " : "menu closed: ") +
                          WindowOrderDown(launcher.MainWindow(), other);
        if (now != last)
            seen += "\n  " + now;
        last = now;
        return IsAbove(launcher.MainWindow(), other);
    };
    // Twice in whole runs on two busy CPUs (and in no run of this program on
    // its own, loaded or not) the menu closed on the key and nothing moved, as
    // if the item had not been chosen: the item is then chosen once more, and
    // the output says so.
    if (!WaitUntil(launcherAbove, 3s)) {
        std::printf("the show item left the launcher below the other window (the launcher in "
                    "front: %d, seen from the top down:%s): chosen again\n",
                    GetForegroundWindow() == launcher.MainWindow(), seen.c_str());
        seen.clear();
        last.clear();
        ASSERT_TRUE(chooseShowItem());
    }
    EXPECT_TRUE(WaitUntil(launcherAbove))
        << "the launcher in front: " << (GetForegroundWindow() == launcher.MainWindow())
        << ", seen from the top down after the key:" << seen;
    EXPECT_TRUE(launcher.IsTopmost());
    DestroyWindow(other);
}

TEST_F(Showing, UnpinnedWindowIsAnOrdinaryWindow) {
    StartWith(L"AlwaysOnTop=0\nTopWindowFlag=0\n");
    EXPECT_FALSE(launcher.IsTopmost());
}

TEST_F(Showing, PositionIsRememberedAndRestored) {
    StartWith(L"PositionMemorized=1\nLeft=200\nTop=150\n");
    RECT bounds = launcher.WindowBounds();
    EXPECT_EQ(bounds.left, 200);
    EXPECT_EQ(bounds.top, 150);
    SetWindowPos(launcher.MainWindow(), nullptr, 321, 234, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"Left"), L"321");
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"Top"), L"234");
}

TEST_F(Showing, PositionOnARemovedMonitorComesBackOnScreen) {
    StartWith(L"PositionMemorized=1\nLeft=-5000\nTop=3000\n");
    RECT bounds = launcher.WindowBounds();
    HMONITOR monitor = MonitorFromRect(&bounds, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);
    MONITORINFO info = {sizeof info};
    GetMonitorInfoW(monitor, &info);
    EXPECT_GE(bounds.left, info.rcWork.left);
    EXPECT_LE(bounds.bottom, info.rcWork.bottom);
}

TEST_F(Showing, WithoutPositionMemoryTheWindowIsCentred) {
    StartWith(L"PositionMemorized=0\nLeft=10\nTop=10\n");
    RECT bounds = launcher.WindowBounds();
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    EXPECT_EQ(bounds.left, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2);
    EXPECT_EQ(bounds.top, GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2);
}
