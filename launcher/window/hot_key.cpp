#include "hot_key.h"

#include "frm_main.h"
#include "launcher.h"

namespace mldHotKey {

namespace {
ATOM hotKeyAtom = 0;
HWND hotKeyWindow = nullptr;
WNDPROC previousProc = nullptr;
bool busy = false;

bool InRange(int position, int count) {
    return position >= 0 && position < count;
}
} // namespace

bool RegisterAppHotKey(HWND window, const wchar_t* atomName, UINT modifiers, UINT virtualKey) {
    ATOM atom = GlobalAddAtomW(atomName);
    if (!RegisterHotKey(window, atom, modifiers, virtualKey)) {
        if (atom)
            GlobalDeleteAtom(atom);
        return false;
    }
    hotKeyAtom = atom;
    hotKeyWindow = window;
    WNDPROC replaced = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HotKeyWndProc)));
    // Registering twice must not make our own procedure its own predecessor.
    if (replaced != HotKeyWndProc)
        previousProc = replaced;
    return true;
}

void UnregisterAppHotKey() {
    if (hotKeyAtom) {
        UnregisterHotKey(hotKeyWindow, hotKeyAtom);
        GlobalDeleteAtom(hotKeyAtom);
    }
    hotKeyAtom = 0;
    if (previousProc && hotKeyWindow && IsWindow(hotKeyWindow))
        SetWindowLongPtrW(hotKeyWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
    previousProc = nullptr;
}

LRESULT CALLBACK HotKeyWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!busy) {
        busy = true;
        if (message == WM_HOTKEY && wParam == hotKeyAtom)
            MainForm().HotkeyPushed();
        busy = false;
    }
    WNDPROC next = previousProc ? previousProc : DefWindowProcW;
    return CallWindowProcW(next, window, message, wParam, lParam);
}

bool RegisterChosenHotKey(HWND window, int modifierPosition, int keyPosition) {
    if (!InRange(modifierPosition, HotkeyModifierCount) || !InRange(keyPosition, HotkeyKeyCount))
        return false;
    return RegisterAppHotKey(window, AtomName,
                             static_cast<UINT>(mdlMain::HotkeyModifierTable[modifierPosition]),
                             static_cast<UINT>(mdlMain::HotkeyKeyTable[keyPosition]));
}

} // namespace mldHotKey
