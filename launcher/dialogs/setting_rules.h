#pragma once
// The rules of the settings dialog, apart from its window: which switch is
// bound to which setting, what each control shows of the settings when the
// dialog opens, what OK writes back and in which order, how the number boxes
// are read, which shortcut names can be registered, and the two steps that
// disable the Close item of the window menu. Portable. The names in the
// hot-key lists come from hotkey_combinations.h.

#include "hotkey_combinations.h"
#include "setting_ids.h"
#include "settings.h"

#include <array>
#include <string>
#include <string_view>

// What the dialog's controls hold, in their own terms: check boxes 1 (checked)
// or 0, list positions, and the text of the number boxes.
struct SettingsForm {
    int AlwaysOnTop = 0;             // chkAlwaysOnTop
    int HideRun = 0;                 // chkHideRun
    int UsePageShortcut = 0;         // chkShortcut
    int PositionMemorized = 0;       // chkPositionMemorized
    int AdjustWindow = 0;            // chkAdjust
    int ExistCeck = 0;               // chkExistCeck
    int UseHotkey = 0;               // chkHotKey
    int MouseShow = 0;               // chkMouse
    int UsePortablePath = 0;         // chkPortablePath
    std::array<int, 4> Corners = {}; // Check1(0) to Check1(3): UR, UL, DR, DL
    std::wstring WaitText;           // Text1
    std::wstring AdjustXText;        // txtAdjustX
    std::wstring AdjustYText;        // txtAdjustY
    int ModifierPosition = 0;        // Combo1
    int KeyPosition = 0;             // Combo2
};

// The dialog's switches: each check box, what the form holds of it and the
// setting it shows and sets, in the order OK writes them. This table is the
// one list of them: opening, reading the controls and OK all go through it.
struct SwitchBinding {
    int control;
    int SettingsForm::*form;
    int SettingsRecord::*setting;
};
inline constexpr SwitchBinding SwitchBindings[] = {
    {SettingIds::chkAlwaysOnTop, &SettingsForm::AlwaysOnTop, &SettingsRecord::AlwaysOnTop},
    {SettingIds::chkHideRun, &SettingsForm::HideRun, &SettingsRecord::HideRun},
    {SettingIds::chkHotKey, &SettingsForm::UseHotkey, &SettingsRecord::UseHotkey},
    {SettingIds::chkMouse, &SettingsForm::MouseShow, &SettingsRecord::MouseShow},
    {SettingIds::chkShortcut, &SettingsForm::UsePageShortcut, &SettingsRecord::UsePageShortcut},
    {SettingIds::chkPositionMemorized, &SettingsForm::PositionMemorized,
     &SettingsRecord::PositionMemorized},
    {SettingIds::chkExistCeck, &SettingsForm::ExistCeck, &SettingsRecord::ExistCeck},
    {SettingIds::chkAdjust, &SettingsForm::AdjustWindow, &SettingsRecord::AdjustWindow},
    {SettingIds::chkPortablePath, &SettingsForm::UsePortablePath, &SettingsRecord::UsePortablePath},
};
// The desktop corners: Check1(0) to Check1(3), Corners[0] to Corners[3].
struct CornerBinding {
    int control;
    std::wstring SettingsRecord::*setting;
};
inline constexpr CornerBinding CornerBindings[] = {
    {SettingIds::Check1_0, &SettingsRecord::UR},
    {SettingIds::Check1_1, &SettingsRecord::UL},
    {SettingIds::Check1_2, &SettingsRecord::DR},
    {SettingIds::Check1_3, &SettingsRecord::DL},
};
static_assert(std::size(CornerBindings) == std::tuple_size_v<decltype(SettingsForm::Corners)>);

// The controls as the dialog opens on these settings. A switch shows checked
// only when it holds 1, the value the launcher tests for; a corner's text
// likewise when it reads as the number 1. A list position outside its list
// selects the default combination's entry (Win, T).
SettingsForm FormFromSettings(const SettingsRecord& settings);

// OK, in this order: Wait; UR, UL, DR, DL as "0" or "1"; the switches
// (SwitchBindings), AlwaysOnTop when checked also setting TopWindowFlag
// (unchecked leaves the pin as it is); AdjustX, AdjustY; HotkeyModifiers,
// HotkeyKey.
// A number box whose text is no number keeps the value it had, and so does a
// list without a selection (-1).
void ApplyForm(const SettingsForm& form, SettingsRecord& settings);

// The number boxes: decimal text with blanks around it allowed, full-width
// digits, sign and point read like their ASCII forms; a whole number rounds a
// fraction to the nearest integer, a half to the even neighbour. Anything else
// gives `previous`.
int ReadWholeNumberBox(std::wstring_view text, int previous);
float ReadSingleBox(std::wstring_view text, float previous);

// Whether a name typed for the start-up shortcut can be one file name in the
// start-up folder: not empty, not only dots and blanks, no path separator or
// other character that file names cannot hold, and no device name (CON, NUL,
// COM1, ...).
bool IsUsableShortcutName(std::wstring_view name);
// folder + "\" + name + ".lnk"
std::wstring ShortcutPath(const std::wstring& folder, const std::wstring& name);

// The Close item of the window menu is greyed under another command number,
// so that nothing gives it back its state by number. SwapCloseItemId's new
// number: CloseItemHiddenId when the item is not greyed and the direction is
// 1, or when it is greyed and the direction is 2; SC_CLOSE otherwise.
constexpr unsigned CloseCommand = 0xF060;                          // SC_CLOSE
constexpr unsigned CloseItemHiddenId = static_cast<unsigned>(-10); // -10 as a command number
constexpr unsigned GreyedState = 3;                                // MFS_GRAYED: both bits
unsigned CloseItemIdAfterSwap(unsigned state, int direction);
// ToggleCloseItem's flip: clears both greyed bits when both are set, else sets them.
unsigned FlipGreyed(unsigned state);
