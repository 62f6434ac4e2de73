#pragma once
// The real Kobachi.exe started in an install folder, driven the way a user
// (or the shell) would drive it.

#include "desktop.h"
#include "install_folder.h"
#include "child_process.h"

#include <windows.h>

#include <optional>
#include <string>

namespace e2e {

class Launcher {
public:
    explicit Launcher(InstallFolder& folder) : folder_(folder) {}
    // The process ends with the object if a test left it running.
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Starts the program. Greetings and other start-up boxes are left to the test.
    // Without waiting for its first idle moment, the call returns at once.
    void Start(bool waitUntilIdle = true);
    // Starts and confirms the greeting if one comes; waits for the main window.
    void StartAndDismissGreeting();

    // Ends the process the hard way, as the task manager would: nothing is saved.
    void Kill();

    DWORD ProcessId() const { return process_.Id(); }
    bool IsRunning() const { return process_.IsRunning(); }
    bool WaitForExit(Duration timeout = DefaultTimeout) const {
        return process_.WaitForExit(timeout);
    }
    // The exit code of a process that has ended; STILL_ACTIVE while it runs.
    DWORD ExitCode() const { return process_.ExitCode(); }

    // The main window, once the program has created it.
    HWND MainWindow(Duration timeout = DefaultTimeout);
    bool IsShown();
    bool IsTopmost();
    RECT WindowBounds();

    std::optional<MessageBoxInfo> WaitForMessageBox(Duration timeout = DefaultTimeout) const;
    bool HasMessageBox() const;

    // What the shell sends when the user works the tray icon (a posted
    // message; returns at once).
    void TrayMouse(UINT mouseMessage);
    // Asks the shell whether our icon is in the notification area.
    bool TrayIconExists();

    // Opens the tray menu by a right press on the icon; returns the menu window.
    HWND OpenTrayMenu(Duration timeout = DefaultTimeout);
    // The quit command of the tray menu; waits for the program to end.
    bool QuitThroughTrayMenu();
    // Returns once the program has handled the messages and hot keys it was
    // sent before: the shell's message that opens the tray menu is queued
    // behind them, so when the menu is up they are done with. Closes the menu
    // again; false when it did not come up.
    bool Settle();
    // What Windows sends at log-off or shut-down.
    void EndSession();

private:
    InstallFolder& folder_;
    Process process_;
    HWND mainWindow_ = nullptr;
};

} // namespace e2e
