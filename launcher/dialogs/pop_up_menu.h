#pragma once
// The hidden holder of the launcher's context menus: the page menu, the button
// menu of a grid cell, the icon menu of the property dialog and the tray menu.
// It knows nothing of the windows that use them: a pop-up returns the command
// chosen and the caller acts on it. Its menus are owner-drawn (own_menu.h)
// once SetMenuImage has run, which the first pop-up does unless it was called
// before; the holder owns every pop-up it shows, so that
// their measure and draw requests reach it.

#include "own_menu.h"
#include "resource_ids.h"
#include "scoped_handle.h"
#include "window_base.h"

#include <windows.h>

#include <array>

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
    // Detaches the owner drawing and frees the menus and pictures.
    void Unload();
    // Makes the menus owner-drawn with their pictures and the tray menu's
    // banner; called again, it starts the owner drawing afresh.
    void SetMenuImage();

    HMENU Menu(HolderMenu which) const;
    HMENU menuTray() const { return Menu(HolderMenu::Tray); }
    HMENU menuButtonMenu() const { return Menu(HolderMenu::ButtonMenu); }
    HMENU menuPopUp() const { return Menu(HolderMenu::PopUp); }

    // Pops up a menu for `owner`, the caller's window, which must be in the
    // foreground so that the menu closes when the user clicks elsewhere; the
    // holder is the menu's owner. Returns the command chosen, 0 when the menu
    // was dismissed.
    UINT PopUp(HolderMenu which, HWND owner, POINT screenPoint);

    // The 16 x 16 menu pictures, n from 0 to IDB_MENU_IMAGE_COUNT - 1.
    HBITMAP Image1(int n) const;

private:
    OwnMenu::Holder ownMenu_;
    ScopedMenu menuBar_;
    std::array<ScopedBitmap, IDB_MENU_IMAGE_COUNT> Image1_;
    bool drawn_ = false; // SetMenuImage has run since Load
    void LoadPictures();
};
