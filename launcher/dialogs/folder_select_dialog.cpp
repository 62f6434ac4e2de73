#include "folder_select_dialog.h"

#include <shlobj.h>

namespace mdlFolderSelectDialog {

namespace {
constexpr UINT_PTR SelectAgainTimer = 1;
// The start folder (owned by ShowFolderSelectDialog while the dialog runs) as
// a property of the dialog, for the timer's second try.
const wchar_t* const InitialFolderProperty = L"KobachiInitialFolder";

void SelectInitialFolder(HWND window, const std::wstring& folder) {
    SendMessageW(window, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
}

// Wine's dialog now and then stops short of the start folder on the first try
// (a folder on the way is expanded, its child not found); a second try a
// moment later, with the tree standing, finds it.
void CALLBACK SelectAgain(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    if (auto* folder = static_cast<const std::wstring*>(GetPropW(window, InitialFolderProperty)))
        SelectInitialFolder(window, *folder);
    RemovePropW(window, InitialFolderProperty);
}
} // namespace

// `data` is the start folder handed in through the dialog's description.
int CALLBACK BrowseCallbackProc(HWND window, UINT message, LPARAM, LPARAM data) {
    if (message != BFFM_INITIALIZED)
        return 0;
    const auto& folder = *reinterpret_cast<const std::wstring*>(data);
    SelectInitialFolder(window, folder);
    if (!folder.empty()) {
        SetPropW(window, InitialFolderProperty, const_cast<std::wstring*>(&folder));
        SetTimer(window, SelectAgainTimer, 100, SelectAgain);
    }
    return 0;
}

std::wstring ShowFolderSelectDialog(HWND owner, const std::wstring& title,
                                    const std::wstring& startFolder, UINT flags) {
    const std::wstring& initialFolder = startFolder;

    BROWSEINFOW browse = {};
    browse.hwndOwner = owner;
    browse.pidlRoot = nullptr;
    browse.pszDisplayName = nullptr;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = flags;
    browse.lpfn = BrowseCallbackProc;
    browse.lParam = reinterpret_cast<LPARAM>(&initialFolder);

    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (!chosen)
        return {};
    wchar_t path[MAX_PATH] = {};
    BOOL isFileSystem = SHGetPathFromIDListW(chosen, path);
    CoTaskMemFree(chosen);
    return isFileSystem ? std::wstring(path) : std::wstring();
}

} // namespace mdlFolderSelectDialog
