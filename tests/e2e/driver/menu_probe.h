#pragma once
// Reads a pop-up menu of another process through the probe DLL, which a
// message hook loads into that process.

#include "desktop.h"

#include <windows.h>

#include <vector>

namespace e2e {

struct ProbedMenuItem {
    UINT id = 0;
    std::wstring caption;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool ownerDrawn = false;
    bool hasSubMenu = false;
};

// The items of the menu shown by the open pop-up menu window `menuWindow`,
// read in the thread of `programWindow` (a window of the program under test).
std::vector<ProbedMenuItem> ProbeMenu(HWND programWindow, HMENU menu);
std::vector<ProbedMenuItem> ProbeOpenMenu(HWND programWindow);
std::vector<std::wstring> Captions(const std::vector<ProbedMenuItem>& items); // "-" for separators

} // namespace e2e
