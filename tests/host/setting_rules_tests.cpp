// The settings dialog's rules: what its controls show of the settings, what
// OK writes back, how its number boxes read, which shortcut names it takes,
// and the two steps that grey the window menu's Close item.

#include "setting_rules.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks the settings dialog's rules on plain records. FormFromSettings turns a SettingsRecord
// into what the controls show, and ApplyForm writes the form into a record, which also supplies
// the old value wherever a control holds nothing usable. The other tests cover the number boxes
// that this path relies on, the names of hotkeys and shortcuts, and the state and command number
// of the Close item.
TEST(SettingNumberBoxes, ReadNumbersAndKeepThePreviousValueForAnythingElse) {
    struct Case {
        const wchar_t* text;
        int whole;    // with 5 before
        float single; // with 10 before
    } cases[] = {
        {L"12", 12, 12.0f},
        {L" 7 ", 7, 7.0f},
        {L"-3", -3, -3.0f},
        {L"2.5", 2, 2.5f}, // a half goes to the even neighbour
        {L"3.5", 4, 3.5f},
        {L"-2.5", -2, -2.5f},
        {L"1e2", 100, 100.0f},
        {L"１２", 12, 12.0f}, // as a Japanese input method types them
        {L"－４．５", -4, -4.5f},
        {L"", 5, 10.0f},
        {L"abc", 5, 10.0f},
        {L"12px", 5, 10.0f},
        {L"1,000", 5, 10.0f},
        {L"99999999999", 5, 99999999999.0f}, // beyond a whole number, not a single
        {L"1e39", 5, 10.0f},
        {L"nan", 5, 10.0f},
    };
    // An expected 5 or 10 is the previous value, so the text was refused. The two readers judge
    // separately: 99999999999 is too large for an int and keeps 5, but a float can hold its size.
    for (const Case& c : cases) {
        EXPECT_EQ(ReadWholeNumberBox(c.text, 5), c.whole) << testing::PrintToString(c.text);
        EXPECT_FLOAT_EQ(ReadSingleBox(c.text, 10.0f), c.single) << testing::PrintToString(c.text);
    }
}

TEST(SettingForm, OpeningAndOkWithoutChangesKeepWellFormedSettings) {
    SettingsRecord plain;
    SettingsRecord busy;
    busy.AlwaysOnTop = 1;
    busy.TopWindowFlag = 1;
    busy.UR = L"1";
    busy.DL = L"1";
    busy.Wait = 2.5f;
    busy.MouseShow = 1;
    busy.HideRun = 1;
    busy.UseHotkey = 1;
    // Both are list positions within range: 14 is Ctrl+Shift+Alt+Win and key 0 is A. Zero is a
    // real key here and must not be taken for unset.
    busy.HotkeyModifiers = 14;
    busy.HotkeyKey = 0;
    busy.UsePageShortcut = 1;
    busy.AdjustWindow = 1;
    busy.AdjustX = -7;
    busy.AdjustY = 12;
    busy.PositionMemorized = 1;
    busy.ExistCeck = 0;
    for (const SettingsRecord& stored : {plain, busy}) {
        // ApplyForm changes an existing record, so it starts from a copy, and stored stays
        // untouched for the comparison.
        SettingsRecord after = stored;
        ApplyForm(FormFromSettings(stored), after);
        EXPECT_EQ(after.AlwaysOnTop, stored.AlwaysOnTop);
        EXPECT_EQ(after.TopWindowFlag, stored.TopWindowFlag);
        EXPECT_EQ(after.UR, stored.UR);
        EXPECT_EQ(after.UL, stored.UL);
        EXPECT_EQ(after.DR, stored.DR);
        EXPECT_EQ(after.DL, stored.DL);
        // Wait and the two offsets pass through box text on the way, so equality also shows that
        // the text reads back as the same number.
        EXPECT_EQ(after.Wait, stored.Wait);
        EXPECT_EQ(after.MouseShow, stored.MouseShow);
        EXPECT_EQ(after.HideRun, stored.HideRun);
        EXPECT_EQ(after.UseHotkey, stored.UseHotkey);
        EXPECT_EQ(after.HotkeyModifiers, stored.HotkeyModifiers);
        EXPECT_EQ(after.HotkeyKey, stored.HotkeyKey);
        EXPECT_EQ(after.UsePageShortcut, stored.UsePageShortcut);
        EXPECT_EQ(after.AdjustWindow, stored.AdjustWindow);
        EXPECT_EQ(after.AdjustX, stored.AdjustX);
        EXPECT_EQ(after.AdjustY, stored.AdjustY);
        EXPECT_EQ(after.PositionMemorized, stored.PositionMemorized);
        EXPECT_EQ(after.ExistCeck, stored.ExistCeck);
    }
}

// Values a hand-edited file may hold: a switch shows on only for 1, the value
// the launcher tests for, and OK then writes what the box showed.
TEST(SettingForm, OddStoredValuesShowAsWhatTheLauncherMakesOfThem) {
    SettingsRecord stored;
    stored.AlwaysOnTop = 2;
    stored.HideRun = -1;
    stored.ExistCeck = 7;
    stored.UR = L"2";
    stored.UL = L" 1 ";
    stored.DR = L"yes";
    stored.DL = L"1.0";
    stored.HotkeyModifiers = 99;
    stored.HotkeyKey = -1;

    SettingsForm form = FormFromSettings(stored);
    EXPECT_EQ(form.AlwaysOnTop, 0);
    EXPECT_EQ(form.HideRun, 0);
    EXPECT_EQ(form.ExistCeck, 0);
    // The order is UR, UL, DR, DL. The texts are compared as numbers, so " 1 " and "1.0" are on,
    // while "2" and "yes" are off.
    EXPECT_EQ(form.Corners, (std::array<int, 4>{0, 1, 0, 1}));
    // Positions outside the lists, 99 and -1, open as the default pair 3 and 19.
    EXPECT_EQ(form.ModifierPosition, 3) << "Win";
    EXPECT_EQ(form.KeyPosition, 19) << "T";

    ApplyForm(form, stored);
    EXPECT_EQ(stored.AlwaysOnTop, 0);
    EXPECT_EQ(stored.HideRun, 0);
    EXPECT_EQ(stored.ExistCeck, 0);
    EXPECT_EQ(stored.UR, L"0");
    // The spaces are gone: OK writes a plain 0 or 1 for a corner, not the text that was stored.
    EXPECT_EQ(stored.UL, L"1");
    EXPECT_EQ(stored.DR, L"0");
    EXPECT_EQ(stored.DL, L"1");
    EXPECT_EQ(stored.HotkeyModifiers, 3);
    EXPECT_EQ(stored.HotkeyKey, 19);
}

TEST(SettingForm, OkSetsThePinOnlyWhenAlwaysOnTopIsChecked) {
    struct Case {
        // Checking the box sets the pin, but unchecking it does not clear it: a pin of 1 stays 1.
        int checked, pinBefore, pinAfter;
    } cases[] = {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        SettingsRecord s;
        // The record starts with the opposite of the box, so the value checked afterwards can only
        // have come from the form.
        s.AlwaysOnTop = 1 - c.checked;
        s.TopWindowFlag = c.pinBefore;
        SettingsForm form = FormFromSettings(s);
        form.AlwaysOnTop = c.checked;
        ApplyForm(form, s);
        EXPECT_EQ(s.AlwaysOnTop, c.checked);
        EXPECT_EQ(s.TopWindowFlag, c.pinAfter)
            << "checked " << c.checked << ", pin " << c.pinBefore;
    }
}

TEST(SettingForm, OkKeepsWhatABoxCannotSay) {
    SettingsRecord s;
    s.Wait = 2.5f;
    s.AdjustX = 5;
    s.AdjustY = 6;
    s.HotkeyModifiers = 9;
    s.HotkeyKey = 16;
    SettingsForm form = FormFromSettings(s);
    form.WaitText = L"";
    form.AdjustXText = L"abc";
    form.AdjustYText = L"８";
    form.ModifierPosition = -1; // no selection
    // Keys run from 0 for A to 25 for Z, so 26 names none and the stored 16 stays. This differs
    // from opening the form, where a stored position out of range becomes the default.
    form.KeyPosition = 26;
    ApplyForm(form, s);
    EXPECT_EQ(s.Wait, 2.5f);
    EXPECT_EQ(s.AdjustX, 5);
    EXPECT_EQ(s.AdjustY, 8);
    EXPECT_EQ(s.HotkeyModifiers, 9);
    EXPECT_EQ(s.HotkeyKey, 16);
}

TEST(HotkeyNames, NameTheCombinationOfTwoListPositions) {
    struct Case {
        int modifiers, key;
        const wchar_t* text;
    } cases[] = {
        {9, 16, L"Alt+Win+Q"}, {3, 19, L"Win+T"},
        {0, 0, L"Ctrl+A"},     {14, 25, L"Ctrl+Shift+Alt+Win+Z"},
        {15, 26, L"Win+T"},    {-1, -1, L"Win+T"},
    };
    // In the rows 15, 26 and -1, -1 neither position is in its list, and the text is that of the
    // default pair 3 and 19.
    for (const Case& c : cases)
        EXPECT_EQ(HotkeyCombinationText(c.modifiers, c.key), c.text);
}

TEST(ShortcutNames, OnlyOneFileNameOfTheStartUpFolderIsTaken) {
    // A reserved device name counts only as a whole, so CONSOLE and COM10 pass. A leading space is
    // allowed too.
    for (const wchar_t* good : {L"Kobachi", L"Tools", L"My Tools", L"コバチ", L"a.b", L" lead",
                                L"CONSOLE", L"COM10", L"nullish"})
        EXPECT_TRUE(IsUsableShortcutName(good)) << testing::PrintToString(good);
    // Windows reserves device names in either case and with an extension, so nul.txt is refused
    // like CON. A name of blanks alone fails as well, the full-width space included.
    for (const wchar_t* bad :
         {L"",    L"   ", L".",       L"..",   L"　",   L"a\\b", L"..\\x", L"a/b",
          L"c:x", L"a*",  L"a?",      L"a\"b", L"a<b",  L"a>b",  L"a|b",   L"a\tb",
          L"CON", L"con", L"nul.txt", L"Aux ", L"COM1", L"lpt9"})
        EXPECT_FALSE(IsUsableShortcutName(bad)) << testing::PrintToString(bad);
    EXPECT_EQ(ShortcutPath(L"C:\\Startup", L"Tools"), L"C:\\Startup\\Tools.lnk");
}

// ToggleCloseItem: the number is swapped first, by the state before the flip.
TEST(CloseItem, TogglingTwiceGivesTheItemBackAsItWas) {
    unsigned state = 0;
    unsigned id = CloseItemIdAfterSwap(state, 1);
    state = FlipGreyed(state);
    EXPECT_EQ(id, CloseItemHiddenId);
    EXPECT_EQ(state, GreyedState);

    // The state is greyed by now, so the same direction gives SC_CLOSE back, and the flip after it
    // returns the state to 0.
    id = CloseItemIdAfterSwap(state, 1);
    state = FlipGreyed(state);
    EXPECT_EQ(id, CloseCommand);
    EXPECT_EQ(state, 0u);

    // The way back (direction 2): a record that is not greyed returns to
    // SC_CLOSE.
    EXPECT_EQ(CloseItemIdAfterSwap(GreyedState, 2), CloseItemHiddenId);
    // Direction 2 reads the state the other way round: 0 gives SC_CLOSE here, where direction 1
    // gave the hidden number.
    EXPECT_EQ(CloseItemIdAfterSwap(0, 2), CloseCommand);
    // This is no plain bit toggle: 0 and 1 both become GreyedState, and GreyedState itself becomes
    // 0.
    EXPECT_EQ(FlipGreyed(1), GreyedState) << "half greyed is made fully greyed";
}
