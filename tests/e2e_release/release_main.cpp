// The release tests run on the desktop that tools/run uses, Kobachi, whose
// Wine taskbar shows the notification area: the tray icon there is clicked
// with the mouse. Started anywhere else, the program starts itself again on
// that desktop (Wine opens it, with its taskbar, for the new process) and
// hands back the result; the other test programs keep the Default desktop.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const wchar_t* ShellDesktop = L"Kobachi";

std::wstring CurrentDesktopName() {
    wchar_t name[256] = {};
    GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name, sizeof name,
                              nullptr);
    return name;
}

int RunAgainOnTheShellDesktop() {
    wchar_t program[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, program, static_cast<DWORD>(std::size(program)));
    std::wstring commandLine = GetCommandLineW();
    STARTUPINFOW startup = {sizeof startup};
    startup.lpDesktop = const_cast<wchar_t*>(ShellDesktop);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        fwprintf(stderr, L"could not start the tests on the desktop %ls\n", ShellDesktop);
        return 1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// Asking for the desktop window has Wine start the desktop's own process,
// which then puts up the taskbar.
void WaitForTheTaskbar() {
    GetDesktopWindow();
    for (int tries = 0; tries < 100 && !FindWindowW(L"Shell_TrayWnd", nullptr); ++tries)
        Sleep(100);
}

} // namespace

int main(int argc, char** argv) {
    if (_wcsicmp(CurrentDesktopName().c_str(), ShellDesktop) != 0)
        return RunAgainOnTheShellDesktop();
    WaitForTheTaskbar();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
