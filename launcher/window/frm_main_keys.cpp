// frmMain: keys. The window and each of its controls hand their key-down
// events and typed characters here, so the keys work wherever the focus is.

#include "frm_main.h"

#include "page_navigation.h"

void frmMain::ShowPageAtPosition(int position) {
    CurrentPosition = position;
    CurrentPage = Pages.PageIds[static_cast<size_t>(CurrentPosition)];
    LoadShellData();
    ShowPage();
}

void frmMain::HandleKeyDown(UINT keyCode) {
    switch (keyCode) {
    case VK_LEFT:
        ShowPageAtPosition(StepPagePosition(CurrentPosition, Pages.Count(), -1));
        break;
    case VK_RIGHT:
        ShowPageAtPosition(StepPagePosition(CurrentPosition, Pages.Count(), +1));
        break;
    case VK_F1:
        SettingsShow();
        SettingsPressed = false;
        break;
    default:
        break;
    }
}

void frmMain::JumpByShortcut(wchar_t character) {
    if (Settings.UsePageShortcut == 0)
        return;
    int target = ShortcutTarget(Pages.PageShortcutList, CurrentPosition, character);
    if (target != CurrentPosition)
        ShowPageAtPosition(target);
}
