/*
 * Turns a static control into a link by subclassing it and answering its paint, cursor and mouse
 * messages. InternetLink binds the label and hands this object's address to LabelProc, so the
 * binding has to end before the object does: through Unbind, or through the label's own
 * WM_NCDESTROY. Caption and tip are kept in members and passed on only while the windows exist, so
 * they can be set before or after binding. A press and a release inside the label lead to Click,
 * which changes the colour once the address was handed to the shell.
 */
#include "link.h"

#include "dialog_controls.h"
#include "resource_ids.h"
#include "window_base.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

namespace {
constexpr UINT_PTR SubclassId = 1;
} // namespace

clsLink::~clsLink() {
    Unbind();
}

// Runs before each new binding as well as at the end. Without the removal LabelProc would keep
// using the address of a destroyed object.
void clsLink::Unbind() {
    if (label_) {
        RemoveWindowSubclass(label_, LabelProc, SubclassId);
        // The tooltip belongs to the label's top-level window and can be destroyed before the
        // label is.
        if (tooltip_ && IsWindow(tooltip_))
            DestroyWindow(tooltip_);
    }
    label_ = nullptr;
    tooltip_ = nullptr;
}

void clsLink::InternetLink(HWND label) {
    Unbind();
    // Binding null only releases the previous label.
    label_ = label;
    if (!label_)
        return;

    LOGFONTW description = {};
    HFONT labelFont = reinterpret_cast<HFONT>(SendMessageW(label_, WM_GETFONT, 0, 0));
    GetObjectW(labelFont ? labelFont : GetStockObject(DEFAULT_GUI_FONT), sizeof description,
               &description);
    description.lfUnderline = TRUE;
    font_.Reset(CreateFontIndirectW(&description));

    // The program's own hand; a program without the resource gets the system's.
    cursor_ = LoadCursorW(ProgramInstance(), MAKEINTRESOURCEW(IDC_HAND_CURSOR));
    if (!cursor_)
        cursor_ = LoadCursorW(nullptr, IDC_HAND);
    SetWindowSubclass(label_, LabelProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));

    tooltip_ = CreateTooltipWindow(GetAncestor(label_, GA_ROOT));
    TTTOOLINFOW tool = {sizeof tool};
    // TTF_IDISHWND makes uId a window handle, so the whole label is the tool; TTF_SUBCLASS lets
    // the tooltip watch the label's mouse messages without relaying.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(label_);
    tool.uId = reinterpret_cast<UINT_PTR>(label_);
    tool.lpszText = const_cast<wchar_t*>(toolTip_.c_str());
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));

    // Paint draws from caption_; the window text is kept equal for whoever reads it from the
    // control.
    SetWindowTextW(label_, caption_.c_str());
    FitToText();
}

void clsLink::Caption(const std::wstring& text) {
    caption_ = text;
    if (!label_)
        return;
    SetWindowTextW(label_, caption_.c_str());
    FitToText();
}

void clsLink::ToolTipText(const std::wstring& text) {
    toolTip_ = text;
    if (!tooltip_)
        return;
    TTTOOLINFOW tool = {sizeof tool};
    // The parent and the label's handle together identify the tool, and must match what
    // InternetLink registered.
    tool.hwnd = GetParent(label_);
    tool.uId = reinterpret_cast<UINT_PTR>(label_);
    tool.lpszText = const_cast<wchar_t*>(toolTip_.c_str());
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The label is as large as its text.
void clsLink::FitToText() {
    ScopedWindowDc screen(label_);
    ScopedSelect font(screen.Get(), font_.Get());
    SIZE extent = {};
    GetTextExtentPoint32W(screen.Get(), caption_.c_str(), static_cast<int>(caption_.size()),
                          &extent);
    SetWindowPos(label_, nullptr, 0, 0, extent.cx, extent.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A new caption of the same extent changes no size, so the repaint is asked for explicitly.
    InvalidateRect(label_, nullptr, TRUE);
}

void clsLink::Paint(HDC dc) {
    RECT client = {};
    GetClientRect(label_, &client);
    COLORREF face = GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_BTNFACE);
    // The whole client area is filled here because WM_ERASEBKGND claims the erasing as done.
    GU.FillRect(dc, 0, 0, client.right, client.bottom, face);
    ScopedSelect font(dc, font_.Get());
    GU.SetTextColor(dc, ForeColor());
    GU.SetBackColor(dc, face);
    TextOutW(dc, 0, 0, caption_.c_str(), static_cast<int>(caption_.size()));
}

// The result of the shell is not looked at: an address that cannot be
// opened fails quietly, and the link still counts as followed.
void clsLink::Click() {
    bool cancel = false;
    if (BeforeJump)
        BeforeJump(cancel);
    // The handler may have destroyed the label, which clears label_ through WM_NCDESTROY.
    if (cancel || !label_)
        return;
    ShellExecuteW(nullptr, L"open", url_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    visited_ = true;
    InvalidateRect(label_, nullptr, TRUE);
}

LRESULT clsLink::OnLabelMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(label_, &paint);
        Paint(dc);
        EndPaint(label_, &paint);
        return 0;
    }
    // The caller supplies the device context here, so there is no BeginPaint.
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETCURSOR:
        SetCursor(cursor_);
        return TRUE;
    case WM_LBUTTONDOWN:
        pressed_ = true;
        // The capture brings the button's release here even when the pointer has left the label.
        SetCapture(label_);
        return 0;
    case WM_LBUTTONUP: {
        // The state is copied first: ReleaseCapture sends WM_CAPTURECHANGED, which clears
        // pressed_.
        bool wasPressed = pressed_;
        pressed_ = false;
        if (GetCapture() == label_)
            ReleaseCapture();
        RECT client = {};
        GetClientRect(label_, &client);
        // The signed macros matter under capture: left of or above the label the coordinates are
        // negative, and PtInRect then rejects the release.
        POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (wasPressed && PtInRect(&client, at))
            Click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        pressed_ = false;
        break;
    default:
        break;
    }
    return DefSubclassProc(label_, message, wParam, lParam);
}

LRESULT CALLBACK clsLink::LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR self) {
    auto* link = reinterpret_cast<clsLink*>(self);
    if (message == WM_NCDESTROY) {
        // This is the label's last message, so the subclass and both handles go now and a later
        // Unbind finds nothing to do.
        RemoveWindowSubclass(label, LabelProc, SubclassId);
        link->label_ = nullptr;
        link->tooltip_ = nullptr; // owned by the same window, which goes too
        return DefSubclassProc(label, message, wParam, lParam);
    }
    return link->OnLabelMessage(message, wParam, lParam);
}
