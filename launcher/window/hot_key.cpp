/*
 * Holds at most one system hot key at a time; a nonzero atom_ marks it as registered, and both
 * Unregister and the destructor rely on that.
 */
#include "hot_key.h"

#include "hotkey_combinations.h"

static_assert(HotkeyAlt == MOD_ALT && HotkeyCtrl == MOD_CONTROL && HotkeyShift == MOD_SHIFT &&
                  HotkeyWin == MOD_WIN,
              "the combinations' bits are those of RegisterHotKey");

namespace {
bool InRange(int position, int count) {
    return position >= 0 && position < count;
}
} // namespace

clsHotKey::~clsHotKey() {
    Unregister();
}

bool clsHotKey::Register(HWND window, int modifierPosition, int keyPosition) {
    // Comes before the range check, so a refused combination also leaves the earlier one released.
    Unregister();
    if (!InRange(modifierPosition, HotkeyModifierCount) || !InRange(keyPosition, HotkeyKeyCount))
        return false;
    ATOM atom = GlobalAddAtomW(AtomName);
    UINT modifiers = HotkeyModifierTable[static_cast<size_t>(modifierPosition)].bits;
    if (!RegisterHotKey(window, atom, modifiers, HotkeyKeyLetter(keyPosition))) {
        if (atom)
            GlobalDeleteAtom(atom);
        return false;
    }
    atom_ = atom;
    window_ = window;
    return true;
}

void clsHotKey::Unregister() {
    if (!atom_)
        return;
    // The atom is the hot key's id, so it is deleted only after the hot key is gone.
    UnregisterHotKey(window_, atom_);
    GlobalDeleteAtom(atom_);
    atom_ = 0;
    window_ = nullptr;
}
