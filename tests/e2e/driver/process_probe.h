#pragma once
// More that the probe DLL reads inside the program under test (see
// menu_probe.h for the items of a menu): where the items of an open menu lie
// on the screen, and how many GDI objects the program holds.

#include <windows.h>

#include <vector>

namespace e2e {

// The screen rectangles of the items of the pop-up menu open now, by position;
// empty when no menu is open. `programWindow` is a window of the program.
std::vector<RECT> ProbeOpenMenuItemRects(HWND programWindow);
// The number of GDI objects of the program's process; -1 when unknown.
int ProbeGdiObjectCount(HWND programWindow);

} // namespace e2e
