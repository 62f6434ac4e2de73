#pragma once
// A program that a test starts as a process of its own. A process the test
// left running ends with the object, the hard way.

#include "desktop.h"

#include <windows.h>

#include <string>

namespace e2e {

class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts `program` with `arguments` (may be empty) in `folder`. The
    // handles of a process started before are let go (it is not ended).
    // Throws when the program cannot be started. A process started
    // `suspended` runs once Resume is called.
    void Start(const std::wstring& program, const std::wstring& arguments,
               const std::wstring& folder, bool suspended = false);
    void Resume() const { ResumeThread(info_.hThread); }
    // Ends the process as the task manager would: nothing is saved.
    void Kill();

    HANDLE Handle() const { return info_.hProcess; }
    DWORD Id() const { return info_.dwProcessId; }
    DWORD MainThreadId() const { return info_.dwThreadId; }
    bool IsRunning() const;
    bool WaitForExit(Duration timeout = DefaultTimeout) const;
    // The exit code of a process that has ended; STILL_ACTIVE while it runs.
    DWORD ExitCode() const;

private:
    void CloseHandles();

    PROCESS_INFORMATION info_ = {};
};

} // namespace e2e
