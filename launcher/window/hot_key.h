#pragma once
// The global hot key that shows and hides the launcher. One per program: the
// module keeps the atom that serves as its id, the window that receives it and
// the window procedure it replaced on that window.

#include <windows.h>

namespace mldHotKey {

void RegisterAppHotKey(HWND window, const wchar_t* atomName, UINT modifiers, UINT virtualKey);
void UnregisterAppHotKey();
LRESULT CALLBACK HotKeyWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace mldHotKey
