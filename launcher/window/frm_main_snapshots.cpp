// frmMain: a snapshot of the INI files restored from the settings dialog's
// "復元...". Both files are replaced as one step (clsSnapshots), and the
// window is then loaded from them as at start.

#include "frm_main.h"

#include "icon_cache.h"

namespace {

const wchar_t* RefusalText(clsSnapshots::Restore result) {
    switch (result) {
    case clsSnapshots::Restore::Damaged:
        return L"このスナップショットは壊れているため、復元できません。";
    case clsSnapshots::Restore::FilesLocked:
        return L"Kobachi.ini か ShellData.ini を書き換えられないため、復元できませんでした。\r\n"
               L"読み取り専用になっているか、ほかのプログラムが開いています。";
    case clsSnapshots::Restore::NoSnapshotOfPresent:
        return L"今の設定とボタンのスナップショットを作れなかったため、復元しませんでした。";
    default:
        return L"スナップショットのファイルを読み込めなかったため、復元できませんでした。\r\n"
               L"設定とボタンは変わっていません。";
    }
}

} // namespace

bool frmMain::RestoreSnapshot(const std::wstring& name, HWND owner) {
    clsSnapshots::Restore result = launcher_.Snapshots.RestoreSnapshot(name);
    if (result == clsSnapshots::Restore::Restored)
        return true;
    if (result == clsSnapshots::Restore::Pending) {
        MessageBoxW(owner,
                    L"復元の途中で Kobachi.ini か ShellData.ini を書き換えられなくなりました。\r\n"
                    L"残りは次の起動時に完了します。",
                    L"Kobachi - 復元", MB_OK | MB_ICONWARNING);
        return true;
    }
    MessageBoxW(owner, RefusalText(result), L"Kobachi - 復元", MB_OK | MB_ICONWARNING);
    return false;
}

// The icon cache held the icons of the buttons before the restore: it is
// emptied, and each page takes its icons from their files when it is shown.
void frmMain::ReloadFromFiles() {
    launcher_.SettingsIni.ReadAgain();
    launcher_.ShellDataIni.ReadAgain();
    launcher_.LoadSettings(false);
    launcher_.Path.ClearFolder(IconCache::CacheFolder());
    hotKey_.Unregister();
    RegisterHotKeyIfUsed();
    ApplyPinAtStart();
    LoadPageList();
    SelectLastPage();
    LayOut();
    LoadShellData();
    ShowPage();
}
