#pragma once
// A borderless container of the settings dialog (a page, picMouse,
// picHotKey): a child window that holds controls and passes what they report
// on to its parent, so that the dialog handles all its controls in one place.
// Disabling the panel keeps input from everything in it.

#include "window_base.h"

#include <windows.h>

class clsSettingPanel : public WindowBase {
public:
    // Places at 96 DPI, at the DPI of the parent's window.
    void Create(HWND parent, int id, int x, int y, int width, int height);
    void Place(int x, int y, int width, int height);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
