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

} // namespace

clsLauncher::clsLauncher(const std::wstring& folder)
    : SettingsIni(folder + L"\\Kobachi.ini"), ShellDataIni(folder + L"\\ShellData.ini") {}

void clsLauncher::RestoreLostFiles() {
    RestoreLostFile(SettingsIni);
    RestoreLostFile(ShellDataIni);
}

void clsLauncher::LoadSettings() {
    clsIniFileManager::Batch reading(SettingsIni);
    Greet(SettingsIni.GetSetting(ProductSection, L"Version", L"0"));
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
