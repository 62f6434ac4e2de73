#pragma once
// The launcher's main window: the grid of buttons on named pages, shown and
// hidden from the tray icon and the hot key.

#include "pop_up_menu.h"
#include "task_tray.h"
#include "window_base.h"
#include "window_manager.h"

#include <windows.h>

class frmMain : public WindowBase {
public:
    // Creates the window and runs its load steps; shows it when asked.
    void Load(bool show);
    int RunMessageLoop();

    void menuVisibleClick();
    void menuEndClick();
    void HotkeyPushed();
    // Looks for a newer version on the update server (update_check/check_update.cpp).
    void CheckUpdate();

    bool IsShown() const;

    // Page state (the pages themselves are kept by the button store).
    int CurrentPage = 0;
    int CurrentPosition = 0;
    int SelectedSlot = 0;

    clsTaskTray TaskTray;
    clsWindowManager WindowManager;
    frmPopUpMenu PopUpMenu;

private:
    enum class UnloadReason { Program, WindowsSession };

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnMouseMove(int x, int y);
    void OnTrayCallback(UINT mouseMessage);
    void ShowTrayMenu();
    void ToggleShown();
    void ShowAndActivate();
    void ApplyPinAtStart();
    void RegisterHotKeyIfUsed();
    void RestorePosition();
    void RecordPosition();
    void Unload(UnloadReason reason);

    bool unloading_ = false;
    UINT taskbarCreatedMessage_ = 0;
};

frmMain& MainForm();
