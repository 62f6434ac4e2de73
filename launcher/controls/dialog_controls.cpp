/*
 * Turns places given at 96 DPI into pixel rectangles for the parent's window and creates or moves
 * child controls there. Creating and moving share the same helpers, ScaledPlace for plain controls
 * and LabelRect for labels, so a control moved after a DPI change lands where a new one would. The
 * rectangles handed between these functions carry a width and a height in right and bottom, not
 * edges. Text is measured with the font it will be shown in, because a label's final size can
 * depend on it.
 */
#include "dialog_controls.h"

#include "dpi.h"
#include "dpi_scale.h"
#include "scoped_handle.h"
#include "window_base.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The extent is that of a single line: GetTextExtentPoint32W does not break text at line ends.
SIZE TextSize(HFONT font, const std::wstring& text) {
    ScopedWindowDc screen(nullptr);
    ScopedSelect selected(screen.Get(), font);
    SIZE size = {};
    GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The place at the DPI of the window the control goes into; the rectangle's
// right and bottom hold the width and height.
RECT ScaledPlace(HWND parent, ControlPlace place) {
    const int dpi = DpiOfWindow(parent);
    return {ScaleFrom96(place.x, dpi), ScaleFrom96(place.y, dpi), ScaleFrom96(place.width, dpi),
            ScaleFrom96(place.height, dpi)};
}

} // namespace

HWND CreateControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
                   DWORD exStyle, ControlPlace place, int id, HFONT font) {
    const RECT at = ScaledPlace(parent, place);
    // For a child window the menu argument is the control's id, hence the cast from int through
    // INT_PTR.
    HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, at.left,
                                   at.top, at.right, at.bottom, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   ProgramInstance(), nullptr);
    // A standard control draws in the system font until it is told another; FALSE asks for no
    // redraw.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void MoveControl(HWND control, ControlPlace place) {
    const RECT at = ScaledPlace(GetParent(control), place);
    SetWindowPos(control, nullptr, at.left, at.top, at.right, at.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// Where a label goes: its place, or for a label sized to its text, as large
// as its text; a right-aligned one too narrow for its text grows to the left.
RECT LabelRect(HWND parent, const std::wstring& text, ControlPlace place, LabelFit fit,
               HFONT font) {
    SIZE textSize = TextSize(font, text);
    const RECT at = ScaledPlace(parent, place);
    int left = at.left;
    int width = at.right;
    int height = at.bottom;
    if (fit == LabelFit::RightAligned) {
        if (textSize.cx > width) {
            // The right edge is fixed first and the width derived from it. A place at 100, 50
            // wide, with a text of 70 gives right 150, left 80, width 70. Near the parent's edge
            // left stops at 0, and the label then stays narrower than its text.
            int right = left + width;
            left = std::max(0, right - static_cast<int>(textSize.cx));
            width = right - left;
        }
    } else {
        width = textSize.cx;
        height = textSize.cy;
    }
    return {left, at.top, width, height};
}

} // namespace

// A label paints its whole rectangle: clipped by its siblings, it leaves a
// control that its rectangle reaches over (the property dialog's icon box)
// whole.
HWND CreateLabel(HWND parent, const wchar_t* text, ControlPlace place, LabelFit fit, HFONT font,
                 int id, DWORD style) {
    // SS_NOPREFIX shows an ampersand as itself, which also keeps the drawn text equal to what
    // TextSize measured.
    style |= SS_NOPREFIX | WS_CLIPSIBLINGS;
    if (fit == LabelFit::RightAligned)
        style |= SS_RIGHT;
    const RECT at = LabelRect(parent, text, place, fit, font);
    HWND label = CreateWindowExW(
        0, L"STATIC", text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right, at.bottom,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

void MoveLabel(HWND label, ControlPlace place, LabelFit fit, HFONT font) {
    // The text is read back from the label, so one changed since its creation is measured as it
    // stands; the font measured is the new one, not the one the label still has.
    const RECT at = LabelRect(GetParent(label), ControlText(label), place, fit, font);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowPos(label, nullptr, at.left, at.top, at.right, at.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveControlInFont(HWND control, ControlPlace place, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    MoveControl(control, place);
}

void FitLabelToText(HWND label) {
    const std::wstring text = ControlText(label);
    const LONG style = GetWindowLongW(label, GWL_STYLE);
    // The static type is a number in the low bits, not a set of flags, so it is masked out and
    // compared whole.
    const LONG type = style & SS_TYPEMASK;
    const bool oneLine = type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
    RECT client = {};
    GetClientRect(label, &client);
    // For wrapped text the right edge given here is the width DrawTextW breaks lines at; for a
    // single line it is overwritten with the text's width.
    RECT needed = {0, 0, client.right, 0};
    {
        ScopedWindowDc screen(nullptr);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
        // WM_GETFONT answers null for a control that draws in the system font, so that one is
        // measured then.
        ScopedSelect selected(screen.Get(), font ? font : GetStockObject(SYSTEM_FONT));
        UINT format = DT_CALCRECT | DT_NOPREFIX;
        // The flags must break lines as the control itself does, otherwise the height would be
        // counted for a different number of lines; SS_EDITCONTROL has its counterpart in
        // DT_EDITCONTROL.
        format |= oneLine ? DT_SINGLELINE
                          : DT_WORDBREAK | ((style & SS_EDITCONTROL) ? DT_EDITCONTROL : 0);
        DrawTextW(screen.Get(), text.c_str(), static_cast<int>(text.size()), &needed, format);
    }
    // A one-line label of 100 by 15 whose text needs 120 by 18 becomes 120 by 18. A wrapped one
    // keeps its 100 even if DrawTextW widened the rectangle for a long word, and only its height
    // grows.
    const LONG width = oneLine ? std::max(client.right, needed.right) : client.right;
    const LONG height = std::max(client.bottom, needed.bottom);
    if (width != client.right || height != client.bottom)
        SetWindowPos(label, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring ControlText(HWND control) {
    // One character more than the length leaves room for the terminating null that GetWindowTextW
    // writes.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    // The reported length may exceed the real one, so the string is cut to the count actually
    // copied; that drops the null too, and an empty text ends as an empty string.
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND CreateTooltipWindow(HWND owner) {
    // The common controls' classes are registered once for the process.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)registered;
    // A popup's parent argument becomes its owner, so the tooltip is destroyed together with that
    // window. TTS_ALWAYSTIP shows tips even while the owner is inactive.
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, ProgramInstance(),
                           nullptr);
}
