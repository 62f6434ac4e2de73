// frmMain: keys. The window and each of its controls hand their key-down
// events and typed characters here, so the keys work wherever the focus is.
// Ctrl+F opens the search; while it is open, the keys of the search come
// first (frm_main_search.cpp).

#include "frm_main.h"

#include "page_navigation.h"
#include "search_line.h"

void frmMain::ShowPageAtPosition(int position) {
    CurrentPosition = position;
    CurrentPage = Pages.PageIds[static_cast<size_t>(CurrentPosition)];
    LoadShellData();
    ShowPage();
}

// Plain left and right step through the pages; with Ctrl held, they and the
// other arrows move the keyboard selection.
void frmMain::HandleKeyDown(UINT keyCode) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (control && keyCode == 'F' && GetKeyState(VK_MENU) >= 0) {
        OpenSearch();
        return;
    }
    if (search_ && SearchKeyDown(keyCode, control))
        return;
    switch (keyCode) {
    case VK_LEFT:
        if (control)
            MoveKeyboardSelection(SelectionKey::Left);
        else
            ShowPageAtPosition(StepPagePosition(CurrentPosition, Pages.Count(), -1));
        break;
    case VK_RIGHT:
        if (control)
            MoveKeyboardSelection(SelectionKey::Right);
        else
            ShowPageAtPosition(StepPagePosition(CurrentPosition, Pages.Count(), +1));
        break;
    case VK_UP:
    case VK_DOWN:
        if (control)
            MoveKeyboardSelection(keyCode == VK_UP ? SelectionKey::Up : SelectionKey::Down);
        break;
    case VK_HOME:
        MoveKeyboardSelection(SelectionKey::Home);
        break;
    case VK_END:
        MoveKeyboardSelection(SelectionKey::End);
        break;
    case VK_RETURN:
        RunKeyboardSelection(control);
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
    if (search_) {
        if (TypesIntoSearch(character))
            SetSearchText(AddToSearch(search_->Text, std::wstring_view(&character, 1)));
        return;
    }
    if (Settings.UsePageShortcut == 0) {
        if (OpensSearch(character)) {
            OpenSearch();
            SetSearchText(std::wstring(1, character));
        }
        return;
    }
    int target = ShortcutTarget(Pages.PageShortcutList, CurrentPosition, character);
    if (target != CurrentPosition)
        ShowPageAtPosition(target);
}
