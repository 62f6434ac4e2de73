// The settings dialog as it opens, its pages, its closing, and what OK and
// Cancel leave in the settings file and the main window.

#include "settings_session.h"

#include "menu_probe.h"
#include "setting_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace e2e;
using namespace SettingIds;
using settings::ProgramWindow;

namespace {

class SettingDialog : public settings::SettingsTest {};

// The index is the position in the page chooser, so Pages[2] is the page shown by entry 2 of
// Combo3.
constexpr int Pages[] = {Pasteboard1_0, Pasteboard1_1, Pasteboard1_2};

// Collects every visible page instead of stopping at the first, so a comparison with a list of one
// page fails both when two pages overlap and when none is shown.
std::vector<int> VisiblePages(const ProgramWindow& dialog) {
    std::vector<int> visible;
    for (int page : Pages)
        if (dialog.IsVisible(page))
            visible.push_back(page);
    return visible;
}

} // namespace

TEST_F(SettingDialog, OpensOverTheWindowWithTheStoredSettings) {
    // Most values here are picked so that a control that ignored the file would stand out, such as
    // a negative AdjustY, a wait with a fraction and a hot key other than Win+T.
    StartWith(
        L"Left=300\nTop=300\nAlwaysOnTop=1\nHideRun=0\nUsePageShortcut=1\nPositionMemorized=1\n"
        L"AdjustWindow=1\nAdjustX=7\nAdjustY=-3\nExistCeck=0\nUseHotkey=1\n"
        L"HotkeyModifiers=9\nHotkeyKey=16\nWait=2.5\nUL=1\nDR=1\nStartUpName=Tools\n"
        L"UsePortablePath=1\n");
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());

    EXPECT_EQ(WindowText(dialog.Handle()), L"設定");
    SIZE client = dialog.ClientSize();
    EXPECT_EQ(client.cx, 307);
    EXPECT_EQ(client.cy, 294);
    HWND main = launcher.MainWindow();
    EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), main) << "owned: no taskbar button";
    EXPECT_EQ(GetWindowLongW(dialog.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_FALSE(IsWindowEnabled(main)) << "modal over the main window";
    RECT owner = launcher.WindowBounds();
    RECT self = {};
    GetWindowRect(dialog.Handle(), &self);
    // Left plus right is twice the centre, which avoids rounding a half. An owner from 300 to 700
    // gives 1000 and a dialog from 347 to 654 gives 1001, a difference of 1 that passes. The limit
    // of 2 allows the centres to be one pixel apart.
    EXPECT_LE(std::abs((self.left + self.right) - (owner.left + owner.right)), 2);
    EXPECT_LE(std::abs((self.top + self.bottom) - (owner.top + owner.bottom)), 2);

    EXPECT_EQ(dialog.ListPosition(Combo3), 0);
    EXPECT_EQ(VisiblePages(dialog), std::vector<int>{Pasteboard1_0});

    struct Check {
        int id;
        bool checked;
        bool enabled;
    };
    // Checked and enabled are compared separately, because a greyed box still has to show its
    // stored value. Check1_1 and Check1_2 are checked although chkMouse, which is off, leaves them
    // disabled.
    for (const Check& c : {Check{chkAlwaysOnTop, true, true}, Check{chkHideRun, false, true},
                           Check{chkShortcut, true, true}, Check{chkPositionMemorized, true, true},
                           Check{chkAdjust, true, true}, Check{chkExistCeck, false, true},
                           Check{chkHotKey, true, true}, Check{chkMouse, false, false},
                           Check{Check1_0, false, false}, Check{Check1_1, true, false},
                           Check{Check1_2, true, false}, Check{Check1_3, false, false},
                           Check{chkCache, true, false}, Check{chkPortablePath, true, true}}) {
        EXPECT_EQ(dialog.IsChecked(c.id), c.checked) << "control " << c.id;
        EXPECT_EQ(dialog.IsEnabled(c.id), c.enabled) << "control " << c.id;
    }
    EXPECT_EQ(dialog.Text(txtAdjustX), L"7");
    EXPECT_EQ(dialog.Text(txtAdjustY), L"-3");
    EXPECT_EQ(dialog.Text(Text1), L"2.5");
    EXPECT_FALSE(dialog.IsEnabled(Text1)) << "show-by-mouse is off";
    EXPECT_EQ(dialog.Text(Text2), L"Tools");
    EXPECT_FALSE(dialog.IsEnabled(Command7));
    EXPECT_TRUE(dialog.IsEnabled(Command8)) << "復元...";

    EXPECT_EQ(dialog.ListPosition(Combo1), 9);
    EXPECT_EQ(dialog.ListPosition(Combo2), 16);
    // The order matters as much as the names, because the settings file stores the position. If an
    // entry moved, a stored HotkeyModifiers=9 would no longer mean Alt+Win.
    const std::vector<std::wstring> modifiers = {
        L"Ctrl",         L"Shift",          L"Alt",
        L"Win",          L"Ctrl+Shift",     L"Ctrl+Alt",
        L"Ctrl+Win",     L"Shift+Alt",      L"Shift+Win",
        L"Alt+Win",      L"Ctrl+Shift+Alt", L"Ctrl+Shift+Win",
        L"Ctrl+Alt+Win", L"Shift+Alt+Win",  L"Ctrl+Shift+Alt+Win"};
    ASSERT_EQ(dialog.ListCount(Combo1), 15);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(dialog.ListItem(Combo1, i), modifiers[static_cast<size_t>(i)]);
    ASSERT_EQ(dialog.ListCount(Combo2), 26);
    // Position and letter are tied in the same way: 0 is A, 16 is Q and 25 is Z.
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(dialog.ListItem(Combo2, i), std::wstring(1, static_cast<wchar_t>(L'A' + i)));

    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(dialog.WaitClosed());
    // The main window was disabled while the dialog was open. If it stayed so, the launcher would
    // take no more clicks.
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(SettingDialog, ThePageChooserShowsExactlyOnePage) {
    StartWith(L"");
    ProgramWindow dialog = OpenSettingsFromTitleStrip();
    ASSERT_TRUE(dialog.IsOpen());
    const wchar_t* names[] = {L"settings-page1", L"settings-page2", L"settings-page3"};
    // The sequence moves both forward and back and jumps over the middle page, so a page left
    // visible by an earlier choice would show up as a second entry.
    for (int position : {1, 2, 0, 2, 1}) {
        ChoosePage(dialog, position);
        EXPECT_EQ(VisiblePages(dialog), std::vector<int>{Pages[position]}) << position;
    }
    for (int position : {0, 1, 2}) {
        ChoosePage(dialog, position);
        dialog.SaveScreenshot(names[position]);
    }
    dialog.Click(Command2);
    EXPECT_TRUE(dialog.WaitClosed());
}

TEST_F(SettingDialog, TheCloseBoxAltF4AndTheWindowMenusCloseDoNothing) {
    StartWith(L"");
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    HWND window = dialog.Handle();
    // Everything sent before a click on a check box is handled by the time
    // the box shows the click.
    auto settle = [&] {
        bool before = dialog.IsChecked(chkHideRun);
        dialog.Click(chkHideRun);
        // The box is not put back, which does no harm because the test ends with Cancel.
        WaitUntil([&] { return dialog.IsChecked(chkHideRun) != before; });
    };

    RECT bounds = {};
    GetWindowRect(window, &bounds);
    POINT closeBox = {};
    // The middle of the caption: the top edge, plus the frame, plus half the caption height.
    int captionY = bounds.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    // Walks left from the right edge and asks the window what lies under each point, so the test
    // needs no fixed place for the button. The first HTCLOSE is the button's right edge, and 4
    // pixels further left lies inside it. If none is found, closeBox.x stays 0 and the assertion
    // below stops the test.
    for (int x = bounds.right - 1; x > bounds.left; --x) {
        // WM_NCHITTEST takes screen coordinates, the same ones GetWindowRect gives, so nothing has
        // to be converted.
        LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, captionY));
        if (hit == HTCLOSE) {
            closeBox = {x - 4, captionY};
            break;
        }
    }
    ASSERT_NE(closeBox.x, 0) << "no close box found";
    Click(closeBox);
    settle();
    EXPECT_TRUE(dialog.IsOpen()) << "the close box";

    PressKeys({VK_MENU, VK_F4});
    settle();
    EXPECT_TRUE(dialog.IsOpen()) << "Alt+F4";

    PressKeys({VK_MENU, VK_SPACE});
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    // The items are copied while the menu is up, and the menu is closed before they are checked. A
    // menu left open would take the later click on Cancel.
    std::vector<ProbedMenuItem> items = ProbeOpenMenu(window);
    TypeKey(VK_ESCAPE);
    WaitUntil([] { return OpenPopupMenuWindow() == nullptr; });
    bool closeFound = false;
    for (const ProbedMenuItem& item : items) {
        EXPECT_NE(item.id, static_cast<UINT>(SC_CLOSE)) << "Close keeps no number of its own";
        // The entry is looked up by its shortcut text, because it is expected not to carry the
        // usual SC_CLOSE number.
        if (item.caption.find(L"Alt+F4") != std::wstring::npos) {
            closeFound = true;
            EXPECT_FALSE(item.enabled) << "Close is greyed";
        }
    }
    // Without this the loop would pass on a menu that has no such entry, or on an empty list.
    EXPECT_TRUE(closeFound);
    EXPECT_TRUE(dialog.IsOpen());

    dialog.Click(Command2);
    EXPECT_TRUE(dialog.WaitClosed()) << "Cancel still closes it";
}

struct PinCase {
    const char* name;
    const wchar_t* settings;
    bool topmostBefore;
    const wchar_t* alwaysOnTop; // saved by OK after one click on the box
};

void PrintTo(const PinCase& c, std::ostream* out) {
    *out << c.name;
}

class SettingPin : public SettingDialog, public ::testing::WithParamInterface<PinCase> {};

// In both cases the box is clicked once and the window ends topmost. ClearedWhilePinned is the
// telling one: OK saves AlwaysOnTop as 0, yet TopWindowFlag is saved as 1 and the pin stays.
TEST_P(SettingPin, AlwaysOnTopOnOkPinsButNeverUnpins) {
    const PinCase& c = GetParam();
    StartWith(c.settings);
    // Checks the starting point, so that a pin seen at the end can be told from one that was there
    // before.
    ASSERT_EQ(launcher.IsTopmost(), c.topmostBefore);
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    bool before = dialog.IsChecked(chkAlwaysOnTop);
    dialog.Click(chkAlwaysOnTop);
    ASSERT_TRUE(WaitUntil([&] { return dialog.IsChecked(chkAlwaysOnTop) != before; }));
    dialog.Click(Command1);
    ASSERT_TRUE(dialog.WaitClosed());
    EXPECT_EQ(Setting(L"AlwaysOnTop"), c.alwaysOnTop);
    EXPECT_EQ(Setting(L"TopWindowFlag"), L"1");
    EXPECT_TRUE(WaitUntil([&] { return launcher.IsTopmost(); })) << "the pin is on";
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingPin,
                         ::testing::Values(PinCase{"ClearedWhilePinned", L"AlwaysOnTop=1\n", true,
                                                   L"0"},
                                           PinCase{"CheckedWhileUnpinned", L"", false, L"1"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SettingDialog, AnAdjustBoxWithoutANumberKeepsItsValueAndOkAdjustsTheWindow) {
    StartWith(L"AdjustX=5\nAdjustY=6\n");
    // Taken before the dialog opens, as the size that the adjustment by OK is measured against.
    RECT before = launcher.WindowBounds();
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    // The input below is made of real clicks, so the page that holds these controls has to be
    // showing first.
    ChoosePage(dialog, 1);
    dialog.TypeInto(txtAdjustX, L"abc");
    // Full-width digits count as a number and are saved as plain 12, while "abc" does not and
    // leaves the stored 5.
    dialog.TypeInto(txtAdjustY, L"１２");
    dialog.Click(chkAdjust);
    ASSERT_TRUE(WaitUntil([&] { return dialog.IsChecked(chkAdjust); }));
    dialog.Click(Command1);
    ASSERT_TRUE(dialog.WaitClosed());

    EXPECT_EQ(Setting(L"AdjustX"), L"5") << "no number: the old value";
    EXPECT_EQ(Setting(L"AdjustY"), L"12") << "full-width digits";
    EXPECT_EQ(Setting(L"AdjustWindow"), L"1");
    RECT after = {};
    // The resize may come after the dialog has closed, so the bounds are polled until the height
    // changes. Width and height then come from the same reading.
    ASSERT_TRUE(WaitUntil([&] {
        after = launcher.WindowBounds();
        return after.bottom - after.top != before.bottom - before.top;
    }));
    // The width grows by the 5 that was kept and the height by the 12 that was typed, which shows
    // that OK uses the values it saves.
    EXPECT_EQ((after.right - after.left) - (before.right - before.left), 5);
    EXPECT_EQ((after.bottom - after.top) - (before.bottom - before.top), 12);
}

TEST_F(SettingDialog, TheRebuildButtonAsksAndEmptiesTheCache) {
    StartWith(L"");
    // A marker file: its absence later shows that the folder was really emptied. It is written
    // after the start, so the start cannot be what removed it.
    folder.WriteBytes(L"Cache\\77.bmp", "not a strip");
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    ChoosePage(dialog, 1);
    dialog.Click(Command6);
    auto question = launcher.WaitForMessageBox();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, L"アイコンキャッシュの再構築");
    AnswerMessageBox(*question, IDYES);
    std::optional<MessageBoxInfo> done;
    // The question may still be on screen for a moment after Yes, so whatever box is found is
    // compared by title until the closing message appears. Each try waits one second at most.
    ASSERT_TRUE(WaitUntil([&] {
        done = launcher.WaitForMessageBox(1s);
        return done && done->title == L"アイコンの再構築";
    }));
    // Checked while the closing message is still open, so the old file has to be gone by the time
    // the user is told.
    EXPECT_FALSE(folder.Exists(L"Cache\\77.bmp"));
    AnswerMessageBox(*done, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_TRUE(dialog.IsOpen());
    dialog.Click(Command2);
    EXPECT_TRUE(dialog.WaitClosed());
}

TEST_F(SettingDialog, ThePortableSwitchIsSavedByOkAndLeftByCancel) {
    StartWith(L"");
    // The rounds build on each other. The first starts unchecked, and OK saves 1. The second
    // therefore starts checked, and its click clears the box, but Cancel leaves the saved 1. That
    // is why both rounds expect the same value.
    for (bool ok : {true, false}) {
        ProgramWindow dialog = OpenSettingsWithF1();
        ASSERT_TRUE(dialog.IsOpen());
        ChoosePage(dialog, 2);
        EXPECT_EQ(dialog.IsChecked(chkPortablePath), !ok);
        dialog.Click(chkPortablePath);
        ASSERT_TRUE(WaitUntil([&] { return dialog.IsChecked(chkPortablePath) == ok; }));
        dialog.Click(ok ? Command1 : Command2);
        ASSERT_TRUE(dialog.WaitClosed());
        EXPECT_EQ(Setting(L"UsePortablePath"), L"1") << (ok ? "OK" : "Cancel");
    }
}
