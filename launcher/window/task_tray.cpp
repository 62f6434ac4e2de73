#include "task_tray.h"

#include "ansi_text.h"
#include "resource_ids.h"

#include <cstring>

namespace {
// The record as the launcher has always passed it: 24 bytes of fixed fields and
// a 65-byte tip buffer. The shell reads it as its first, shortest layout, whose
// tip holds 63 bytes and its NUL: the name, then the hint of the search (30
// bytes in code page 932).
constexpr DWORD RecordSize = 89;
const wchar_t* const TipText = L"コバチ (Ctrl+F でボタンを検索)";
} // namespace

void clsTaskTray::FillRecord() {
    record_ = {};
    record_.cbSize = RecordSize;
    record_.hWnd = target_;
    record_.uID = IconId;
    record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record_.uCallbackMessage = CallbackMessage;
    record_.hIcon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    std::string tip = ToAnsi(TipText);
    std::memcpy(record_.szTip, tip.c_str(), std::min(tip.size() + 1, sizeof record_.szTip));
}

void clsTaskTray::CentreTarget() {
    RECT bounds = {};
    GetWindowRect(target_, &bounds);
    int width = bounds.right - bounds.left;
    int height = bounds.bottom - bounds.top;
    int top = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    int left = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
    SetWindowPos(target_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void clsTaskTray::OnTask() {
    FillRecord();
    Shell_NotifyIconA(NIM_ADD, &record_);
}

BOOL clsTaskTray::OffTask() {
    return Shell_NotifyIconA(NIM_DELETE, &record_);
}

void clsTaskTray::SetForegroundWindow() const {
    ::SetForegroundWindow(target_);
}

void clsTaskTray::Restore() {
    if (record_.hWnd)
        Shell_NotifyIconA(NIM_ADD, &record_);
}
