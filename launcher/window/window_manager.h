#pragma once
// Puts a window above all others or back among ordinary windows.

#include <windows.h>

class clsWindowManager {
public:
    HWND targetForm() const { return target_; }
    void targetForm(HWND window) { target_ = window; }

    void FormFronter() const;
    void FormBacker() const;

private:
    HWND target_ = nullptr;
};
