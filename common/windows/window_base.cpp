/*
 * Ties a native window to a C++ object. CreateBound passes the object along with the creation
 * call, StaticProc stores it in the window's user data at WM_NCCREATE, and from then on messages
 * go to the object's OnMessage until WM_NCDESTROY undoes the tie. Other methods size the window
 * and pick its icons for its DPI, which StaticProc records for top-level windows.
 */
#include "window_base.h"

#include "dpi.h"
#include "dpi_scale.h"
#include "scoped_handle.h"

#include <utility>

HINSTANCE ProgramInstance() {
    return GetModuleHandleW(nullptr);
}

HDC ScreenSurface() {
    // The display is one for the whole process: its surface is taken once
    // and never changes, so every image is compatible with the same one.
    static ScopedWindowDc screen(nullptr);
    return screen.Get();
}

WindowBase::~WindowBase() {
    // Derived members are already gone here, so messages sent during the destruction no longer
    // reach a derived OnMessage.
    DestroyBound();
}

HWND WindowBase::CreateBound(const wchar_t* className, DWORD exStyle, DWORD style,
                             const wchar_t* caption, int x, int y, int width, int height,
                             HWND parent, HMENU menuOrId, HICON classIcon, HCURSOR cursor) {
    WNDCLASSEXW windowClass = {};
    // The class is registered by the first window that uses the name; an icon or cursor given for
    // a later window of that class has no effect.
    if (!GetClassInfoExW(ProgramInstance(), className, &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = StaticProc;
        windowClass.hInstance = ProgramInstance();
        windowClass.hIcon = classIcon;
        windowClass.hCursor = cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = className;
        RegisterClassExW(&windowClass);
    }
    return CreateWindowExW(exStyle, className, caption, style, x, y, width, height, parent,
                           menuOrId, ProgramInstance(), this);
}

void WindowBase::DestroyBound() {
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
}

LRESULT WindowBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Default(message, wParam, lParam);
}

LRESULT WindowBase::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window_, message, wParam, lParam);
}

int WindowBase::Dpi() const {
    return DpiOfWindow(window_);
}

int WindowBase::Scale(int pixels96) const {
    return ScaleFrom96(pixels96, Dpi());
}

void WindowBase::SetIconResource(int resourceId) {
    const int dpi = Dpi();
    for (auto [which, size] : {std::pair{ICON_BIG, MetricForDpi(SM_CXICON, dpi)},
                               std::pair{ICON_SMALL, MetricForDpi(SM_CXSMICON, dpi)}}) {
        // LR_SHARED leaves the icons to the system, so they are not to be destroyed here.
        HANDLE icon = LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size,
                                 size, LR_SHARED);
        SendMessageW(Handle(), WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
}

SIZE WindowBase::OuterSize(DWORD style, DWORD exStyle, int clientWidth, int clientHeight, int dpi) {
    return OuterSizeForDpi(style, exStyle, clientWidth, clientHeight, dpi);
}

void WindowBase::SetClientSize96(int clientWidth96, int clientHeight96) {
    SetClientSize(Scale(clientWidth96), Scale(clientHeight96));
}

// The frame the system says it draws at the window's DPI; should it draw
// another one (Wine draws every frame at the system's DPI), the window is
// sized again by the difference, so that the client area comes out right.
void WindowBase::SetClientSize(int clientWidth, int clientHeight) {
    RECT client = {};
    GetClientRect(window_, &client);
    if (client.right == clientWidth && client.bottom == clientHeight)
        return;
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
    SIZE outer = OuterSize(style, exStyle, clientWidth, clientHeight, Dpi());
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(window_, &client);
    // Asked for 400 and given 396, the width misses 4, and an outer width of 416 is asked for
    // again as 420.
    const int missingWidth = clientWidth - client.right;
    const int missingHeight = clientHeight - client.bottom;
    if (missingWidth != 0 || missingHeight != 0)
        SetWindowPos(window_, nullptr, 0, 0, outer.cx + missingWidth, outer.cy + missingHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// lParam is the one of WM_DPICHANGED, which points to a rectangle in screen coordinates; a null
// one leaves the window where it is.
void WindowBase::MoveToSuggestedRect(LPARAM lParam) {
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (!suggested)
        return;
    SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK WindowBase::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages arrive before CreateWindowExW returns, so window_ must be set here. The create
    // parameter is cast unchecked: windows of these classes have to come from CreateBound.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<WindowBase*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        if (!(create->style & WS_CHILD))
            RecordWindowDpi(window, DpiOfWindow(window));
    }
    auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Top-level windows get messages such as WM_GETMINMAXINFO before WM_NCCREATE, when no object
    // is tied yet.
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    // Recorded ahead of OnMessage, so a handler that lays the window out finds the new DPI in
    // place.
    if (message == WM_DPICHANGED && GetAncestor(window, GA_ROOT) == window)
        RecordWindowDpi(window, DpiOfDpiChanged(wParam));
    // The tie is cut first, but window_ stays set until OnMessage returns. The object is touched
    // after that, so OnMessage must not delete it.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        ForgetWindowDpi(window);
        LRESULT result = self->OnMessage(message, wParam, lParam);
        self->window_ = nullptr;
        return result;
    }
    return self->OnMessage(message, wParam, lParam);
}
