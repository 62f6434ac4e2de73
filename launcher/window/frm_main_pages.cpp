// frmMain: the page menu and the page-settings menu of the title strip.

#include "frm_main.h"

#include "main_module.h"

using mdlMain::Settings;

void frmMain::BuildPageMenu() {
    Pages.FillPageMenu(menuPopUp_.Get(), CmdPageName, CmdPageCancel, Settings.UsePageShortcut == 1);
}

void frmMain::CheckPage(int position) {
    HMENU menu = menuPopUp_.Get();
    int pageItems = GetMenuItemCount(menu) - 2; // then the separator and the cancel item
    for (int i = 0; i < pageItems; ++i)
        CheckMenuItem(menu, static_cast<UINT>(i),
                      MF_BYPOSITION | (i == position ? MF_CHECKED : MF_UNCHECKED));
}

void frmMain::PopUpPageMenu() {
    POINT pointer = {};
    GetCursorPos(&pointer);
    UINT command = TrackPopupMenu(menuPopUp_.Get(), TPM_RETURNCMD | TPM_LEFTALIGN, pointer.x,
                                  pointer.y, 0, Handle(), nullptr);
    PostMessageW(Handle(), WM_NULL, 0, 0);
    if (command >= CmdPageName && command <= CmdPageNameLast)
        menuPageNamesClick(static_cast<int>(command - CmdPageName));
}

void frmMain::menuPageNamesClick(int pageId) {
    int position = Pages.PositionOf(pageId);
    if (position < 0)
        return;
    ShowPageAtPosition(position);
}

void frmMain::ShowPageSettingMenu() {}
