#pragma once
// The global hot key that shows and hides the launcher. One per program: the
// module keeps the atom that serves as its id, the window that receives it and
// the window procedure it replaced on that window.

#include <windows.h>

namespace mldHotKey {

inline constexpr const wchar_t* AtomName = L"testhotkey";

// False when the system refuses the combination (another program holds it);
// the module then holds nothing.
bool RegisterAppHotKey(HWND window, const wchar_t* atomName, UINT modifiers, UINT virtualKey);
void UnregisterAppHotKey();
LRESULT CALLBACK HotKeyWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the combination at these positions of the settings' hot-key
// lists (HotkeyModifiers, HotkeyKey) for `window` under AtomName.
bool RegisterChosenHotKey(HWND window, int modifierPosition, int keyPosition);

} // namespace mldHotKey
