#include "window_manager.h"

void clsWindowManager::FormFronter() const {
    SetWindowPos(target_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void clsWindowManager::FormBacker() const {
    SetWindowPos(target_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
