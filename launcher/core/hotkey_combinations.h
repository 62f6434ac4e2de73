#pragma once
// The hot-key combinations the launcher offers: the modifier list (name and
// the bits RegisterHotKey takes) and the letters A to Z. A combination is
// stored as two list positions, HotkeyModifiers and HotkeyKey. This table is
// the one list of them: the settings dialog's names, the registration's bits
// and the messages all come from it. Portable.

#include <array>
#include <string>

// The modifier bits of RegisterHotKey (MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN).
enum HotkeyModifierBit : unsigned {
    HotkeyAlt = 0x1,
    HotkeyCtrl = 0x2,
    HotkeyShift = 0x4,
    HotkeyWin = 0x8,
};

struct HotkeyModifier {
    const wchar_t* name;
    unsigned bits;
};

// In list order: the position is what HotkeyModifiers stores.
inline constexpr std::array<HotkeyModifier, 15> HotkeyModifierTable = {{
    {L"Ctrl", HotkeyCtrl},
    {L"Shift", HotkeyShift},
    {L"Alt", HotkeyAlt},
    {L"Win", HotkeyWin},
    {L"Ctrl+Shift", HotkeyCtrl | HotkeyShift},
    {L"Ctrl+Alt", HotkeyCtrl | HotkeyAlt},
    {L"Ctrl+Win", HotkeyCtrl | HotkeyWin},
    {L"Shift+Alt", HotkeyShift | HotkeyAlt},
    {L"Shift+Win", HotkeyShift | HotkeyWin},
    {L"Alt+Win", HotkeyAlt | HotkeyWin},
    {L"Ctrl+Shift+Alt", HotkeyCtrl | HotkeyShift | HotkeyAlt},
    {L"Ctrl+Shift+Win", HotkeyCtrl | HotkeyShift | HotkeyWin},
    {L"Ctrl+Alt+Win", HotkeyCtrl | HotkeyAlt | HotkeyWin},
    {L"Shift+Alt+Win", HotkeyShift | HotkeyAlt | HotkeyWin},
    {L"Ctrl+Shift+Alt+Win", HotkeyCtrl | HotkeyShift | HotkeyAlt | HotkeyWin},
}};
constexpr int HotkeyModifierCount = static_cast<int>(HotkeyModifierTable.size());
// The keys A to Z; a letter's virtual key is its upper-case character code.
constexpr int HotkeyKeyCount = 26;
constexpr wchar_t HotkeyKeyLetter(int position) {
    return static_cast<wchar_t>(L'A' + position);
}

// The combination of Win+T, which positions outside the lists stand for.
constexpr int DefaultHotkeyModifier = 3;
constexpr int DefaultHotkeyKey = 19;

// The name of the key list's entry at a position: the letters A to Z;
// positions outside the list give the default's.
std::wstring HotkeyKeyName(int position);
// "Alt+Win+Q" for the list positions 9 and 16; positions outside the lists
// give the defaults' names.
std::wstring HotkeyCombinationText(int modifierPosition, int keyPosition);
// What the user is told when the system refuses the hot key (another program
// holds the combination).
std::wstring HotkeyRefusedText(int modifierPosition, int keyPosition);
