// The page arrows, the pin and the keys that switch pages.

#include "fixtures.h"
#include "screen.h"
#include "setting_ids.h"
#include "title_session.h"

#include <gtest/gtest.h>

using namespace e2e;
using title::Session;

namespace {

ScreenCapture Capture(HWND control) {
    return ScreenCapture(grid::ScreenRect(control));
}

class TitleStrip : public ::testing::Test {
protected:
    InstallFolder folder;
};

struct KeyStep {
    std::vector<WORD> keys;
    int position; // shown afterwards
};

// Sends each step's keys to the window's background control and checks the
// page shown afterwards.
void RunKeys(Session& session, const std::vector<KeyStep>& steps) {
    for (const KeyStep& step : steps) {
        Click(session.Background());
        PressKeys(step.keys);
        EXPECT_EQ(session.ShownPosition(), step.position)
            << "after key " << step.keys.back() << (step.keys.size() > 1 ? " with shift" : "");
    }
}

} // namespace

TEST_F(TitleStrip, TheArrowsWrapAndActOnlyOnAReleaseOverThePressedHalf) {
    Session session(folder, SavedSettings(L"PageNum=3\n"));
    HWND arrows = session.Parts().arrows;
    SIZE size = grid::ClientSize(arrows);
    POINT left = Session::At(arrows, 8, size.cy / 2);
    POINT right = Session::At(arrows, 24, size.cy / 2);

    Click(left);
    EXPECT_EQ(session.ShownPosition(), 2) << "left of the first page";
    Click(right);
    EXPECT_EQ(session.ShownPosition(), 0) << "right of the last page";
    Click(right);
    EXPECT_EQ(session.ShownPosition(), 1);

    // Drawn as they are now once the page menu that told the page has gone.
    ScreenCapture raised = StableCapture(grid::ScreenRect(arrows));
    MoveMouseAndWait(left);
    PressMouse(true);
    MoveMouseAndWait(right);
    PressMouse(false);
    EXPECT_TRUE(WaitUntil([&] { return SamePixels(Capture(arrows), raised); }))
        << "both arrows are drawn raised again";
    EXPECT_EQ(session.ShownPosition(), 1) << "pressed left, released over right";
}

TEST_F(TitleStrip, ShortcutCharactersJumpToTheLastMatchAfterThePageShown) {
    Session session(folder, SavedSettings(L"PageNum=5\nUsePageShortcut=1\n") +
                                L"[PageShortcut]\n00=x\n01=a\n02=Q\n03=a\n04=z\n");
    RunKeys(session, {
                         {{'A'}, 3},
                         {{'A'}, 1},
                         {{'A'}, 3},
                         {{VK_SHIFT, 'A'}, 1}, // an upper-case A finds the shortcut a
                         {{'Q'}, 2},           // a lower-case q finds the shortcut Q
                         {{'Q'}, 2},           // the page shown is no candidate
                         {{'M'}, 2},
                         {{VK_LEFT}, 1},
                         {{VK_LEFT}, 0},
                         {{VK_LEFT}, 4},
                         {{VK_RIGHT}, 0},
                     });
}

// Without page shortcuts a typed letter opens the search instead, which Esc
// closes on the page shown; the page menu stays usable meanwhile.
TEST_F(TitleStrip, WithoutPageShortcutsOnlyTheArrowKeysSwitchPages) {
    Session session(folder, SavedSettings(L"PageNum=5\nUsePageShortcut=0\n") +
                                L"[PageShortcut]\n00=x\n01=a\n02=b\n03=a\n04=z\n");
    RunKeys(session, {
                         {{'A'}, 0},
                         {{'B'}, 0},
                         {{VK_ESCAPE}, 0},
                         {{VK_RIGHT}, 1},
                         {{'A'}, 1},
                         {{VK_ESCAPE}, 1},
                     });
    // F1 opens the settings dialog; once it is closed the keys go on.
    Click(session.Background());
    TypeKey(VK_F1);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        auto windows = TopLevelWindows(session.Program().ProcessId(), SettingIds::ClassName);
        dialog = windows.empty() ? nullptr : windows.front();
        return dialog && IsWindowVisible(dialog) && GetForegroundWindow() == dialog;
    }));
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    EXPECT_EQ(session.ShownPosition(), 1);
    RunKeys(session, {
                         {{VK_LEFT}, 0},
                         {{VK_LEFT}, 4},
                     });
}

TEST_F(TitleStrip, ThePinTogglesTheTopmostStateOnAReleaseOverItself) {
    Session session(folder, SavedSettings());
    HWND pin = session.Parts().pin;
    HWND main = session.Program().MainWindow();
    // The pin as it looks with the pointer away, once all input sent is handled.
    auto settledPin = [&] {
        MoveMouseAndWait(session.Background());
        session.ShownPosition();
        return StableCapture(grid::ScreenRect(pin));
    };
    ScreenCapture unpinned = settledPin();
    ASSERT_FALSE(IsTopmost(main));

    Click(Session::Centre(pin));
    ScreenCapture pinned = settledPin();
    EXPECT_TRUE(IsTopmost(main));
    EXPECT_FALSE(SamePixels(pinned, unpinned)) << "the pinned picture";

    Click(Session::Centre(pin));
    EXPECT_TRUE(SamePixels(settledPin(), unpinned)) << "back to the unpinned picture";
    EXPECT_FALSE(IsTopmost(main));

    MoveMouseAndWait(Session::Centre(pin));
    PressMouse(true);
    MoveMouseAndWait(session.Background());
    PressMouse(false);
    EXPECT_TRUE(SamePixels(settledPin(), unpinned)) << "released outside: drawn plain, unchanged";
    EXPECT_FALSE(IsTopmost(main));

    MoveMouseAndWait(Session::Centre(pin));
    session.ShownPosition();
    EXPECT_FALSE(SamePixels(Capture(pin), unpinned)) << "the hover frame comes back";

    ASSERT_TRUE(session.Program().QuitThroughTrayMenu());
    EXPECT_EQ(session.Setting(L"Settings", L"TopWindowFlag"), L"0");
}

// However the window was pinned (AlwaysOnTop at start, the pin left on at the
// last quit, a click on the pin), a click on the pin makes it an ordinary
// window again: another program's window comes above it. No other window
// stands between the launcher and its hidden owner here, as on a desktop
// where the launcher is the only ordinary window.
TEST_F(TitleStrip, UnpinningLetsAnotherWindowComeAbove) {
    struct Case {
        const char* name;
        const wchar_t* settings;
        bool clickToPin;
    } cases[] = {
        {"AlwaysOnTop", L"AlwaysOnTop=1\n", false},
        {"TopWindowFlag", L"TopWindowFlag=1\n", false},
        {"pinned by a click", L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstallFolder local;
        Session session(local, SavedSettings(c.settings));
        HWND main = session.Program().MainWindow();
        HWND pin = session.Parts().pin;
        if (c.clickToPin)
            Click(Session::Centre(pin));
        ASSERT_TRUE(WaitUntil([&] { return IsTopmost(main); }));

        Click(Session::Centre(pin));
        session.ShownPosition(); // every click handled
        EXPECT_FALSE(IsTopmost(main));
        RECT bounds = grid::ScreenRect(main);
        HWND other =
            CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_BORDER, bounds.left,
                            bounds.top, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(other, SW_SHOW);
        SetForegroundWindow(other);
        EXPECT_TRUE(WaitUntil([&] { return IsAbove(other, main); }, 3s))
            << "another window comes above the unpinned launcher; from the top down: "
            << WindowOrderDown(main, other) << "; the launcher's owner "
            << (IsTopmost(GetWindow(main, GW_OWNER)) ? "is" : "is not") << " topmost; "
            << DescribeInput();
        DestroyWindow(other);
        ASSERT_TRUE(session.Program().QuitThroughTrayMenu());
    }
}

// The pin's tooltip, and the grid's: the description of the button under the
// pointer, none over a button without one.
TEST_F(TitleStrip, ThePinAndTheGridShowTheirTooltips) {
    Session session(folder, SavedSettings(),
                    L"[00_00]\nName=メモ帳\nFileName=C:\\windows\\notepad.exe\nToolTip=メモを書く\n"
                    L"Existence=True\n[00_01]\nName=無言\nFileName=C:\\windows\\notepad.exe\n"
                    L"ToolTip=\nExistence=True\n");
    const DWORD process = session.Program().ProcessId();
    const grid::MainParts& parts = session.Parts();
    EXPECT_EQ(TooltipShownAt(process, Session::Centre(parts.pin), std::wstring(L"常に前に表示")),
              L"常に前に表示");
    EXPECT_EQ(TooltipShownAt(process, Session::At(parts.grid, 28, 28), std::wstring(L"メモを書く")),
              L"メモを書く");
    EXPECT_EQ(TooltipShownAt(process, Session::At(parts.grid, 56 + 28, 28), std::nullopt),
              L"<none>");
    ASSERT_TRUE(session.Program().QuitThroughTrayMenu());
}

// The settings button (設定) opens the dialog on a release over itself only:
// pressed and released outside, it is drawn raised again and opens nothing;
// pressed and released on it, the dialog opens.
TEST_F(TitleStrip, TheSettingsButtonReleasedOutsideItselfOpensNothing) {
    Session session(folder, SavedSettings());
    HWND button = session.Parts().settings;
    auto settledButton = [&] {
        session.ShownPosition();
        return Capture(button);
    };
    ScreenCapture raised = settledButton();

    MoveMouseAndWait(Session::Centre(button));
    PressMouse(true);
    EXPECT_TRUE(WaitUntil([&] { return !SamePixels(Capture(button), raised); })) << "pressed";
    MoveMouseAndWait(session.Background());
    PressMouse(false);
    EXPECT_TRUE(SamePixels(settledButton(), raised)) << "raised again";
    EXPECT_TRUE(TopLevelWindows(session.Program().ProcessId(), SettingIds::ClassName).empty())
        << "no settings dialog";

    Click(Session::Centre(button));
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        auto windows = TopLevelWindows(session.Program().ProcessId(), SettingIds::ClassName);
        dialog = windows.empty() ? nullptr : windows.front();
        return dialog && IsWindowVisible(dialog);
    })) << "a click on it opens the dialog";
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(session.Program().QuitThroughTrayMenu());
}
