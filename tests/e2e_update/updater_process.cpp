/*
 * Starts the update.exe of an install folder and watches it from outside, by polling the windows
 * that belong to its process id. The lookups that wait give back null or an empty optional when
 * time runs out, so the caller decides whether that is a failure.
 */
#include "updater_process.h"

#include <stdexcept>

namespace e2e {

UpdaterProcess::UpdaterProcess(const InstallFolder& folder, const std::wstring& arguments,
                               bool suspended) {
    process_.Start(folder.PathOf(L"update\\update.exe"), arguments, folder.PathOf(L"update"),
                   suspended);
}

bool UpdaterProcess::HasVisibleWindow() const {
    // Looks at this moment only; a caller that cares about a whole run has to ask repeatedly and
    // remember the answer.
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
            // Set anew at each poll, so a timeout leaves it null.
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
    // A box that is hidden but not yet destroyed counts as gone too.
    WaitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); });
}

} // namespace e2e
