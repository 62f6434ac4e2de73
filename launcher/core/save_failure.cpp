/*
 * Builds and shows the warning for a failed save: the ini manager supplies the file name and the
 * error code, Reason turns the code into a sentence, and SaveFailureText joins them with what was
 * being saved.
 */
#include "save_failure.h"

namespace {

const wchar_t* const Title = L"Kobachi - 保存できませんでした";

std::wstring Reason(unsigned long error) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return L"ファイルが読み取り専用か、書き込みが許可されていません。";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return L"ほかのプログラムがファイルを使用中です。";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return L"ディスクの空き容量が足りません。";
    default:
        return L"ファイルに書き込めませんでした (エラー " + std::to_wstring(error) + L")。";
    }
}

} // namespace

std::wstring SaveFailureText(const std::wstring& fileName, const std::wstring& what,
                             unsigned long error) {
    return what + L"を保存できませんでした。\r\n\r\n" + fileName + L"\r\n" + Reason(error) +
           L"\r\n\r\nそれまでに保存した内容はそのまま残っています。";
}

void ReportSaveFailure(HWND owner, const clsIniFileManager& ini, const std::wstring& what) {
    std::wstring text = SaveFailureText(ini.IniFileName(), what, ini.LastSaveError());
    // MessageBoxW fails without showing a box when its owner handle is invalid, so a window
    // already destroyed is replaced by no owner.
    MessageBoxW(owner && IsWindow(owner) ? owner : nullptr, text.c_str(), Title,
                MB_OK | MB_ICONWARNING);
}
