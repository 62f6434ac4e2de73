#include "window_base.h"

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
    DestroyBound();
}

HWND WindowBase::CreateBound(const wchar_t* className, DWORD exStyle, DWORD style,
                             const wchar_t* caption, int x, int y, int width, int height,
                             HWND parent, HMENU menuOrId, HICON classIcon, HCURSOR cursor) {
    WNDCLASSEXW windowClass = {};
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

void WindowBase::SetIconResource(int resourceId) {
    for (auto [which, size] : {std::pair{ICON_BIG, GetSystemMetrics(SM_CXICON)},
                               std::pair{ICON_SMALL, GetSystemMetrics(SM_CXSMICON)}}) {
        HANDLE icon = LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(resourceId), IMAGE_ICON, size,
                                 size, LR_SHARED);
        SendMessageW(Handle(), WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
}

SIZE WindowBase::OuterSize(DWORD style, DWORD exStyle, int clientWidth, int clientHeight) {
    RECT bounds = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

LRESULT CALLBACK WindowBase::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<WindowBase*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        LRESULT result = self->OnMessage(message, wParam, lParam);
        self->window_ = nullptr;
        return result;
    }
    return self->OnMessage(message, wParam, lParam);
}
