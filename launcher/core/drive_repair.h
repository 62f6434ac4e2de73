#pragma once
// The buttons of the whole store whose paths name a drive letter, pointed at
// another one: the launcher's folder came back on a new letter (a USB stick
// that was D: is now E:) and the buttons registered with the old letter
// follow it. Only texts that start with the letter change: FileName,
// FolderPath and the file of Icon; the stored forms that name no letter
// (".\x", "\x", "%NAME%\x") need no repair.

#include "ini_file_manager.h"

// How many buttons have one of those texts on drive `from`.
int CountButtonsOnDrive(const clsIniFileManager& store, wchar_t from);

// Each such text changed to drive `to`, as one save; `changed` counts the
// buttons. False when the save failed: the store is as it was.
bool RepointButtons(const clsIniFileManager& store, wchar_t from, wchar_t to, int& changed);
