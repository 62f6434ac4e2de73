#pragma once
// The button property dialog frmProperty: shows and edits the fields of one
// button of the page shown, or, in direct entry, registers a typed path as a
// new button and lays the typed fields over it. It is modeless; its owner
// stays disabled while it is open and hands it its keys from the owner's
// message loop (PreTranslateMessage).

#include "get_icon.h"
#include "graphic_utility.h"
#include "icon_cache.h"
#include "ini_file_manager.h"
#include "path.h"
#include "picture_box.h"
#include "pop_up_menu.h"
#include "property_rules.h"
#include "scoped_handle.h"
#include "target_paths.h"
#include "window_base.h"

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

// What the dialog works on, and what it asks of the window that opens it.
struct PropertyTarget {
    HWND Owner = nullptr;                     // disabled by the caller while the dialog is open
    const clsIniFileManager* Store = nullptr; // the button store
    const clsPath* Path = nullptr;            // the launcher's path helpers
    const clsTargetPaths* Targets = nullptr;  // how the stored paths are resolved
    bool PortablePaths = false;               // icon files picked are stored without the drive
    frmPopUpMenu* Menus = nullptr;            // holds the icon menu
    int PageId = 0;
    int Slot = 0;
    int Slots = 0; // slots of the page: the cells of its strip
    bool DirectEntry = false;
    // Registers a path in the slot (AddShellData); false when the button
    // store could not be written.
    std::function<bool(const std::wstring& path)> Register;
    // Runs as the dialog goes, however it is closed; gives the owner back.
    std::function<void()> Unloaded;
};

class frmProperty : public WindowBase, private PictureBoxEvents {
public:
    // Loads the dialog for the target and shows it.
    void Show(PropertyTarget target);
    bool IsLoaded() const { return Handle() != nullptr; }
    // Tab and Esc for a message of the owner's loop; true when the dialog took it.
    bool PreTranslateMessage(MSG& message);

    // Runs the icon chooser and applies its result.
    void ChangeIcon();

    // The OK button does not carry IDOK, which Enter sends: Enter does not press it.
    static constexpr int Command1Id = 1001;
    static constexpr int Command2Id = IDCANCEL;
    static constexpr int Text1Id = 1100; // + the box's index
    static constexpr int Combo1Id = 1110;
    static constexpr int IconBoxSize = 45; // at 96 DPI

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PictureMouseDown(clsPictureBox& box, UINT button, int x, int y) override;
    void PictureMouseUp(clsPictureBox& box, UINT button, int x, int y) override;
    void PictureKeyDown(clsPictureBox& box, UINT virtualKey) override;

    void CreateWindowAndControls();
    void PrepareWorkingCopy();
    void OnDpiChanged(LPARAM suggestedRect);
    void CentreOnOwner();
    void LoadDirectEntry();
    void LoadEditMode();

    // The icon box: the slot's cell of the working copy in a raised or pressed
    // frame, or an icon text's icon drawn and taken into that cell.
    void DrawIconBox(bool pressed);
    void ApplyIcon(const std::wstring& iconText);
    void BlankIconCell();
    void ShowStoredIcon(const std::wstring& iconText);
    // The icon of an icon text as it is stored, drawn at the icon's place in the box.
    void DrawStoredIcon(const std::wstring& iconText);
    void ShowIconMenu();

    void OkClick();
    bool RegisterTypedTarget();
    bool WriteKeys(const std::vector<PropertyRules::KeyWrite>& writes);
    void CheckWorkingFolderThenClose();
    std::wstring ContainingFolder(const std::wstring& target) const;
    void ReportSaveFailure();
    // Every way of closing ends here.
    void Unload();

    std::wstring Text(int field) const;
    PropertyRules::DialogFields Fields() const;
    std::wstring Section() const;
    COLORREF ButtonFace();

    PropertyTarget target_;
    clsGraphicUtility GU;
    clsGetIcon GetIcon;
    IconCache::Strip WorkingCopy;
    clsPictureBox cmbIcon;
    std::array<HWND, PropertyRules::FieldCount> Text1 = {};
    HWND Combo1 = nullptr;
    std::array<HWND, 7> labels_ = {};
    HWND command1_ = nullptr;
    HWND command2_ = nullptr;
    bool iconApplied_ = false; // an icon was chosen, refreshed or reset in the dialog
    ScopedFont font_;
    std::wstring IconText; // what cmbIcon's tag holds: the icon to store, empty for none chosen
    bool Pressed = false;
    HWND focusBeforeDeactivation_ = nullptr;
};
