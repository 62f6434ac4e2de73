/*
 * Runs one child process at a time, with info_ as the shared state: zeroed handles mean there is
 * no process, and the other methods test for that.
 */
#include "child_process.h"

#include <stdexcept>

namespace e2e {

Process::~Process() {
    // Kill needs the process handle, so it comes before CloseHandles.
    Kill();
    CloseHandles();
}

void Process::Start(const std::wstring& program, const std::wstring& arguments,
                    const std::wstring& folder, bool suspended) {
    CloseHandles();
    // The quotes keep a path with spaces as one argument. CreateProcessW may write to the command
    // line, hence the mutable string.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    STARTUPINFOW startup = {sizeof startup};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        suspended ? CREATE_SUSPENDED : 0, nullptr, folder.c_str(), &startup,
                        &info_)) {
        info_ = {};
        std::string name(program.begin(), program.end());
        throw std::runtime_error(name + " could not be started");
    }
}

void Process::Kill() {
    if (IsRunning()) {
        TerminateProcess(info_.hProcess, 1);
        // TerminateProcess returns before the process is gone, so this waits up to 5 seconds.
        WaitForSingleObject(info_.hProcess, 5000);
    }
}

bool Process::IsRunning() const {
    // A zero timeout only polls: the handle is signalled once the process ends.
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Process::WaitForExit(Duration timeout) const {
    return WaitUntil([&] { return !IsRunning(); }, timeout);
}

DWORD Process::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (info_.hProcess)
        GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

void Process::CloseHandles() {
    if (info_.hProcess)
        CloseHandle(info_.hProcess);
    if (info_.hThread)
        CloseHandle(info_.hThread);
    info_ = {};
}

} // namespace e2e
