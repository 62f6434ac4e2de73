// The four steps of the online update, each started by the one before.

#include "frm_main.h"

#include "ansi_text.h"
#include "crc.h"
#include "internet.h"
#include "text_file_manager.h"
#include "un_lha.h"
#include "update_information.h"

#include <algorithm>
#include <cwctype>

namespace {

constexpr int BlockSize = 1024;
// No update archive comes near this; a body that grows past it is refused.
constexpr long long LargestDownload = 256LL * 1024 * 1024;
// Nor does it unpack to more than this.
constexpr unsigned LargestUnpackedMiB = 1024;

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

} // namespace

bool IsUnLhaAvailable() {
    return clsUnLha::IsLibraryLoaded();
}

void frmMain::Command1Click() {
    if (!ReadPinnedKey())
        return;
    clsInternet reader(UrlReaderProgram::Updater);
    reader.Connect(L"");
    std::wstring text = reader.OpenURL(CheckUrl);
    if (text.empty()) {
        Ask(L"インターネットに接続できませんでした。", L"アプデートエラー", MB_OK | MB_ICONERROR);
        UpdateFailed();
        return;
    }
    if (!AcceptUpdateInformation(text))
        return;
    Sleep(2000);
    Press(Command3);
}

// Takes the fields in; the version names a folder and a file and the source
// is handed to the download library, so both are checked before any use.
bool frmMain::AcceptUpdateInformation(const std::wstring& text) {
    UpdateInformation info = ScanUpdateInformation(text);
    if (info.Id != UpdateId || !IsReadableUpdateInformation(info)) {
        Ask(L"サイトにアクセスできませんでした。", L"アプデートエラー", MB_OK);
        UpdateFailed();
        return false;
    }
    NewVersion = info.Version.value_or(L"");
    SourceUrl = info.Source.value_or(L"");
    ExpectedCrc = info.Crc.value_or(L"");
    ExpectedSize = ParseUpdateSize(info.Size.value_or(L""));
    if (!IsSafeVersionText(NewVersion) || !IsWebAddress(SourceUrl)) {
        UpdateFailed();
        return false;
    }
    WorkFolder = updaterFolder_ + L"\\" + NewVersion;
    InstallFolder = path_.GetPathNameEx(path_.GetPathNameEx(WorkFolder));
    return AcceptVersion();
}

std::wstring frmMain::ArchivePath() const {
    return updaterFolder_ + L"\\" + NewVersion + L".lzh";
}

void frmMain::Command3Click() {
    for (;;) {
        SetStatus(L"ダウンロードしています。");
        if (!Download()) {
            UpdateFailed();
            return;
        }
        if (IsDownloadCorrect())
            break;
        int answer = Ask(L"ファイルが正しくダウンロードされませんでした。\r\n"
                         L"ダウンロードを続行しますか？",
                         L"ダウンロードエラー", MB_YESNO | MB_ICONQUESTION);
        if (answer != IDYES) {
            UpdateFailed();
            return;
        }
    }
    if (!AcceptSignature())
        return;
    Press(Command4);
}

// False when the body grew past its announced size or past the largest
// archive taken; the partial file is then removed.
bool frmMain::Download() {
    std::wstring archive = ArchivePath();
    long long limit =
        ExpectedSize > 0 ? std::min<long long>(ExpectedSize, LargestDownload) : LargestDownload;
    int n = irf_.SaveInternetFileFirst(ToAnsi(SourceUrl), ToAnsi(archive), BlockSize);
    ReceivedBytes = std::max(n, 0);
    int shownPercent = -1;
    while (n > 0) {
        n = irf_.SaveInternetFileNext();
        ReceivedBytes += std::max(n, 0);
        if (ReceivedBytes > limit) {
            // A new transfer ends the one still running and closes its file.
            irf_.SaveInternetFileFirst(std::string(), ToAnsi(archive), BlockSize);
            DeleteFileW(archive.c_str());
            return false;
        }
        // 64-bit arithmetic: a count times 100 can pass the 32-bit range. A
        // value the bar already shows is not drawn again.
        int percent = ExpectedSize > 0 ? static_cast<int>(ReceivedBytes * 100 / ExpectedSize) : 0;
        if (percent != shownPercent) {
            downloadBar_.SetPersent(percent);
            shownPercent = percent;
        }
        LetPendingMessagesRun();
    }
    return true;
}

bool frmMain::IsDownloadCorrect() const {
    clsCRC crc;
    auto actual = crc.GetFileCRC32(ArchivePath());
    return actual && !ExpectedCrc.empty() && Upper(*actual) == Upper(ExpectedCrc);
}

void frmMain::Command4Click() {
    installBar_.SetPersent(22);
    SetStatus(L"展開しています。");
    // Whatever an earlier, broken run left in the work folder must not be
    // taken for part of this archive.
    path_.DeleteFolder(WorkFolder);
    {
        clsUnLha archiver;
        archiver.SetParentForm(Handle());
        archiver.ProgressVisible = false;
        archiver.SetCursorMode(0);
        // The library's -jl switch: the archive may declare at most this many
        // MiB in all; a larger one (or one larger than the free space) is
        // refused before anything is written.
        archiver.ExtractLimitMiB = LargestUnpackedMiB;
        archiver.Melt(ArchivePath()); // whether its script came out tells
    }
    // An archive that gave no install script cannot be installed: reporting
    // success after running nothing would hide the failure.
    if (!IsUnpacked()) {
        path_.DeleteFolder(WorkFolder);
        Ask(L"アップデートを展開できませんでした。", L"アプデートエラー", MB_OK | MB_ICONERROR);
        UpdateFailed();
        return;
    }
    Sleep(2000);
    Press(Command2);
}

bool frmMain::IsUnpacked() const {
    DWORD attributes = GetFileAttributesW((WorkFolder + L"\\update.uds").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void frmMain::Command2Click() {
    SetStatus(L"インストールしています。");
    installBar_.SetPersent(72);
    Sleep(2000);
    RunScript(WorkFolder + L"\\update.uds");
    installBar_.SetPersent(100);
    path_.DeleteFolder(WorkFolder);
    Ask(L"アップデートが完了しました。", L"オンラインアップデート", MB_OK);
    StartTheProgram(false);
    Finish();
}

void frmMain::RunScript(const std::wstring& scriptPath) {
    clsTextFileManager script;
    if (!script.OpenTextFile(scriptPath))
        return;
    while (!script.AtEndOfStream())
        RunScriptLine(script.ReadLine());
    script.CloseText();
}
