#include "launcher.h"

#include <shellapi.h>

#include <stdexcept>

namespace e2e {

void Launcher::Start(bool waitUntilIdle) {
    mainWindow_ = nullptr;
    process_.Start(folder_.PathOf(L"Kobachi.exe"), L"", folder_.Path());
    if (waitUntilIdle)
        WaitForInputIdle(process_.Handle(), 5000);
}

void Launcher::StartAndDismissGreeting() {
    Start();
    // Either a greeting comes first or the main window appears without one:
    // the greeting is shown before the window is made, which waits for it to
    // be answered, so once the window is there none will come.
    auto hasMainWindow = [&] { return !TopLevelWindows(ProcessId(), L"KobachiMain").empty(); };
    WaitUntil([&] { return HasMessageBox() || hasMainWindow(); });
    if (!hasMainWindow()) {
        if (auto box = WaitForMessageBox(1s)) {
            AnswerMessageBox(*box, IDOK);
            WaitUntil([&] { return !HasMessageBox(); });
        }
    }
    MainWindow();
}

void Launcher::Kill() {
    process_.Kill();
}

HWND Launcher::MainWindow(Duration timeout) {
    if (mainWindow_ && IsWindow(mainWindow_))
        return mainWindow_;
    WaitUntil(
        [&] {
            auto windows = TopLevelWindows(ProcessId(), L"KobachiMain");
            mainWindow_ = windows.empty() ? nullptr : windows.front();
            return mainWindow_ != nullptr;
        },
        timeout);
    if (!mainWindow_)
        throw std::runtime_error("the main window did not appear");
    return mainWindow_;
}

bool Launcher::IsShown() {
    return IsWindowVisible(MainWindow()) != FALSE;
}

bool Launcher::IsTopmost() {
    return e2e::IsTopmost(MainWindow());
}

RECT Launcher::WindowBounds() {
    RECT bounds = {};
    GetWindowRect(MainWindow(), &bounds);
    return bounds;
}

std::optional<MessageBoxInfo> Launcher::WaitForMessageBox(Duration timeout) const {
    MessageBoxInfo info;
    if (e2e::WaitForMessageBox(ProcessId(), info, timeout))
        return info;
    return std::nullopt;
}

bool Launcher::HasMessageBox() const {
    MessageBoxInfo info;
    return FindMessageBox(ProcessId(), info);
}

void Launcher::TrayMouse(UINT mouseMessage) {
    // The shell's callback: the icon id in wParam, the mouse message in lParam,
    // sent as the message the program registered (WM_MOUSEMOVE).
    PostMessageW(MainWindow(), WM_MOUSEMOVE, 1, static_cast<LPARAM>(mouseMessage));
}

bool Launcher::TrayIconExists() {
    NOTIFYICONDATAW probe = {};
    probe.cbSize = sizeof probe;
    probe.hWnd = MainWindow();
    probe.uID = 1;
    probe.uFlags = 0; // modifies nothing; fails when there is no such icon
    return Shell_NotifyIconW(NIM_MODIFY, &probe) != FALSE;
}

HWND Launcher::OpenTrayMenu(Duration timeout) {
    TrayMouse(WM_RBUTTONDOWN);
    HWND menu = nullptr;
    WaitUntil([&] { return (menu = OpenPopupMenuWindow()) != nullptr; }, timeout);
    return menu;
}

bool Launcher::QuitThroughTrayMenu() {
    // A busy desktop may swallow the first attempt (a drag still ending, a
    // menu of the test's own still closing): cancel whatever is open and try
    // again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (OpenTrayMenu(5s)) {
            TypeKey('X');
            if (WaitForExit())
                return true;
        }
        TypeKey(VK_ESCAPE);
    }
    return false;
}

bool Launcher::Settle() {
    if (!OpenTrayMenu())
        return false;
    TypeKey(VK_ESCAPE);
    return WaitUntil([] { return OpenPopupMenuWindow() == nullptr; });
}

void Launcher::EndSession() {
    HWND window = MainWindow();
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &result);
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &result);
}

} // namespace e2e
