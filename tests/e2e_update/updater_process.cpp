#include "updater_process.h"

#include <stdexcept>

namespace e2e {

UpdaterProcess::UpdaterProcess(const InstallFolder& folder, const std::wstring& arguments) {
    std::wstring program = folder.PathOf(L"update\\update.exe");
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {sizeof startup};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.PathOf(L"update").c_str(), &startup, &processInfo_))
        throw std::runtime_error("update.exe could not be started");
}

UpdaterProcess::~UpdaterProcess() {
    if (IsRunning()) {
        TerminateProcess(processInfo_.hProcess, 1);
        WaitForSingleObject(processInfo_.hProcess, 5000);
    }
    CloseHandle(processInfo_.hProcess);
    CloseHandle(processInfo_.hThread);
}

bool UpdaterProcess::IsRunning() const {
    return WaitForSingleObject(processInfo_.hProcess, 0) == WAIT_TIMEOUT;
}

bool UpdaterProcess::WaitForExit(Duration timeout) const {
    return WaitUntil([&] { return !IsRunning(); }, timeout);
}

bool UpdaterProcess::HasVisibleWindow() const {
    for (HWND window : TopLevelWindows(ProcessId())) {
        if (IsWindowVisible(window))
            return true;
    }
    return false;
}

HWND UpdaterProcess::MainWindow(Duration timeout) const {
    HWND window = nullptr;
    WaitUntil(
        [&] {
            auto windows = TopLevelWindows(ProcessId(), L"KobachiUpdateMain");
            window = windows.empty() ? nullptr : windows.front();
            return window != nullptr;
        },
        timeout);
    return window;
}

std::optional<MessageBoxInfo> UpdaterProcess::WaitForMessageBox(Duration timeout) const {
    // A box can be found while it is still being filled in: wait for its
    // title, text and buttons too.
    MessageBoxInfo info;
    bool complete = WaitUntil(
        [&] {
            return FindMessageBox(ProcessId(), info) && !info.title.empty() && !info.text.empty() &&
                   !info.buttons.empty();
        },
        timeout);
    if (complete)
        return info;
    return std::nullopt;
}

void AnswerAndWaitUntilGone(const MessageBoxInfo& box, int buttonId) {
    AnswerMessageBox(box, buttonId);
    WaitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); });
}

} // namespace e2e
