#pragma once
// The launcher's icon in the notification area.

#include <windows.h>
#include <shellapi.h>

class clsTaskTray {
public:
    static constexpr UINT IconId = 1;
    // The shell reports the mouse on the icon with a message of the program's
    // own, the mouse message in lParam; a message the system also sends for
    // other reasons (WM_MOUSEMOVE) would read pointer moves as clicks.
    static constexpr UINT CallbackMessage = WM_APP + 3;

    HWND targetForm() const { return target_; }
    void targetForm(HWND window) { target_ = window; }

    // Centres the window on the screen.
    void CentreTarget();
    // Adds the icon.
    void OnTask();
    BOOL OffTask();
    void SetForegroundWindow() const;

    // Adds the icon again after Explorer has restarted.
    void Restore();

private:
    void FillRecord();

    HWND target_ = nullptr;
    NOTIFYICONDATAA record_ = {};
};
