// frmSetting: the launcher's shortcut in the user's start-up folder, and the
// Close item of the window menu, which is disabled while the dialog is open.

#include "setting.h"

#include "setting_ids.h"

#include <shlobj.h>

using namespace SettingIds;

namespace {

const wchar_t* const StartupTitle = L"スタートアップへの登録";

} // namespace

// The registered shortcut, or nothing when the stored name cannot be one
// file of the start-up folder (a hand-edited settings file).
std::wstring frmSetting::RegisteredShortcut() const {
    std::wstring folder = GetStartupFolder();
    if (folder.empty() || !IsUsableShortcutName(settings_.StartUpName))
        return {};
    return ShortcutPath(folder, settings_.StartUpName);
}

std::wstring frmSetting::GetStartupFolder() {
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &items)) || !items)
        return {};
    wchar_t path[MAX_PATH] = {};
    BOOL found = SHGetPathFromIDListW(items, path);
    CoTaskMemFree(items);
    return found ? std::wstring(path) : std::wstring();
}

// Register is available while no shortcut of the registered name is there,
// Remove while one is.
void frmSetting::UpdateStartupButtons() {
    std::wstring shortcut = RegisteredShortcut();
    bool registered = !shortcut.empty() && in_.Path->IsFileExists(shortcut);
    Enable(Command3, !registered);
    Enable(Command4, registered);
}

void frmSetting::Command3Click() {
    std::wstring name = Text(Text2);
    if (!IsUsableShortcutName(name)) {
        std::wstring text = L"「" + name + L"」はショートカットの名前に使えません。\r\n" +
                            L"\\ / : * ? \" < > | を含まない名前を入力してください。";
        MessageBoxW(Handle(), text.c_str(), StartupTitle, MB_OK | MB_ICONWARNING);
        return;
    }
    std::wstring folder = GetStartupFolder();
    const clsPath& path = *in_.Path;
    bool made = !folder.empty() && (path.IsFolderExists(folder) || path.CreateFolder(folder)) &&
                path.CreateShortcut(folder, name, in_.ShortcutTarget);
    if (!made) {
        MessageBoxW(Handle(), L"スタートアップにショートカットを作成できませんでした。",
                    StartupTitle, MB_OK | MB_ICONERROR);
        return;
    }
    Enable(Command3, false);
    Enable(Command4, true);
    settings_.StartUpName = name;
    if (in_.ChangedAtOnce)
        in_.ChangedAtOnce(settings_);
}

void frmSetting::Command4Click() {
    std::wstring shortcut = RegisteredShortcut();
    const clsPath& path = *in_.Path;
    if (!shortcut.empty() && path.IsFileExists(shortcut) && !path.DeleteFile(shortcut)) {
        std::wstring text =
            L"ショートカット「" + settings_.StartUpName +
            L"」を削除できませんでした。\r\nほかのプログラムが使っていないか確かめてください。";
        MessageBoxW(Handle(), text.c_str(), StartupTitle, MB_OK | MB_ICONERROR);
        return;
    }
    Enable(Command3, true);
    Enable(Command4, false);
}

// The buttons follow the registered name, not the text being typed.
void frmSetting::Text2Change() {
    UpdateStartupButtons();
}

void frmSetting::ReadCloseItem() {
    windowMenu_ = GetSystemMenu(Handle(), FALSE);
    closeItem_ = {};
    closeItem_.cbSize = sizeof closeItem_;
    closeItem_.fMask = MIIM_STATE | MIIM_ID | MIIM_STRING;
    closeItem_.dwTypeData = closeItemText_;
    closeItem_.cch = static_cast<UINT>(std::size(closeItemText_));
    if (!GetMenuItemInfoW(windowMenu_, CloseCommand, FALSE, &closeItem_))
        closeItem_.wID = CloseCommand;
}

bool frmSetting::SwapCloseItemId(int direction) {
    UINT previous = closeItem_.wID;
    closeItem_.wID = CloseItemIdAfterSwap(closeItem_.fState, direction);
    closeItem_.fMask = MIIM_ID;
    if (SetMenuItemInfoW(windowMenu_, previous, FALSE, &closeItem_))
        return true;
    closeItem_.wID = previous;
    return false;
}

// Greys the Close item under another number; a step that fails puts the item
// back as it was.
bool frmSetting::ToggleCloseItem() {
    if (!SwapCloseItemId(1))
        return false;
    UINT before = closeItem_.fState;
    closeItem_.fState = FlipGreyed(before);
    closeItem_.fMask = MIIM_STATE;
    bool flipped = SetMenuItemInfoW(windowMenu_, closeItem_.wID, FALSE, &closeItem_) != FALSE;
    if (!flipped) {
        closeItem_.fState = before;
        SwapCloseItemId(2);
    }
    SendMessageW(Handle(), WM_NCACTIVATE, TRUE, 0);
    return flipped;
}
