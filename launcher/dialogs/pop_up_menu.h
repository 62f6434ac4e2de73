#pragma once
// The hidden holder of the launcher's context menus: the page menu, the button
// menu of a grid cell, the icon menu of the property dialog and the tray menu.
// It knows nothing of the windows that use them: a pop-up returns the command
// chosen and the caller acts on it.

#include "scoped_handle.h"
#include "window_base.h"

#include <windows.h>

enum PopUpMenuCommand : UINT {
    CmdPageCancel = 40100,
    CmdPageName = 41000, // + the page id, up to CmdPageNameLast
    CmdPageNameLast = CmdPageName + 99,
    CmdCut = 40200,
    CmdCopy,
    CmdPaste,
    CmdDelete,
    CmdFileNew,
    CmdFolderNew,
    CmdStringNew,
    CmdProperty,
    CmdIconChange = 40300,
    CmdIconUpdate,
    CmdIconReset,
    CmdIconCancel,
    CmdVisible = 40400,
    CmdSettings,
    CmdUpData,
    CmdVersion,
    CmdEnd,
};

static_assert(CmdPageName > CmdEnd, "page ids need a range of their own");

enum class HolderMenu { PopUp = 0, ButtonMenu = 1, Icon = 2, Tray = 3 };

class frmPopUpMenu : public WindowBase {
public:
    void Load();
    void Unload();

    HMENU Menu(HolderMenu which) const;
    HMENU menuTray() const { return Menu(HolderMenu::Tray); }
    HMENU menuButtonMenu() const { return Menu(HolderMenu::ButtonMenu); }
    HMENU menuPopUp() const { return Menu(HolderMenu::PopUp); }

    // Pops up a menu over `owner` (which must be in the foreground so that the
    // menu closes when the user clicks elsewhere); returns the command chosen,
    // 0 when the menu was dismissed.
    UINT PopUp(HolderMenu which, HWND owner, POINT screenPoint);

private:
    ScopedMenu menuBar_;
};
