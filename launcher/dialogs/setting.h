#pragma once
// The settings dialog: edits the settings the user may change, registers or
// removes the launcher's shortcut in the user's start-up folder, offers the
// icon cache rebuild and opens the version box. Modal over the main window;
// while it is open the global hot key is not registered. The class is split
// by concern: setting.cpp (opening, OK, cancel, the controls' handlers),
// setting_layout.cpp (the controls of the three pages) and
// setting_startup.cpp (the start-up shortcut and the window menu's Close item).
// The rules it applies are in setting_rules.h.

#include "graphic_utility.h"
#include "modal_window.h"
#include "path.h"
#include "scoped_handle.h"
#include "setting_panel.h"
#include "setting_rules.h"
#include "settings.h"
#include "snapshot_rules.h"

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// What the dialog works on, and what it asks of the window that opens it.
struct SettingsDialogInput {
    SettingsRecord Settings; // the dialog's own copy
    const clsPath* Path = nullptr;
    std::wstring ShortcutTarget;  // what the start-up shortcut starts
    ModalStack* Modals = nullptr; // the dialog is on it while it is open
    // Registers the hot key at these list positions for the main window;
    // false when the system refuses it.
    std::function<bool(int modifierPosition, int keyPosition)> RegisterHotKey;
    std::function<void()> UnregisterHotKey;
    // The switches that act at once (hot key, mouse) and a registered
    // start-up name: the settings as they are now, which Cancel keeps.
    std::function<void(const SettingsRecord&)> ChangedAtOnce;
    // OK: saves the settings given, before the dialog closes.
    std::function<void(const SettingsRecord&)> Save;
    // Opens the version box over the window given.
    std::function<void(HWND owner)> ShowVersion;
    // The snapshots of the INI files for the restore list ("復元..."), and
    // the restore of the one chosen, which tells the user over `owner` when
    // it cannot be made. True when the launcher goes on with the files
    // restored: the dialog then closes and saves nothing.
    std::function<std::vector<SnapshotListing>()> ListSnapshots;
    std::function<bool(const std::wstring& name, HWND owner)> RestoreSnapshot;
};

struct SettingsDialogResult {
    bool Accepted = false;   // OK
    SettingsRecord Settings; // what the launcher goes on with, after OK or Cancel
    // A snapshot was restored: the settings are those of the files now, and
    // the hot key is not registered again by the dialog.
    bool Restored = false;
};

class frmSetting : public ModalWindow {
public:
    frmSetting() = default;

    // Shows the dialog over the main window and returns once it has closed.
    SettingsDialogResult Show(HWND mainWindow, SettingsDialogInput input);

    // Cancel as the update check presses it before the launcher ends: the hot
    // key goes back as on Cancel, and nothing is said if that fails.
    void CloseFromOutside() override;

    // The current user's start-up folder; empty when the system names none.
    static std::wstring GetStartupFolder();

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(int id, int code);
    LRESULT OnControlColour(HDC dc, HWND control);

    // The controls (setting_layout.cpp).
    void CreateControls();
    void PlaceControlsAgain();
    void CreateFonts();
    HFONT FontOf(int face) const;
    HWND CreateControl(HWND container, int id, const wchar_t* className, DWORD style, DWORD exStyle,
                       int x, int y, int width, int height, const wchar_t* caption, HFONT font);
    void AddTooltip(int id, const wchar_t* text);
    HWND Item(int id) const;
    bool Checked(int id) const;
    void SetChecked(int id, bool checked);
    std::wstring Text(int id) const;
    void SetText(int id, const std::wstring& text);
    void Enable(int id, bool enabled);

    // Opening, OK and cancel (setting.cpp).
    void Opening();
    void LoadForm(const SettingsForm& form);
    SettingsForm ReadForm() const;
    void FillHotkeyLists();
    void UpdateSubControls();
    void Combo3Click();
    void chkHotKeyClick();
    void chkMouseClick();
    void Command1Click();
    void Command2Click(bool quiet);
    void Command5Click();
    void Command6Click();
    void Command8Click();
    // Registers the hot key for the main window; tells the user when the
    // system refuses it, unless `quiet`.
    bool RegisterHotKey(int modifierPosition, int keyPosition, bool quiet);

    // The start-up shortcut and the Close item (setting_startup.cpp).
    void UpdateStartupButtons();
    void Command3Click();
    void Command4Click();
    void Text2Change();
    void ReadCloseItem();
    bool ToggleCloseItem();
    bool SwapCloseItemId(int direction);

    std::wstring RegisteredShortcut() const;

    SettingsDialogInput in_;
    SettingsRecord settings_; // the copy being edited
    bool accepted_ = false;
    bool restored_ = false;
    bool opening_ = false;

    // Pasteboard1(0) to Pasteboard1(2), then picMouse and picHotKey.
    std::array<clsSettingPanel, 5> panels_;
    std::unordered_map<int, HWND> items_;
    HWND tooltip_ = nullptr;
    clsGraphicUtility GU;
    ScopedFont dialogFont_; // "ＭＳ Ｐゴシック" 9 points: every control but these
    ScopedFont plusFont_;   // "ＭＳ Ｐゴシック" 12 points: Label5
    ScopedFont noteFont_;   // "ＭＳ ゴシック" 9 points: Label3(0), Label3(1), Label2

    // The window menu and the record of its Close item.
    HMENU windowMenu_ = nullptr;
    MENUITEMINFOW closeItem_ = {};
    wchar_t closeItemText_[80] = {};
};
