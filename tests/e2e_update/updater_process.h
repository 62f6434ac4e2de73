#pragma once
// The real update.exe started from an install folder's update folder with a
// command line, the way the launcher starts it.

#include "desktop.h"
#include "install_folder.h"
#include "child_process.h"

#include <optional>
#include <string>

namespace e2e {

class UpdaterProcess {
public:
    // Starts update\update.exe with the given argument text, in the update folder.
    // Started `suspended`, it runs once Resume is called.
    UpdaterProcess(const InstallFolder& folder, const std::wstring& arguments,
                   bool suspended = false);
    void Resume() const { process_.Resume(); }
    DWORD MainThreadId() const { return process_.MainThreadId(); }
    // The process ends with the object if a test left it running.

    DWORD ProcessId() const { return process_.Id(); }
    bool IsRunning() const { return process_.IsRunning(); }
    bool WaitForExit(Duration timeout = DefaultTimeout) const {
        return process_.WaitForExit(timeout);
    }
    // Whether the process showed a visible top-level window at any poll so far.
    bool HasVisibleWindow() const;
    HWND MainWindow(Duration timeout = DefaultTimeout) const;

    std::optional<MessageBoxInfo> WaitForMessageBox(Duration timeout = DefaultTimeout) const;

private:
    Process process_;
};

// Answers a message box and waits until it has gone, so that the next wait
// does not find it again.
void AnswerAndWaitUntilGone(const MessageBoxInfo& box, int buttonId);

} // namespace e2e
