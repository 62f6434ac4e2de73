#include "folder_select_dialog.h"

#include "ansi_text.h"

#include <shlobj.h>

namespace mdlFolderSelectDialog {

namespace {
std::string InitialFolder; // ANSI bytes handed to the dialog by the callback
constexpr UINT_PTR SelectAgainTimer = 1;

void SelectInitialFolder(HWND window) {
    SendMessageA(window, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(InitialFolder.c_str()));
}

// Wine's dialog now and then stops short of the start folder on the first try
// (a folder on the way is expanded, its child not found); a second try a
// moment later, with the tree standing, finds it.
void CALLBACK SelectAgain(HWND window, UINT, UINT_PTR timer, DWORD) {
    KillTimer(window, timer);
    SelectInitialFolder(window);
}
} // namespace

int CALLBACK BrowseCallbackProc(HWND window, UINT message, LPARAM, LPARAM) {
    if (message != BFFM_INITIALIZED)
        return 0;
    SelectInitialFolder(window);
    if (!InitialFolder.empty())
        SetTimer(window, SelectAgainTimer, 100, SelectAgain);
    return 0;
}

std::wstring ShowFolderSelectDialog(HWND owner, const std::wstring& title,
                                    const std::wstring& startFolder, UINT flags) {
    InitialFolder = ToAnsi(startFolder);
    std::string titleBytes = ToAnsi(title);

    BROWSEINFOA browse = {};
    browse.hwndOwner = owner;
    browse.pidlRoot = nullptr;
    browse.pszDisplayName = nullptr;
    browse.lpszTitle = titleBytes.c_str();
    browse.ulFlags = flags;
    browse.lpfn = BrowseCallbackProc;

    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&browse);
    if (!chosen)
        return {};
    char path[MAX_PATH] = {};
    BOOL isFileSystem = SHGetPathFromIDListA(chosen, path);
    CoTaskMemFree(chosen);
    return isFileSystem ? FromAnsiBuffer(path, sizeof path) : std::wstring();
}

} // namespace mdlFolderSelectDialog
