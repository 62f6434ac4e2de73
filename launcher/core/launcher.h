#pragma once
// The launcher's start-up module: the two INI files, the settings record, the
// version text and the hot-key tables.

#include "ini_file_manager.h"
#include "settings.h"

#include <windows.h>

#include <string>

namespace mdlMain {

extern clsIniFileManager SettingsIni;
extern clsIniFileManager ShellDataIni;
extern SettingsRecord Settings;
extern int HotkeyModifierTable[HotkeyModifierCount];
extern int HotkeyKeyTable[HotkeyKeyCount];
extern bool DirectEntryMode;

extern const wchar_t* const CopyRightText;

int Main();
// Reads the settings in one pass over Kobachi.ini and greets a first or new run.
void LoadSettings();
// Writes Version, CopyRight and every [Settings] key as one save; nothing is
// written when nothing changed. A save that fails is reported to the user
// here (ReportSaveFailure), so callers do not report it again; false then.
bool SaveSettings();
std::wstring GetVersionText();
void InitHotkeyTables();

// The folder that holds the program file, without a trailing backslash.
std::wstring ProgramFolder();

} // namespace mdlMain
