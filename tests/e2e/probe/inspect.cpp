// Runs inside the program under test, beside probe.cpp. On its messages
// (lParam: the driver's process id) it writes an answer into the driver's
// shared memory:
//   KOBACHI_PROBE_ITEM_RECTS, wParam a menu open on screen: one line per item,
//     "<left> <top> <right> <bottom>", the item's rectangle in screen pixels;
//   KOBACHI_PROBE_GDI_COUNT: the number of GDI objects of the process;
//   KOBACHI_PROBE_CONTROL_TEXTS, wParam a window: one line per visible
//     descendant with a text, "<class>\t<style>\t<left> <top> <right>
//     <bottom>\t<width> <height>\t<text width> <text height>\t<text>": the
//     screen rectangle, the client size and the size the text
//     takes in the control's font as the control lays it out (DrawText: one
//     line, or broken into lines of the client's width for a wrapping label
//     and of the text's room for a button with BS_MULTILINE);
//   KOBACHI_PROBE_DPI_CHANGED, wParam a window: sends it WM_DPICHANGED with the
//     DPI and suggested rectangle that the driver wrote ("<dpi> <left> <top>
//     <right> <bottom>"), as Windows does when the window moves to a monitor
//     of another scale (the rectangle must lie in the program's memory).

#include "gdi_count.h"
#include "inspect.h"
#include "probe.h"
#include "report.h"

#include <sstream>
#include <string>

namespace {

std::wstring DescribeItemRects(HMENU menu) {
    std::wstring text;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        RECT rect = {};
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &rect);
        text += std::to_wstring(rect.left) + L' ' + std::to_wstring(rect.top) + L' ' +
                std::to_wstring(rect.right) + L' ' + std::to_wstring(rect.bottom) + L'\n';
    }
    return text;
}

bool IsMultilineButton(const std::wstring& className, LONG style) {
    return _wcsicmp(className.c_str(), L"Button") == 0 && (style & BS_MULTILINE) != 0;
}

// How a control lays out its text: a label of the left, centred or right type
// breaks it into lines of its width (as an edit control would with
// SS_EDITCONTROL), a button with BS_MULTILINE into lines of the room beside
// its box or inside its edges; everything else shows one line.
UINT TextLayout(const std::wstring& className, LONG style) {
    if (IsMultilineButton(className, style))
        return DT_WORDBREAK;
    const LONG type = style & SS_TYPEMASK;
    if (_wcsicmp(className.c_str(), L"Static") != 0 ||
        (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT))
        return DT_SINGLELINE;
    return DT_WORDBREAK | ((style & SS_EDITCONTROL) ? DT_EDITCONTROL : 0);
}

// The width the lines of a wrapping text may take: a check box's or radio
// button's text starts after its box of 13 pixels and a gap of 3, a push
// button's lies 3 pixels inside its edges (96-DPI sizes, at the DPI of `dc`).
LONG WrapWidth(const std::wstring& className, LONG style, LONG clientWidth, HDC dc) {
    if (!IsMultilineButton(className, style))
        return clientWidth;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return clientWidth - MulDiv(13, dpi, 96) - MulDiv(3, dpi, 96);
    default:
        return clientWidth - 2 * MulDiv(3, dpi, 96);
    }
}

std::wstring DescribeControl(HWND control) {
    wchar_t className[64] = {};
    GetClassNameW(control, className, 64);
    wchar_t text[1024] = {};
    GetWindowTextW(control, text, 1024);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client = {};
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    RECT measured = {0, 0, WrapWidth(className, style, client.right, dc), 0};
    UINT format = DT_CALCRECT | DT_NOPREFIX | TextLayout(className, style);
    DrawTextW(dc, text, -1, &measured, format);
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(control, dc);
    RECT bounds = {};
    GetWindowRect(control, &bounds);
    return std::wstring(className) + L'\t' + std::to_wstring(style) + L'\t' +
           std::to_wstring(bounds.left) + L' ' + std::to_wstring(bounds.top) + L' ' +
           std::to_wstring(bounds.right) + L' ' + std::to_wstring(bounds.bottom) + L'\t' +
           std::to_wstring(client.right) + L' ' + std::to_wstring(client.bottom) + L'\t' +
           std::to_wstring(measured.right - measured.left) + L' ' +
           std::to_wstring(measured.bottom - measured.top) + L'\t' + text + L'\n';
}

BOOL CALLBACK AddControl(HWND control, LPARAM lines) {
    wchar_t text[2] = {};
    if (IsWindowVisible(control) && GetWindowTextW(control, text, 2) > 0)
        *reinterpret_cast<std::wstring*>(lines) += DescribeControl(control);
    return TRUE;
}

std::wstring DescribeControls(HWND window) {
    std::wstring lines;
    EnumChildWindows(window, AddControl, reinterpret_cast<LPARAM>(&lines));
    return lines;
}

std::wstring SendDpiChanged(HWND window, const std::wstring& request) {
    std::wistringstream fields(request);
    int dpi = 0;
    RECT suggested = {};
    if (!(fields >> dpi >> suggested.left >> suggested.top >> suggested.right >> suggested.bottom))
        return L"bad request";
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return L"sent";
}

} // namespace

extern "C" LRESULT CALLBACK ProbeInspectCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT rectsMessage = RegisterWindowMessageW(KOBACHI_PROBE_ITEM_RECTS);
    static const UINT gdiMessage = RegisterWindowMessageW(KOBACHI_PROBE_GDI_COUNT);
    static const UINT textsMessage = RegisterWindowMessageW(KOBACHI_PROBE_CONTROL_TEXTS);
    static const UINT dpiMessage = RegisterWindowMessageW(KOBACHI_PROBE_DPI_CHANGED);
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const auto driver = static_cast<DWORD>(call->lParam);
        if (call->message == rectsMessage)
            ReportToDriver(driver, DescribeItemRects(reinterpret_cast<HMENU>(call->wParam)));
        else if (call->message == gdiMessage)
            ReportToDriver(driver, std::to_wstring(CountGdiObjects()));
        else if (call->message == textsMessage)
            ReportToDriver(driver, DescribeControls(reinterpret_cast<HWND>(call->wParam)));
        else if (call->message == dpiMessage)
            ReportToDriver(driver, SendDpiChanged(reinterpret_cast<HWND>(call->wParam),
                                                  ReadFromDriver(driver)));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
