#include "window_manager.h"

// Wine would activate a hidden window here (the launcher's at start-up); a
// shown one is activated, which brings it forward among its own kind.
namespace {
UINT Activation(HWND window) {
    return IsWindowVisible(window) ? 0 : SWP_NOACTIVATE;
}

bool IsTopmost(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}
} // namespace

void clsWindowManager::FormFronter() const {
    SetWindowPos(target_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | Activation(target_));
}

// Wine keeps an owned window directly above its owner: with the launcher's
// hidden owner right below it, HWND_NOTOPMOST leaves the window where it is,
// among the topmost windows. The owner then goes to the bottom, out of the
// way, and the window is asked again. Windows takes the first request. A
// window among ordinary windows already stays where it is, as on Windows.
void clsWindowManager::FormBacker() const {
    if (!IsTopmost(target_))
        return;
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | Activation(target_);
    SetWindowPos(target_, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    if (!IsTopmost(target_))
        return;
    if (HWND owner = GetWindow(target_, GW_OWNER)) {
        SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(target_, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    }
}
