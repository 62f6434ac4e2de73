// Signed updates. The update information and the archive come from the
// network, and the CRC-32 comes with them, so only a signature made with the
// publisher's private key shows that the archive is the publisher's. When
// update.udi pins the publisher's public key (`pubkey`), an update is taken
// only when it is newer than the installed program (an old signed release
// cannot be served again) and when "<archive address>.sig" holds a valid
// signature of its version and bytes. Without a key the update runs unsigned
// and the window says so.

#include "frm_main.h"

#include "ansi_text.h"
#include "installed_version.h"
#include "signature_verifier.h"
#include "update_information.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

const wchar_t* const ErrorTitle = L"アプデートエラー";
constexpr int BlockSize = 1024;

} // namespace

bool frmMain::ReadPinnedKey() {
    if (PinnedKeyText.empty())
        return true;
    pinnedKey_ = ParseUpdatePublicKey(PinnedKeyText);
    if (pinnedKey_)
        return true;
    // A key that cannot be read must not turn into "no key".
    Refuse(L"update.udi の公開鍵 (pubkey) が正しくありません。");
    return false;
}

bool frmMain::AcceptVersion() {
    if (!pinnedKey_) {
        SetWindowTextW(signatureLabel_, L"署名のないアップデートです。");
        return true;
    }
    // StartProgram is still the program update.udi names: no script ran yet.
    std::optional<std::wstring> installed =
        InstalledVersionText(InstallFolder + L"\\" + StartProgram);
    if (!installed) {
        Refuse(L"現在のバージョンを確認できませんでした。");
        return false;
    }
    if (CompareVersionNumbers(NewVersion, *installed) <= 0) {
        Refuse(L"サーバーのバージョン " + NewVersion + L" は、現在のバージョン " + *installed +
               L" より新しくありません。");
        return false;
    }
    return true;
}

bool frmMain::AcceptSignature() {
    if (!pinnedKey_)
        return true;
    std::optional<std::string> text = DownloadSignature();
    if (!text) {
        RefuseDownload(L"アップデートの署名ファイルを取得できませんでした。");
        return false;
    }
    std::optional<UpdateSignature> signature = ParseUpdateSignature(*text);
    if (!signature) {
        RefuseDownload(L"アップデートの署名ファイルの形式が正しくありません。");
        return false;
    }
    switch (VerifyUpdateSignature(*pinnedKey_, *signature, NewVersion, ArchivePath())) {
    case SignatureCheck::Valid:
        SetWindowTextW(signatureLabel_, L"署名を確認しました。");
        return true;
    case SignatureCheck::Invalid:
        RefuseDownload(L"アップデートの署名が正しくありません。\r\n"
                       L"ファイルが改ざんされているおそれがあります。");
        return false;
    case SignatureCheck::KeyRejected: // also what Wine's bcrypt says without GnuTLS
    case SignatureCheck::NoArchive:
    case SignatureCheck::NoCryptography:
        break;
    }
    RefuseDownload(L"アップデートの署名を確認できませんでした。");
    return false;
}

// The signature file's bytes; nothing when the server has none (irf.dll
// leaves the file empty for an answer other than 2xx) or it is too large to
// be one. The file is removed again at once.
std::optional<std::string> frmMain::DownloadSignature() {
    std::wstring local = ArchivePath() + L".sig";
    std::string localAnsi = ToAnsi(local);
    int total = 0;
    for (int n = irf_.SaveInternetFileFirst(ToAnsi(SourceUrl + L".sig"), localAnsi, BlockSize);
         n > 0; n = irf_.SaveInternetFileNext()) {
        total += n;
        if (total > LargestSignatureFile) {
            irf_.SaveInternetFileFirst(std::string(), localAnsi, BlockSize); // ends the transfer
            break;
        }
    }
    std::ostringstream bytes;
    {
        std::ifstream file(std::filesystem::path(local), std::ios::binary);
        bytes << file.rdbuf();
    }
    DeleteFileW(local.c_str());
    if (total == 0 || total > LargestSignatureFile)
        return std::nullopt;
    return bytes.str();
}

// A refused download is not kept: it is nobody's archive.
void frmMain::RefuseDownload(const std::wstring& text) {
    DeleteFileW(ArchivePath().c_str());
    Refuse(text);
}

void frmMain::Refuse(const std::wstring& text) {
    Ask(text.c_str(), ErrorTitle, MB_OK | MB_ICONERROR);
    UpdateFailed();
}
