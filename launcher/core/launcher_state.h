#pragma once
// The launcher's state: the two INI files and their snapshots, the settings
// record, the path helpers and the paths of the buttons as they are
// resolved. The program's entry makes one and hands it to the main window by
// reference; the dialogs get copies of what they edit and give results back,
// so nothing of this lives anywhere else.

#include "ini_file_manager.h"
#include "path.h"
#include "settings.h"
#include "snapshots.h"
#include "target_paths.h"

#include <windows.h>

#include <string>

class clsLauncher {
public:
    // The launcher whose files lie in `folder`: Kobachi.ini, ShellData.ini.
    explicit clsLauncher(const std::wstring& folder, clsSnapshots::Clock clock = {});
    clsLauncher(const clsLauncher&) = delete;
    clsLauncher& operator=(const clsLauncher&) = delete;

    // A restore of a snapshot that a kill cut short is completed or rolled
    // back; then a Kobachi.ini or ShellData.ini that a crash or a hand left
    // missing or empty comes back from the copy kept at its last save. A box
    // says what was done.
    void RestoreLostFiles();
    // Reads the settings in one pass over Kobachi.ini and greets a first or
    // new run (unless `greet` is false: after a restore).
    void LoadSettings(bool greet = true);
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
    // Taken before the first save of each day of either file.
    clsSnapshots Snapshots;
    SettingsRecord Settings;
    const clsPath Path{clsPath::Program::Launcher};
    const clsTargetPaths Targets; // relative to `folder`
};

extern const wchar_t* const CopyRightText;
