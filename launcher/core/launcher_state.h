#pragma once
// The launcher's state: the two INI files, the settings record and the path
// helpers. The program's entry makes one and hands it to the main window by
// reference; the dialogs get copies of what they edit and give results back,
// so nothing of this lives anywhere else.

#include "ini_file_manager.h"
#include "path.h"
#include "settings.h"

#include <windows.h>

#include <string>

class clsLauncher {
public:
    // The launcher whose files lie in `folder`: Kobachi.ini, ShellData.ini.
    explicit clsLauncher(const std::wstring& folder);
    clsLauncher(const clsLauncher&) = delete;
    clsLauncher& operator=(const clsLauncher&) = delete;

    // A Kobachi.ini or ShellData.ini that a crash or a hand left missing or
    // empty comes back from the copy kept at its last save; a box says so.
    void RestoreLostFiles();
    // Reads the settings in one pass over Kobachi.ini and greets a first or
    // new run.
    void LoadSettings();
    // Writes Version, CopyRight and every [Settings] key as one save; nothing
    // is written when nothing changed. A save that fails is reported to the
    // user here (ReportSaveFailure over `owner`), so callers do not report it
    // again; false then.
    bool SaveSettings(HWND owner);
    // Writes only the keys of these fields of Settings, as one save (or as
    // part of the caller's batch). False when it failed; nothing is shown.
    bool SaveSettingsFields(std::initializer_list<int SettingsRecord::*> fields);

    clsIniFileManager SettingsIni;  // Kobachi.ini
    clsIniFileManager ShellDataIni; // ShellData.ini, the button store
    SettingsRecord Settings;
    const clsPath Path{clsPath::Program::Launcher};
};

extern const wchar_t* const CopyRightText;
