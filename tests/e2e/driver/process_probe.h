#pragma once
// More that the probe DLL reads inside the program under test (see
// menu_probe.h for the items of a menu): where the items of an open menu lie
// on the screen, and how many GDI objects the program holds.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// A control of a window of the program, with the size its text takes in its
// font (as the probe measured it inside the program).
struct ProbedControl {
    std::wstring className;
    LONG style = 0;
    RECT bounds = {}; // on the screen
    SIZE client = {};
    SIZE text = {};
    std::wstring caption;
};

// The screen rectangles of the items of the pop-up menu open now, by position;
// empty when no menu is open. `programWindow` is a window of the program.
std::vector<RECT> ProbeOpenMenuItemRects(HWND programWindow);
// The number of GDI objects of the program's process; -1 when unknown.
int ProbeGdiObjectCount(HWND programWindow);
// The visible controls with a text inside `window`, a window of the program.
std::vector<ProbedControl> ProbeControlTexts(HWND window);
// Sends a top-level window of the program WM_DPICHANGED from inside its
// process, as Windows does when the window moves to a monitor of `dpi`, with
// the suggested rectangle; false when the probe could not send it.
bool ProbeSendDpiChanged(HWND window, int dpi, const RECT& suggested);

} // namespace e2e
