// The tray icon's callbacks and the pointer over the main window's own client
// area are two different things.

#include "fixtures.h"
#include "title_session.h"

#include <gtest/gtest.h>

using namespace e2e;
using title::Session;

namespace {

class TrayCallback : public ::testing::Test {
protected:
    InstallFolder folder;
};

} // namespace

// With AdjustWindow the client area reaches 60 pixels below the grid's
// background, where the pointer moves over the main window itself. Crossing
// x = 513 and 516 there (the numbers of WM_LBUTTONDOWN and WM_RBUTTONDOWN)
// neither hides the window nor opens the tray menu; the tray still works.
TEST_F(TrayCallback, PointerSweptAcrossTheMarginIsNoTrayClick) {
    Session session(folder, SavedSettings(L"ButtonX=10\nAdjustWindow=1\nAdjustY=60\n"));
    Launcher& launcher = session.Program();
    HWND main = launcher.MainWindow();
    RECT client = {};
    GetClientRect(main, &client);
    const int y = client.bottom - 20;
    ASSERT_GT(client.right, 530);
    ASSERT_EQ(WindowFromPoint(Session::At(main, 513, y)), main) << "the margin is the window's own";

    for (int x = 505; x <= 525; ++x)
        ASSERT_TRUE(MoveMouseAndWait(Session::At(main, x, y)));
    EXPECT_EQ(session.ShownPosition(), 0) << "every move handled, the page menu opens as before";
    EXPECT_TRUE(launcher.IsShown());
    EXPECT_EQ(OpenPopupMenuWindow(), nullptr);

    launcher.TrayMouse(WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
    launcher.TrayMouse(WM_LBUTTONDOWN);
    EXPECT_TRUE(WaitUntil([&] { return launcher.IsShown(); }));
    ASSERT_NE(launcher.OpenTrayMenu(), nullptr);
    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));
}

// A window shown again paints every part itself, the margin of the frame
// adjustment too, as it showed them before it was hidden.
TEST_F(TrayCallback, AWindowShownAgainShowsWhatItShowedBefore) {
    Session session(folder, SavedSettings(L"AdjustWindow=1\nAdjustX=30\nAdjustY=40\n"),
                    grid::ButtonSection(0, 1, L"メモ", grid::NotepadPath(), L""));
    Launcher& launcher = session.Program();
    HWND main = launcher.MainWindow();
    RECT client = {};
    GetClientRect(main, &client);
    MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const ScreenCapture before = StableCapture(client);

    for (int show = 0; show < 2; ++show) {
        launcher.TrayMouse(WM_LBUTTONDOWN);
        ASSERT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
        ASSERT_TRUE(WaitUntil([&] { return !SamePixels(ScreenCapture(client), before); }))
            << "the desktop where the window was";
        launcher.TrayMouse(WM_LBUTTONDOWN);
        EXPECT_TRUE(WaitUntil([&] { return SamePixels(ScreenCapture(client), before); }))
            << "show " << show + 1;
    }
}
