// The launcher's update check: asks the update server for the newest version
// and, when it differs from ours and the user agrees, hands over to the
// updater and quits.

#include "frm_main.h"

#include "ini_file_manager.h"
#include "internet.h"
#include "program_folder.h"
#include "update_information.h"
#include "version_text.h"

#include <shellapi.h>

namespace {

const wchar_t* const ErrorTitle = L"アプデートエラー";
const wchar_t* const Title = L"アプデート";
const wchar_t* const DefaultText = L"OnlineUpdate";

// Over the version box when the check runs from there, so that its link
// cannot be clicked again meanwhile.
int Show(HWND owner, const std::wstring& text, const wchar_t* title, UINT style) {
    return MessageBoxW(owner, text.c_str(), title, style);
}

} // namespace

void frmMain::CheckUpdate() {
    const std::wstring folder = ProgramFolder();
    clsIniFileManager udi(folder + L"\\update\\update.udi");
    const std::wstring id = udi.GetSetting(L"update", L"id", DefaultText);
    const std::wstring check = udi.GetSetting(L"update", L"check", DefaultText);

    HWND owner = OpenModalWindow();
    clsInternet reader(UrlReaderProgram::Launcher);
    reader.Connect(L"");
    const std::wstring text = reader.OpenURL(check);
    if (text.empty()) {
        Show(owner, reader.GetLastError(), ErrorTitle, MB_OK | MB_ICONERROR);
        return;
    }
    const UpdateInformation info = ScanUpdateInformation(text);
    // A text cut short or without its closing field is no update information.
    if (info.Id != id || !IsReadableUpdateInformation(info)) {
        Show(owner, L"サイトにアクセスできませんでした。", ErrorTitle, MB_OK | MB_ICONERROR);
        return;
    }
    // Without a version there is nothing newer to offer.
    if (!info.Version || *info.Version == GetVersionText()) {
        Show(owner, L"アップデート情報を検出できませんでした。\r\n\r\n現在のバージョンが最新です。",
             Title, MB_OK | MB_ICONINFORMATION);
        return;
    }
    int answer = Show(owner,
                      L"アップデート情報を検出しました。\r\n"
                      L"アップデートするには、一度プログラムを終了する必要があります。\r\n\r\n"
                      L"終了しますか？",
                      Title, MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    // Whether the updater started is not looked at: the launcher quits either way.
    ShellExecuteW(nullptr, L"open", (folder + L"\\update\\update.exe").c_str(), L"/online",
                  (folder + L"\\update").c_str(), SW_SHOWNORMAL);
    // The open dialogs close as their handlers return, this one among them;
    // then the main window unloads, which saves the settings.
    modals_.CloseAll();
    PostMessageW(Handle(), UnloadRequestMessage, 0, 0);
}
