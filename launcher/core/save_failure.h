#pragma once
// The one message that tells the user a change could not be saved.
//
// Functions that only store (WriteShellData, the page list's writes, a
// clsIniFileManager::Batch) report a failed save by their result and show
// nothing. The command that made the change calls ReportSaveFailure once when
// its save failed, so that the user sees one box per failed command, however
// many stores it made; a caller that reports in its own words does not call it.
// SaveSettings is such a command and reports for itself.

#include "ini_file_manager.h"

#include <windows.h>

#include <string>

// One warning box naming the file, what was not saved (`what`, such as
// "ボタンの変更") and, from the save's error code, why. Nothing saved earlier
// is lost: the file stays as it was.
void ReportSaveFailure(HWND owner, const clsIniFileManager& ini, const std::wstring& what);

// The text of that box.
std::wstring SaveFailureText(const std::wstring& fileName, const std::wstring& what,
                             unsigned long error);
