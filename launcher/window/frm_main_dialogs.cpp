// frmMain: the settings dialog and the version box, both modal over the main
// window. Only one of each is open at a time.

#include "frm_main.h"

#include "program_folder.h"
#include "setting.h"
#include "setting_ids.h"
#include "version.h"
#include "version_ids.h"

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
    if (unloading_)
        return;
    if (result.Restored) {
        ReloadFromFiles();
        return;
    }
    Settings = result.Settings;
    // The pin as the dialog left it, and the frame adjustment.
    LayOut();
    SaveGridSize();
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

HWND frmMain::OpenModalWindow() const {
    return modals_.Top();
}

namespace {

bool IsOwnedBy(HWND window, HWND owner) {
    for (HWND up = GetWindow(window, GW_OWNER); up; up = GetWindow(up, GW_OWNER))
        if (up == owner)
            return true;
    return false;
}

} // namespace

// The property dialog, the icon chooser, the input boxes, the pickers and the
// message boxes are owned by the main window (or by a window it owns) and
// disable it while they are open. The one the user works in is the first of
// them in the window order that takes input; a tooltip or a menu has no
// caption.
HWND frmMain::WindowOverLauncher() const {
    if (IsWindowEnabled(Handle()) && !modals_.Top())
        return nullptr;
    const DWORD thread = GetCurrentThreadId();
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (window != Handle() && GetWindowThreadProcessId(window, nullptr) == thread &&
            IsWindowVisible(window) && IsWindowEnabled(window) &&
            (GetWindowLongW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION &&
            IsOwnedBy(window, Handle()))
            return window;
    }
    return modals_.Top();
}
