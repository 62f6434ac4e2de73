#pragma once
// The launcher's main window: the grid of buttons on named pages, shown and
// hidden from the tray icon and the hot key.

#include "page_list.h"
#include "pop_up_menu.h"
#include "shell_data.h"
#include "task_tray.h"
#include "window_base.h"
#include "window_manager.h"

#include <windows.h>

#include <vector>

class frmMain : public WindowBase {
public:
    // Creates the window and runs its load steps; shows it when asked.
    void Load(bool show);
    int RunMessageLoop();

    void menuVisibleClick();
    void menuEndClick();
    void HotkeyPushed();

    bool IsShown() const;

    // Loads the buttons of CurrentPage into ShellDataList.
    void LoadShellData();

    // Page state (the pages themselves are kept by the button store).
    int CurrentPage = 0;
    int CurrentPosition = 0;
    int SelectedSlot = 0;
    PageList Pages;                       // PageNameList and PageShortcutList by position
    std::vector<ShellData> ShellDataList; // the shown page's buttons by slot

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
    void LoadPageList();
    void SelectLastPage();
    void ApplyPinAtStart();
    void RegisterHotKeyIfUsed();
    void RestorePosition();
    void RecordPosition();
    void Unload(UnloadReason reason);

    bool unloading_ = false;
    UINT taskbarCreatedMessage_ = 0;
};

frmMain& MainForm();
