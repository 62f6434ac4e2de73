#include "hot_key.h"

#include "frm_main.h"

namespace mldHotKey {

namespace {
ATOM hotKeyAtom = 0;
HWND hotKeyWindow = nullptr;
WNDPROC previousProc = nullptr;
bool busy = false;
} // namespace

void RegisterAppHotKey(HWND window, const wchar_t* atomName, UINT modifiers, UINT virtualKey) {
    hotKeyAtom = GlobalAddAtomW(atomName);
    hotKeyWindow = window;
    // A failure (the combination is taken by another program) is not reported.
    RegisterHotKey(window, hotKeyAtom, modifiers, virtualKey);
    WNDPROC replaced = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HotKeyWndProc)));
    // Registering twice must not make our own procedure its own predecessor.
    if (replaced != HotKeyWndProc)
        previousProc = replaced;
}

void UnregisterAppHotKey() {
    UnregisterHotKey(hotKeyWindow, hotKeyAtom);
    if (hotKeyAtom)
        GlobalDeleteAtom(hotKeyAtom);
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

} // namespace mldHotKey
