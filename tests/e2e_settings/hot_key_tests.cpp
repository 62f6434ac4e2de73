// The hot key around the settings dialog: removed while it is open, registered
// again by Cancel and by OK with the combination chosen, and a combination
// that another program holds is told to the user instead of being lost.

#include "settings_session.h"

#include "setting_ids.h"

#include <gtest/gtest.h>

using namespace e2e;
using namespace SettingIds;
using settings::ProgramWindow;

namespace {

class HotKey : public settings::SettingsTest {
protected:
    // Polls for the wanted state, since the launcher acts on a key press some time after it is
    // sent. False means the state did not come in time.
    bool WaitShown(bool shown) {
        return WaitUntil([&] { return launcher.IsShown() == shown; });
    }
    // Once the tray menu has come up, everything sent before is handled:
    // a hot key pressed before has done what it does.
    void Settle() { ASSERT_TRUE(launcher.Settle()); }
    // The same while the dialog is open (the tray then only brings it
    // forward): a click on a check box, undone again.
    static void Settle(const ProgramWindow& dialog) {
        // The value is kept so that the second click ends where the first began: a checked box
        // goes to cleared, then back to checked. An OK that follows therefore saves the box
        // unchanged.
        bool before = dialog.IsChecked(chkExistCeck);
        for (bool wanted : {!before, before}) {
            dialog.Click(chkExistCeck);
            WaitUntil([&] { return dialog.IsChecked(chkExistCeck) == wanted; });
        }
    }
};

// A combination held by the test itself, as another program would hold it.
class HeldHotKey {
public:
    // With a null window the hot key belongs to the calling thread, so this object has to be
    // destroyed on the thread that made it. Registering fails if the combination is already taken,
    // and held_ keeps that result for Held().
    HeldHotKey(UINT modifiers, UINT key) : held_(RegisterHotKey(nullptr, 1, modifiers, key)) {}
    ~HeldHotKey() {
        if (held_)
            UnregisterHotKey(nullptr, 1);
    }
    // A copy would unregister id 1 while the first object still counts on holding it.
    HeldHotKey(const HeldHotKey&) = delete;
    HeldHotKey& operator=(const HeldHotKey&) = delete;
    bool Held() const { return held_ != FALSE; }

private:
    BOOL held_;
};

struct CancelCase {
    const char* name;
    int useHotkey;        // stored before
    bool clickBox;        // chkHotKey clicked in the dialog
    bool worksAfter;      // Win+T toggles the window after Cancel
    const wchar_t* saved; // UseHotkey at the next save
};

void PrintTo(const CancelCase& c, std::ostream* out) {
    *out << c.name;
}

class HotKeyCancel : public HotKey, public ::testing::WithParamInterface<CancelCase> {};

} // namespace

TEST_P(HotKeyCancel, TheHotKeyIsDeadWhileOpenAndCancelLeavesItAsTheBoxSays) {
    const CancelCase& c = GetParam();
    StartWith(L"UseHotkey=" + std::to_wstring(c.useHotkey) + L"\n");
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    if (c.clickBox) {
        dialog.Click(chkHotKey);
        // One click flips the box, so a stored 0 ends checked and a stored 1 ends cleared. Both
        // combination lists have to follow it.
        bool checked = c.useHotkey == 0;
        ASSERT_TRUE(WaitUntil([&] {
            return dialog.IsChecked(chkHotKey) == checked && dialog.IsEnabled(Combo1) == checked;
        }));
        EXPECT_EQ(dialog.IsEnabled(Combo2), c.useHotkey == 0);
    }
    PressKeys({VK_LWIN, 'T'});
    // Without this wait the next check could pass merely because the launcher had not yet handled
    // the key press.
    Settle(dialog);
    EXPECT_TRUE(launcher.IsShown()) << "no hot key while the dialog is open";

    dialog.Click(Command2);
    ASSERT_TRUE(dialog.WaitClosed());
    PressKeys({VK_LWIN, 'T'});
    if (c.worksAfter) {
        EXPECT_TRUE(WaitShown(false)) << "Win+T hides the window";
        PressKeys({VK_LWIN, 'T'});
        EXPECT_TRUE(WaitShown(true)) << "and shows it again";
    } else {
        // No change is expected here, so there is nothing to poll for. The tray menu marks the
        // point where the press has been handled.
        Settle();
        EXPECT_TRUE(launcher.IsShown()) << "the hot key stays removed";
    }
    // The file is read twice because Cancel and quitting differ. In OnCleared it still says 1
    // here, and the 0 left by the cleared box arrives with the save made on quitting.
    EXPECT_EQ(Setting(L"UseHotkey"), std::to_wstring(c.useHotkey)) << "Cancel saves nothing";
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    EXPECT_EQ(Setting(L"UseHotkey"), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, HotKeyCancel,
                         ::testing::Values(CancelCase{"OnUnchanged", 1, false, true, L"1"},
                                           CancelCase{"OnCleared", 1, true, false, L"0"},
                                           CancelCase{"OffChecked", 0, true, true, L"1"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HotKey, AltWinAndQOnOkAreStoredAndShowTheWindow) {
    StartWith(L"UseHotkey=1\n");
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    // Positions count from 0: entry 9 of the modifiers is Alt+Win, and entry 16 of the letters is
    // Q, with A at 0.
    dialog.Choose(Combo1, 9);
    dialog.Choose(Combo2, 16);
    EXPECT_EQ(dialog.Text(Combo1), L"Alt+Win");
    EXPECT_EQ(dialog.Text(Combo2), L"Q");
    dialog.Click(Command1);
    ASSERT_TRUE(dialog.WaitClosed());
    EXPECT_EQ(Setting(L"HotkeyModifiers"), L"9") << "OK saves at once";
    EXPECT_EQ(Setting(L"HotkeyKey"), L"16");
    EXPECT_EQ(Setting(L"UseHotkey"), L"1");

    // The settings lines name no combination, so Win+T was in force until OK. Trying it first
    // shows that the new combination replaced it and was not added to it.
    PressKeys({VK_LWIN, 'T'});
    Settle();
    EXPECT_TRUE(launcher.IsShown()) << "the old combination is gone";
    PressKeys({VK_MENU, VK_LWIN, 'Q'});
    EXPECT_TRUE(WaitShown(false));
    PressKeys({VK_MENU, VK_LWIN, 'Q'});
    EXPECT_TRUE(WaitShown(true));
}

TEST_F(HotKey, ACombinationHeldElsewhereIsToldOnOkAndTheDialogStaysOpen) {
    // The same combination as positions 9 and 16 below. It has to be taken before OK is clicked,
    // or the launcher would get it.
    HeldHotKey held(MOD_ALT | MOD_WIN, 'Q');
    ASSERT_TRUE(held.Held());
    StartWith(L"UseHotkey=1\n");
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    dialog.Choose(Combo1, 9);
    dialog.Choose(Combo2, 16);
    dialog.Click(Command1);

    auto box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"設定");
    EXPECT_NE(box->text.find(L"Alt+Win+Q"), std::wstring::npos) << box->text;
    EXPECT_TRUE(box->hasIcon);
    EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
    AnswerMessageBox(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_TRUE(dialog.IsOpen()) << "the dialog stays for another choice";
    EXPECT_EQ(Setting(L"HotkeyModifiers"), L"<absent>") << "nothing is saved";

    dialog.Click(Command2);
    ASSERT_TRUE(dialog.WaitClosed());
    // The dialog is closed, so this press also shows that the refused Alt+Win+Q did not cost the
    // user Win+T.
    PressKeys({VK_LWIN, 'T'});
    EXPECT_TRUE(WaitShown(false)) << "Cancel brought the old combination back";
    // The press above hid the window, so it is brought back before TearDown quits the launcher.
    ShowThroughTray();
}

TEST_F(HotKey, CancelSaysSoWhenTheCombinationFromBeforeIsHeldElsewhere) {
    // The hot key starts switched off, so the launcher does not ask for Win+T at start-up and the
    // message can come from Cancel alone. With 1 it would already be told during the start.
    StartWith(L"UseHotkey=0\n");
    HeldHotKey held(MOD_WIN, 'T');
    ASSERT_TRUE(held.Held());
    ProgramWindow dialog = OpenSettingsWithF1();
    ASSERT_TRUE(dialog.IsOpen());
    // Checking the box gives Cancel something to register: it follows the box as it stands, not
    // the stored 0.
    dialog.Click(chkHotKey);
    ASSERT_TRUE(WaitUntil([&] { return dialog.IsChecked(chkHotKey); }));
    dialog.Click(Command2);
    auto box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_NE(box->text.find(L"Win+T"), std::wstring::npos) << box->text;
    AnswerMessageBox(*box, IDOK);
    EXPECT_TRUE(dialog.WaitClosed()) << "Cancel closes all the same";
}

TEST_F(HotKey, ACombinationHeldElsewhereAtStartUpIsToldOnce) {
    HeldHotKey held(MOD_WIN, 'T');
    ASSERT_TRUE(held.Held());
    // The steps of StartWith are done by hand here, because the message comes up during the start
    // and has to be examined and answered before the test goes on.
    folder.WriteText(L"Kobachi.ini", SavedSettings(L"UseHotkey=1\n"));
    launcher.Start();
    auto box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Kobachi");
    EXPECT_NE(box->text.find(L"Win+T"), std::wstring::npos) << box->text;
    EXPECT_TRUE(box->hasIcon);
    AnswerMessageBox(*box, IDOK);
    launcher.MainWindow();
    parts = grid::FindParts(launcher.MainWindow());
    // Waiting for the tray menu first keeps the check for a second message from being made too
    // early.
    Settle();
    EXPECT_FALSE(launcher.HasMessageBox()) << "said once";
    EXPECT_TRUE(launcher.IsShown());
}
