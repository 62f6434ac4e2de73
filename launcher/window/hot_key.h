#pragma once
// The global hot key that shows and hides the launcher: one combination of
// the hot-key lists (hotkey_combinations.h) registered for a window under an
// atom that serves as its id. The window's procedure receives WM_HOTKEY with
// that id (IsHotKeyMessage).

#include <windows.h>

class clsHotKey {
public:
    static constexpr const wchar_t* AtomName = L"testhotkey";

    clsHotKey() = default;
    ~clsHotKey();
    clsHotKey(const clsHotKey&) = delete;
    clsHotKey& operator=(const clsHotKey&) = delete;

    // Registers the combination at these list positions (HotkeyModifiers,
    // HotkeyKey) for `window`, in place of the one registered before. False
    // when a position lies outside its list or the system refuses the
    // combination (another program holds it); nothing is registered then.
    bool Register(HWND window, int modifierPosition, int keyPosition);
    void Unregister();
    bool IsHotKeyMessage(WPARAM id) const { return atom_ != 0 && id == atom_; }

private:
    ATOM atom_ = 0;
    HWND window_ = nullptr;
};
