#include "window_manager.h"

void clsWindowManager::FormFronter() const {
    SetWindowPos(target_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {
bool IsTopmost(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}
} // namespace

// Wine keeps an owned window directly above its owner: with the launcher's
// hidden owner right below it, HWND_NOTOPMOST leaves the window where it is,
// among the topmost windows. The owner then goes to the bottom, out of the
// way, and the window is asked again. Windows takes the first request.
void clsWindowManager::FormBacker() const {
    SetWindowPos(target_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (!IsTopmost(target_))
        return;
    if (HWND owner = GetWindow(target_, GW_OWNER)) {
        SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(target_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}
