/*
 * Turns stored list positions into the hot-key texts shown to the user, replacing a position
 * outside its list with the default before anything is looked up.
 */
#include "hotkey_combinations.h"

namespace {

bool InList(int position, int count) {
    return position >= 0 && position < count;
}

} // namespace

std::wstring HotkeyKeyName(int position) {
    if (!InList(position, HotkeyKeyCount))
        position = DefaultHotkeyKey;
    return std::wstring(1, HotkeyKeyLetter(position));
}

// Each position falls back on its own: 15 and 4 give "Win+E", not the whole default combination.
std::wstring HotkeyCombinationText(int modifierPosition, int keyPosition) {
    if (!InList(modifierPosition, HotkeyModifierCount))
        modifierPosition = DefaultHotkeyModifier;
    return std::wstring(HotkeyModifierTable[static_cast<size_t>(modifierPosition)].name) + L"+" +
           HotkeyKeyName(keyPosition);
}

std::wstring HotkeyRefusedText(int modifierPosition, int keyPosition) {
    return L"ホットキー " + HotkeyCombinationText(modifierPosition, keyPosition) +
           L" を登録できませんでした。\r\nほかのプログラムが同じ組み合わせを使っています。";
}
