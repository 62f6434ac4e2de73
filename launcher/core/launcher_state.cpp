/*
 * Implements the launcher object, which owns both INI files, their snapshots and the settings
 * record. The constructor ties each INI file's save to the snapshots, so they are told before
 * either file is written. Lost files are to be restored before the settings are loaded, or the
 * load would read a missing or half-restored file. Settings can be saved whole, with a failure
 * shown to the user, or by chosen fields, with only a result returned.
 */
#include "launcher_state.h"

#include "number_text.h"
#include "save_failure.h"
#include "version_text.h"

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
    if (IsFirstRunVersion(storedVersion))
        ShowGreeting(L"初めての起動だね！\r\nこれからよろしくぅ(^o^)丿");
    else if (storedVersion != GetVersionText())
        ShowGreeting(L"バージョンアップ！\r\n使ってくれてありがとね！(￣▽￣)ゞ");
}

void RestoreLostFile(const clsIniFileManager& ini) {
    if (!ini.RestoreFromBackup())
        return;
    std::wstring text = ini.IniFileName() + L" が見つからないか空だったため、バックアップ (" +
                        ini.BackupFileName() +
                        L") から元に戻しました。\r\n最後の変更は戻っていないことがあります。";
    MessageBoxW(nullptr, text.c_str(), L"Kobachi", MB_OK | MB_ICONINFORMATION);
}

void TellInterruptedRestore(InterruptedRestore interrupted) {
    // Stays null only for None, which returns before the box is shown. A new enum value needs its
    // own case here, or the box would get a null text.
    const wchar_t* text = nullptr;
    UINT icon = MB_ICONINFORMATION;
    switch (interrupted) {
    case InterruptedRestore::Completed:
        text = L"前回の復元が途中で終わっていたため、続きを行って復元を完了しました。";
        break;
    case InterruptedRestore::RolledBack:
        text = L"前回の復元が途中で終わっていたため、設定とボタンは復元の前のままです。";
        break;
    case InterruptedRestore::Pending:
        text = L"前回の復元を完了できませんでした。Kobachi.ini か ShellData.ini を"
               L"ほかのプログラムが開いています。\r\n次の起動時にもう一度完了を試みます。";
        icon = MB_ICONWARNING;
        break;
    case InterruptedRestore::None:
        return;
    }
    MessageBoxW(nullptr, text, L"Kobachi", MB_OK | icon);
}

} // namespace

clsLauncher::clsLauncher(const std::wstring& folder, clsSnapshots::Clock clock)
    : SettingsIni(folder + L"\\Kobachi.ini"), ShellDataIni(folder + L"\\ShellData.ini"),
      Snapshots(folder, std::move(clock)), Targets(folder) {
    // The hooks keep a pointer to this object, so it must stay at one address; the deleted copy
    // operations ensure that. They are set in the body, when Snapshots is already built.
    SettingsIni.BeforeSave([this] { Snapshots.BeforeSave(); });
    ShellDataIni.BeforeSave([this] { Snapshots.BeforeSave(); });
}

void clsLauncher::RestoreLostFiles() {
    // Comes first because finishing the snapshot restore can change both INI files. Testing them
    // for loss earlier would judge them in their half-restored state.
    TellInterruptedRestore(Snapshots.CompleteInterruptedRestore());
    RestoreLostFile(SettingsIni);
    RestoreLostFile(ShellDataIni);
}

void clsLauncher::LoadSettings(bool greet) {
    clsIniFileManager::Batch reading(SettingsIni);
    // The version is read even when no greeting is wanted; only the box is skipped.
    std::wstring version = SettingsIni.GetSetting(ProductSection, L"Version", L"0");
    if (greet)
        Greet(version);
    SettingsIni.GetSetting(ProductSection, L"CopyRight"); // read and not used
    Settings = ReadSettings([this](const wchar_t* key, const std::wstring& fallback) {
        return SettingsIni.GetSetting(SettingsSection, key, fallback);
    });
    Settings.KeepInRange();
}

bool clsLauncher::SaveSettings(HWND owner) {
    clsIniFileManager::Batch saving(SettingsIni);
    SettingsIni.SaveSetting(ProductSection, L"Version", GetVersionText());
    SettingsIni.SaveSetting(ProductSection, L"CopyRight", CopyRightText);
    WriteSettings(Settings, [this](const wchar_t* key, const std::wstring& text) {
        SettingsIni.SaveSetting(SettingsSection, key, text);
    });
    if (saving.Save())
        return true;
    ReportSaveFailure(owner, SettingsIni, L"設定");
    return false;
}

bool clsLauncher::SaveSettingsFields(std::initializer_list<int SettingsRecord::*> fields) {
    clsIniFileManager::Batch saving(SettingsIni);
    WriteSettingsFields(Settings, fields, [this](const wchar_t* key, const std::wstring& text) {
        SettingsIni.SaveSetting(SettingsSection, key, text);
    });
    return saving.Save();
}
