#pragma once
// The platform's folder browse dialog, opened at a chosen start folder.

#include <windows.h>

#include <string>

namespace mdlFolderSelectDialog {

// The chosen folder's path, or the empty string when the dialog was cancelled
// or the choice has no file-system path.
std::wstring ShowFolderSelectDialog(HWND owner, const std::wstring& title,
                                    const std::wstring& startFolder, UINT flags);

int CALLBACK BrowseCallbackProc(HWND window, UINT message, LPARAM value, LPARAM data);

} // namespace mdlFolderSelectDialog
