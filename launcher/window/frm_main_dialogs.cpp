// frmMain: the settings dialog and the version box, both modal over the main
// window. Only one of each is open at a time.

#include "frm_main.h"

#include "program_folder.h"
#include "setting.h"
#include "setting_ids.h"
#include "version.h"
#include "version_ids.h"

// The callbacks capture this window, so they may run only while it exists.
SettingsDialogInput frmMain::SettingsDialogInputs() {
    SettingsDialogInput in;
    in.Settings = Settings;
    in.Path = &launcher_.Path;
    in.ShortcutTarget = ProgramFolder() + L"\\Kobachi.exe";
    in.Modals = &modals_;
    in.RegisterHotKey = [this](int modifierPosition, int keyPosition) {
        return hotKey_.Register(Handle(), modifierPosition, keyPosition);
    };
    in.UnregisterHotKey = [this] { hotKey_.Unregister(); };
    // Changes the settings in memory only; Save also writes them out.
    in.ChangedAtOnce = [this](const SettingsRecord& settings) { Settings = settings; };
    in.Save = [this](const SettingsRecord& settings) {
        Settings = settings;
        SaveSettings();
    };
    in.ShowVersion = [this](HWND owner) { VersionShow(owner); };
    in.ListSnapshots = [this] { return launcher_.Snapshots.List(); };
    in.RestoreSnapshot = [this](const std::wstring& name, HWND owner) {
        return RestoreSnapshot(name, owner);
    };
    return in;
}

void frmMain::SettingsShow() {
    if (HWND open = modals_.Find(SettingIds::ClassName)) {
        SetForegroundWindow(open);
        return;
    }
    frmSetting dialog;
    SettingsDialogResult result = dialog.Show(Handle(), SettingsDialogInputs());
    // An update agreed to in the version box closes the dialogs and has this window unload; once
    // that has begun, nothing is laid out or redrawn here.
    if (unloading_)
        return;
    // After a restore the files count: taking result.Settings would put the dialog's values over
    // the restored ones.
    if (result.Restored) {
        ReloadFromFiles();
        return;
    }
    Settings = result.Settings;
    // The pin as the dialog left it, and the frame adjustment.
    LayOut();
    SaveGridSize();
    // ShowPage reads a ShellDataList entry for each cell of the grid, so the list is loaded for
    // the new size first.
    LoadShellData();
    ShowPage();
}

void frmMain::VersionShow(HWND owner) {
    if (HWND open = modals_.Find(VersionIds::ClassName)) {
        SetForegroundWindow(open);
        return;
    }
    frmVersion box;
    box.Show(
        owner ? owner : Handle(), [this] { CheckUpdate(); }, &modals_);
}

// CheckUpdate takes this as the owner of its message boxes.
HWND frmMain::OpenModalWindow() const {
    return modals_.Top();
}
