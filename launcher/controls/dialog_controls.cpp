#include "dialog_controls.h"

#include "dpi_scale.h"
#include "scoped_handle.h"
#include "window_base.h"

#include <commctrl.h>

#include <algorithm>

namespace {

SIZE TextSize(HFONT font, const std::wstring& text) {
    ScopedWindowDc screen(nullptr);
    ScopedSelect selected(screen.Get(), font);
    SIZE size = {};
    GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

} // namespace

HWND CreateControl(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style,
                   DWORD exStyle, ControlPlace place, int id, HFONT font) {
    HWND control = CreateWindowExW(
        exStyle, className, text, WS_CHILD | WS_VISIBLE | style, ScaleFrom96(place.x),
        ScaleFrom96(place.y), ScaleFrom96(place.width), ScaleFrom96(place.height), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void MoveControl(HWND control, ControlPlace place) {
    SetWindowPos(control, nullptr, ScaleFrom96(place.x), ScaleFrom96(place.y),
                 ScaleFrom96(place.width), ScaleFrom96(place.height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CreateLabel(HWND parent, const wchar_t* text, ControlPlace place, LabelFit fit, HFONT font,
                 int id, DWORD style) {
    SIZE textSize = TextSize(font, text);
    int left = ScaleFrom96(place.x);
    int width = ScaleFrom96(place.width);
    int height = ScaleFrom96(place.height);
    style |= SS_NOPREFIX;
    if (fit == LabelFit::RightAligned) {
        style |= SS_RIGHT;
        if (textSize.cx > width) {
            int right = left + width;
            left = std::max(0, right - static_cast<int>(textSize.cx));
            width = right - left;
        }
    } else {
        width = textSize.cx;
        height = textSize.cy;
    }
    HWND label = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | style, left,
                                 ScaleFrom96(place.y), width, height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 ProgramInstance(), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return label;
}

std::wstring ControlText(HWND control) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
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
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, ProgramInstance(),
                           nullptr);
}
