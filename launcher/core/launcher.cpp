/*
 * Starts the launcher and holds its state as namespace globals. Main sets the INI paths beside the
 * program file, restores lost files, loads the settings and fills the hot-key tables, and only
 * then loads the main form and runs its message loop. The order matters: loading reads files that
 * the restore may just have put back, and the form's load depends on a setting. Saving takes the
 * current page back from the form and writes the record through one batch.
 */
#include "launcher.h"

#include "frm_main.h"
#include "number_text.h"
#include "save_failure.h"
#include "version_text.h"

#include <windows.h>

namespace mdlMain {

clsIniFileManager SettingsIni;
clsIniFileManager ShellDataIni;
SettingsRecord Settings;
int HotkeyModifierTable[HotkeyModifierCount];
int HotkeyKeyTable[HotkeyKeyCount];
bool DirectEntryMode = false;

const wchar_t* const CopyRightText = L"Copyright (C) Kobachi developers";

namespace {

const wchar_t* const ProductSection = L"Kobachi";
const wchar_t* const SettingsSection = L"Settings";

void ShowGreeting(const wchar_t* text) {
    MessageBoxW(nullptr, text, L"Kobachi", MB_OK);
}

// The stored version counts as a first run when it is missing, blank or reads
// as the number 0; any other text that differs from ours is another version.
bool IsFirstRunVersion(const std::wstring& stored) {
    if (stored.find_first_not_of(L" \t") == std::wstring::npos)
        return true;
    auto number = ParseSingle(stored);
    return number && *number == 0.0f;
}

void Greet(const std::wstring& storedVersion) {
    // The first-run test has to come first, since a stored "0" also differs from the current
    // version text and would otherwise get the update greeting.
    if (IsFirstRunVersion(storedVersion))
        ShowGreeting(L"初めての起動だね！\r\nこれからよろしくぅ(^o^)丿");
    else if (storedVersion != GetVersionText())
        ShowGreeting(L"バージョンアップ！\r\n使ってくれてありがとね！(￣▽￣)ゞ");
}

// A file that a crash or a hand left missing or empty comes back from the
// copy kept at its last save.
void RestoreLostFile(const clsIniFileManager& ini) {
    if (!ini.RestoreFromBackup())
        return;
    std::wstring text = ini.IniFileName() + L" が見つからないか空だったため、バックアップ (" +
                        ini.BackupFileName() +
                        L") から元に戻しました。\r\n最後の変更は戻っていないことがあります。";
    MessageBoxW(nullptr, text.c_str(), L"Kobachi", MB_OK | MB_ICONINFORMATION);
}

} // namespace

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    // The length returned leaves out the terminating null. On failure it is 0, so the path is
    // empty, no slash is found and the function returns an empty string.
    DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder(path, length);
    size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

std::wstring GetVersionText() {
    ProgramVersion version = ReadProgramVersion();
    return FormatVersionText(version.Major, version.Minor);
}

void LoadSettings() {
    clsIniFileManager::Batch reading(SettingsIni);
    // The fallback "0" makes a missing Version key count as a first run.
    Greet(SettingsIni.GetSetting(ProductSection, L"Version", L"0"));
    SettingsIni.GetSetting(ProductSection, L"CopyRight"); // read and not used
    Settings = ReadSettings([](const wchar_t* key, const std::wstring& fallback) {
        return SettingsIni.GetSetting(SettingsSection, key, fallback);
    });
    // Runs after the whole record is replaced, because the values come from a file that can be
    // edited by hand.
    Settings.KeepInRange();
    DirectEntryMode = false;
}

bool SaveSettings() {
    // The form owns the page being shown. Without this copy the record would write back the
    // LastPage it already held.
    Settings.LastPage = MainForm().CurrentPage;
    clsIniFileManager::Batch saving(SettingsIni);
    SettingsIni.SaveSetting(ProductSection, L"Version", GetVersionText());
    SettingsIni.SaveSetting(ProductSection, L"CopyRight", CopyRightText);
    WriteSettings(Settings, [](const wchar_t* key, const std::wstring& text) {
        SettingsIni.SaveSetting(SettingsSection, key, text);
    });
    // The outcome of all the writes above is known only here, so this is the one place that
    // reports a failure.
    if (saving.Save())
        return true;
    ReportSaveFailure(MainForm().Handle(), SettingsIni, L"設定");
    return false;
}

void InitHotkeyTables() {
    // Index order is the order of the names in the settings dialog's list.
    static constexpr int Alt = MOD_ALT, Ctrl = MOD_CONTROL, Shift = MOD_SHIFT, Win = MOD_WIN;
    // Covers each non-empty combination of the four modifier keys. Index 5, for example, gives
    // Ctrl | Alt. Reordering the rows would break the match with the dialog's list.
    static constexpr int Modifiers[HotkeyModifierCount] = {Ctrl,
                                                           Shift,
                                                           Alt,
                                                           Win,
                                                           Ctrl | Shift,
                                                           Ctrl | Alt,
                                                           Ctrl | Win,
                                                           Shift | Alt,
                                                           Shift | Win,
                                                           Alt | Win,
                                                           Ctrl | Shift | Alt,
                                                           Ctrl | Shift | Win,
                                                           Ctrl | Alt | Win,
                                                           Shift | Alt | Win,
                                                           Ctrl | Shift | Alt | Win};
    for (int i = 0; i < HotkeyModifierCount; ++i)
        HotkeyModifierTable[i] = Modifiers[i];
    // Windows virtual-key codes for letters equal their capital ASCII codes, so index 2 gives 'C'
    // (67).
    for (int i = 0; i < HotkeyKeyCount; ++i)
        HotkeyKeyTable[i] = 'A' + i;
}

int Main() {
    std::wstring folder = ProgramFolder();
    SettingsIni.IniFileName(folder + L"\\Kobachi.ini");
    ShellDataIni.IniFileName(folder + L"\\ShellData.ini");
    RestoreLostFile(SettingsIni);
    RestoreLostFile(ShellDataIni);
    LoadSettings();
    InitHotkeyTables();
    frmMain& form = MainForm();
    // Only a HideRun of exactly 1 passes false; any other value passes true.
    form.Load(Settings.HideRun != 1);
    return form.RunMessageLoop();
}

} // namespace mdlMain
