#pragma once
// What the launcher's dialogs (the property dialog, the icon chooser, the
// settings dialog, the version box) share to build their windows: standard
// controls at pixel places given at 96 DPI, labels fitted to their text, and
// the texts of controls.

#include <windows.h>

#include <string>

struct ControlPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A visible child control of `parent` at `place` (96 DPI, scaled to the DPI
// of the parent's window, dpi.h), in `font`.
HWND CreateControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
                   DWORD exStyle, ControlPlace place, int id, HFONT font);
void MoveControl(HWND control, ControlPlace place);
// Gives the control a font and moves it to `place`: after a DPI change.
void MoveControlInFont(HWND control, ControlPlace place, HFONT font);

// A label at `place` (96 DPI). A right-aligned label whose text is wider than
// its place keeps its right edge and grows to the left, so that a face wider
// than the one the layout was made for does not cut it; a label sized to its
// text keeps its top-left corner. `style` adds static styles (SS_NOTIFY).
enum class LabelFit { RightAligned, SizedToText };
HWND CreateLabel(HWND parent, const wchar_t* text, ControlPlace place, LabelFit fit, HFONT font,
                 int id = 0, DWORD style = 0);
// Places a label again in a new font, as CreateLabel placed it.
void MoveLabel(HWND label, ControlPlace place, LabelFit fit, HFONT font);
// A label too small for its text in its font (a face larger than the one the
// layout was made for, a scale that rounds the font up) grows to hold it: a
// label of one line (SS_LEFTNOWORDWRAP) to the text's width and height,
// keeping its top-left corner; a label that breaks its text into lines to the
// height the lines need at its width. It never shrinks.
void FitLabelToText(HWND label);

std::wstring ControlText(HWND control);

// An empty tooltip window owned by `owner`, ready for TTM_ADDTOOLW. Registers
// the common controls first: they are loaded on first use, not at start.
HWND CreateTooltipWindow(HWND owner);
