// frmMain: the page menu and the page-settings menu of the title strip.

#include "frm_main.h"

namespace {

// Commands of the page-settings menu, returned by its pop-up.
enum PageSettingCommand : UINT {
    // The values that follow count up by one from here, so CmdListCancel is 40508. None is 0,
    // which the pop-up returns when it closes without a choice.
    CmdPageShortcut = 40500,
    CmdPageNameEdit,
    CmdPageAdd,
    CmdPageDelete,
    CmdListFirst,
    CmdListFront,
    CmdListBack,
    CmdListLast,
    CmdListCancel,
};
// CmdListCancel must stay the last and highest entry, because this one comparison stands for the
// whole enumeration.
static_assert(static_cast<UINT>(CmdListCancel) < static_cast<UINT>(CmdPageName),
              "the page menu keeps its own range");

void Enable(HMENU menu, UINT command, bool enabled) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

} // namespace

// PopUpPageMenu takes CmdPageName off the chosen command and reads the rest as a page id, not a
// list position, so the items filled in here have to be numbered that way.
void frmMain::BuildPageMenu() {
    Pages.FillPageMenu(menuPopUp_.Get(), CmdPageName, CmdPageCancel, Settings.UsePageShortcut == 1);
}

void frmMain::CheckPage(int position) {
    HMENU menu = menuPopUp_.Get();
    // A menu of 7 items has its pages at positions 0 to 4.
    int pageItems = GetMenuItemCount(menu) - 2; // then the separator and the cancel item
    // Each page item is set, not just the new one, so the mark of the page shown before goes away.
    for (int i = 0; i < pageItems; ++i)
        CheckMenuItem(menu, static_cast<UINT>(i),
                      MF_BYPOSITION | (i == position ? MF_CHECKED : MF_UNCHECKED));
}

void frmMain::PopUpPageMenu() {
    POINT pointer = {};
    GetCursorPos(&pointer);
    // With TPM_RETURNCMD the choice is the return value and no WM_COMMAND is sent; 0 means nothing
    // was chosen and fails the range test below.
    UINT command = TrackPopupMenu(menuPopUp_.Get(), TPM_RETURNCMD | TPM_LEFTALIGN, pointer.x,
                                  pointer.y, 0, Handle(), nullptr);
    PostMessageW(Handle(), WM_NULL, 0, 0);
    if (command >= CmdPageName && command <= CmdPageNameLast)
        menuPageNamesClick(static_cast<int>(command - CmdPageName));
}

void frmMain::menuPageNamesClick(int pageId) {
    // Ids stay with their pages while positions change as pages are moved, so the id is looked up
    // at the time of the click; a negative result means the list no longer holds it.
    int position = Pages.PositionOf(pageId);
    if (position < 0)
        return;
    ShowPageAtPosition(position);
}

void frmMain::CreatePageSettingMenu() {
    menuPageSetting_.Reset(CreatePopupMenu());
    HMENU menu = menuPageSetting_.Get();
    AppendMenuW(menu, MF_STRING, CmdPageShortcut, L"ショートカット設定(&S)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, CmdPageNameEdit, L"ページ名の変更(&C)");
    AppendMenuW(menu, MF_STRING, CmdPageAdd, L"ページの追加(&A)");
    AppendMenuW(menu, MF_STRING, CmdPageDelete, L"ページの削除(&D)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, CmdListFirst, L"リストの最初へ(&T)");
    AppendMenuW(menu, MF_STRING, CmdListFront, L"一つ前へ(&F)");
    AppendMenuW(menu, MF_STRING, CmdListBack, L"一つ後ろへ(&B)");
    AppendMenuW(menu, MF_STRING, CmdListLast, L"リストの最後へ(&L)");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, CmdListCancel, L"キャンセル");
}

void frmMain::EnablePageSettingItems() {
    HMENU menu = menuPageSetting_.Get();
    // At position 0 with last position 2, the two moves to the front are greyed and the two to the
    // back enabled; with a single page all four are greyed.
    bool notFirst = CurrentPosition > 0;
    bool notLast = CurrentPosition < Pages.LastPosition();
    Enable(menu, CmdPageAdd, Pages.CanAdd());
    Enable(menu, CmdPageDelete, Pages.CanDelete());
    Enable(menu, CmdListFirst, notFirst);
    Enable(menu, CmdListFront, notFirst);
    Enable(menu, CmdListBack, notLast);
    Enable(menu, CmdListLast, notLast);
}

void frmMain::ShowPageSettingMenu() {
    if (!menuPageSetting_)
        CreatePageSettingMenu();
    // The menu is built once and kept, so its states are set anew before each pop-up.
    EnablePageSettingItems();
    POINT pointer = {};
    GetCursorPos(&pointer);
    UINT command = TrackPopupMenu(menuPageSetting_.Get(), TPM_RETURNCMD | TPM_LEFTALIGN, pointer.x,
                                  pointer.y, 0, Handle(), nullptr);
    PostMessageW(Handle(), WM_NULL, 0, 0);
    RunPageSettingCommand(command);
}

// The states of the items are checked again here: a command reaches the list
// only when the list allows it.
void frmMain::RunPageSettingCommand(UINT command) {
    switch (command) {
    case CmdPageShortcut:
        menuPageShortcutClick();
        break;
    case CmdPageNameEdit:
        menuPageNameEditClick();
        break;
    case CmdPageAdd:
        if (Pages.CanAdd())
            menuPageAddClick();
        break;
    case CmdPageDelete:
        if (Pages.CanDelete())
            menuPageDeleteClick();
        break;
    case CmdListFirst:
        // The targets are list positions, not page ids. The same page stays shown and
        // CurrentPosition follows it, so the grid is not reloaded.
        MoveShownPage(0);
        break;
    case CmdListFront:
        MoveShownPage(CurrentPosition - 1);
        break;
    case CmdListBack:
        MoveShownPage(CurrentPosition + 1);
        break;
    case CmdListLast:
        MoveShownPage(Pages.LastPosition());
        break;
    default: // cancel, or the menu closed
        break;
    }
}
