#include "modal_window.h"

#include "work_area.h"

#include <algorithm>

HWND ModalStack::Top() const {
    for (auto window = windows_.rbegin(); window != windows_.rend(); ++window)
        if ((*window)->IsModalOpen())
            return (*window)->Handle();
    return nullptr;
}

HWND ModalStack::Find(const wchar_t* className) const {
    for (const ModalWindow* window : windows_) {
        wchar_t name[64] = {};
        if (window->IsModalOpen() && GetClassNameW(window->Handle(), name, 64) &&
            lstrcmpW(name, className) == 0)
            return window->Handle();
    }
    return nullptr;
}

void ModalStack::CloseAll() {
    // A window taken off while this runs must not be visited: work on a copy.
    std::vector<ModalWindow*> open(windows_.rbegin(), windows_.rend());
    for (ModalWindow* window : open)
        if (window->IsModalOpen())
            window->CloseFromOutside();
}

void ModalWindow::CloseFromOutside() {
    EndModal(IDCANCEL);
}

void ModalWindow::EndModal(int result) {
    result_ = result;
    ended_ = true;
}

// Centred on the owner, or on the screen without one, and kept on the work
// area of the nearest monitor (a hidden owner may lie anywhere).
void ModalWindow::CentreOnOwner(HWND owner) {
    RECT self = {};
    GetWindowRect(Handle(), &self);
    LONG width = self.right - self.left;
    LONG height = self.bottom - self.top;
    RECT around = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner)
        GetWindowRect(owner, &around);
    LONG left = (around.left + around.right) / 2 - width / 2;
    LONG top = (around.top + around.bottom) / 2 - height / 2;

    RECT wanted = KeepOnWorkArea({left, top, left + width, top + height}, nullptr);
    SetWindowPos(Handle(), nullptr, wanted.left, wanted.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int ModalWindow::RunModal(HWND owner, ModalStack* stack, Placement placement) {
    HWND window = Handle();
    if (!window)
        return 0;
    bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner)
        EnableWindow(owner, FALSE);
    if (placement == Placement::CentredOnOwner)
        CentreOnOwner(owner);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);

    running_ = true;
    ended_ = false;
    result_ = 0;
    if (stack)
        stack->windows_.push_back(this);
    // The flag is looked at before the next message is taken, so that what
    // was posted after EndModal is left to the loop outside.
    while (!ended_ && IsWindow(window)) {
        MSG message;
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got < 0)
            break;
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    running_ = false;
    if (stack)
        std::erase(stack->windows_, this);

    if (disabledOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    DestroyBound();
    return result_;
}

LRESULT ModalWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // A plain window does not give the focus back to its controls by itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(Handle(), focus))
                focus_ = focus;
        } else {
            HWND target = focus_ && IsWindow(focus_) && IsWindowVisible(focus_)
                              ? focus_
                              : GetNextDlgTabItem(Handle(), nullptr, FALSE);
            if (target)
                SetFocus(target);
        }
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}
