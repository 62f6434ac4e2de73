// frmMain: a button whose target is missing where the launcher's own drive
// holds the same path. The launcher came back under another drive letter (a
// USB stick, a synced folder): one box offers to point every button of the
// old letter at the new one, in one save, after a snapshot that can take it
// back. When the launcher's drive does not hold the path, nothing is offered
// and the missing target is reported as ever.

#include "frm_main.h"

#include "drive_repair.h"
#include "save_failure.h"
#include "target_path_rules.h"

namespace {

std::wstring DriveName(wchar_t letter) {
    return std::wstring(1, letter) + L":";
}

std::wstring RepairQuestion(const std::wstring& fileName, wchar_t from, wchar_t to, int buttons) {
    return L"\"" + fileName + L"\" が見つかりません。\r\n\r\n" + L"ランチャーのあるドライブ " +
           DriveName(to) + L" の同じ場所にあります。\r\n" + L"ドライブ " + DriveName(from) +
           L" を指している " + std::to_wstring(buttons) + L" 個のボタンを、すべて " +
           DriveName(to) + L" に向け直しますか？\r\n\r\n" +
           L"今の状態はスナップショットとして残り、\r\n設定の「復元...」で戻せます。";
}

} // namespace

bool frmMain::OfferDriveRepair(const PendingLaunch& launch) {
    const clsTargetPaths& targets = launcher_.Targets;
    std::optional<std::wstring> moved = OnLauncherDrive(launch.Target, targets.LauncherFolder());
    if (!moved)
        return false;
    wchar_t from = *DriveLetterOf(launch.Target);
    wchar_t to = *DriveLetterOf(*moved);
    // The button itself must name the old letter, or repointing the store
    // would not mend it ("%NAME%\x" that gives D:\x is the environment's).
    std::optional<std::wstring> repointed = WithDriveLetter(launch.Record.FileName, from, to);
    if (!repointed || !launcher_.Path.IsExists(*moved))
        return false;

    int buttons = CountButtonsOnDrive(launcher_.ShellDataIni, from);
    std::wstring question = RepairQuestion(launch.Record.FileName, from, to, buttons);
    if (MessageBoxW(Handle(), question.c_str(), L"Kobachi - ドライブが変わりました",
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return true;

    launcher_.Snapshots.Take();
    int changed = 0;
    bool saved = RepointButtons(launcher_.ShellDataIni, from, to, changed);
    if (!saved)
        ReportSaveFailure(Handle(), launcher_.ShellDataIni, L"ドライブの変更");
    LoadShellData();
    ShowPage();
    if (saved) {
        // The button clicked runs from its new place, as the click asked.
        ShellData record = launch.Record;
        record.FileName = *repointed;
        record.FolderPath =
            WithDriveLetter(record.FolderPath, from, to).value_or(record.FolderPath);
        RunButton(record);
    }
    return true;
}
