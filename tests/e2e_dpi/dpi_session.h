#pragma once
// What the tests of the programs at a display scale share. They run under
// tools/wine-dpi, in a prefix whose LogPixels is the DPI under test, once with
// 4-pixel and once with 8-pixel window frames (KOBACHI_FRAME); they expect
// every size designed at 96 DPI scaled to the DPI this process sees, the one
// Wine gives every program of the prefix.

#include "launcher_test.h"
#include "process_probe.h"
#include "screen.h"

#include <windows.h>

#include <string>
#include <vector>

namespace dpi {

// The DPI under test, and a 96-DPI size at it.
int TestDpi();
int S(int pixels96);
// The width of the frames' lines at that DPI.
int Line();
// The window frame of this run: 4 or 8 pixels.
int Frame();
// A name for a screenshot of this run ("launcher" becomes "launcher-144");
// empty in the run with 8-pixel frames, which saves none.
std::wstring ShotName(const std::wstring& what);

// The parts of the main window, found by their places at the DPI under test.
struct MainParts {
    HWND background = nullptr; // Pic2
    HWND grid = nullptr;       // Pic1
    HWND title = nullptr;      // Pic3
    HWND arrows = nullptr;     // Pic4
    HWND pin = nullptr;        // Pic5
    HWND settings = nullptr;   // Pic6
};
MainParts FindParts(HWND mainWindow);

RECT ScreenRect(HWND window);
RECT ClientScreenRect(HWND window);
bool Contains(const RECT& outer, const RECT& inner);

// Moves the pointer to the screen point until the system shows it there: a
// late report of the X server can put Wine's pointer back where it was, and
// the tray and button menus open where the pointer is.
bool PointerTo(POINT screenPoint);

// The smallest rectangle around the pixels of `capture` inside `within`
// (capture coordinates) that differ from `background` by more than
// `tolerance` on a channel; empty when there are none.
RECT InkBounds(const e2e::ScreenCapture& capture, RECT within, COLORREF background,
               int tolerance = 24);
// Whether the ink lies inside `within` without touching its edges.
bool InkInside(const e2e::ScreenCapture& capture, RECT within, COLORREF background);

// Has the window and all its controls painted now, then waits until what the
// screen shows of `area` stops changing (the picture has reached the screen).
bool WaitUntilPainted(HWND window, RECT area);
bool WaitUntilPainted(HWND window);

// The controls of a window of the program whose texts do not fit them, or
// that stick out of their window's client area, described for a failure.
std::vector<std::wstring> ControlsThatDoNotFit(HWND window);

// An icon file whose frames of 16, 20, 24, 32, 40, 48 and 64 pixels each hold
// a square of a colour of its own in a black border, and that colour.
std::string MultiFrameIcon();
COLORREF FrameColour(int size);

// The launcher started with one page of buttons: slot 0 the multi-frame icon
// file (icon.ico in the install folder), slot 1 Notepad, slot 2 a target that
// is missing.
class DpiLauncherTest : public e2e::LauncherTest {
protected:
    void StartWithButtons(const std::wstring& settingsLines = L"");
    std::wstring IconFile() const { return folder.PathOf(L"icon.ico"); }
    // The screen rectangle of the icon of the slot at column, row.
    RECT IconRect(int column, int row);
    // Waits until the icons are drawn (the existence check has answered).
    bool WaitForIcons();
    // Opens the button menu of a cell; returns the menu window.
    HWND OpenButtonMenu(int column, int row);
    // A top-level window of the launcher of this class, once it is shown.
    HWND WaitForWindow(const wchar_t* className);
    MainParts parts;
};

} // namespace dpi
