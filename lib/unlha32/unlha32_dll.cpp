// Exports of UnLHA32.DLL. Everything is done by the portable core; this file
// only crosses the C boundary, guards re-entry and owns the archive handles.
#include <windows.h>

#include <memory>
#include <mutex>
#include <set>

#include "command_line.h"
#include "error_codes.h"
#include "progress_window.h"
#include "unlha_core.h"

using HARC = HANDLE;

namespace {

constexpr WORD kVersion = 100; // 1.00

// Guards gRunning and gOpenArchives. It is held for single accesses and not while a command runs,
// so UnlhaGetRunning can answer meanwhile.
std::mutex gLock;
bool gRunning = false;
BOOL gCursorMode = FALSE;
// Each open handle is the address of an ArchiveSearch owned by this set until UnlhaCloseArchive
// deletes it.
std::set<unlha::ArchiveSearch*> gOpenArchives;

// Looks the handle up by address without dereferencing it, so an unknown, null or already closed
// handle gives nullptr.
unlha::ArchiveSearch* FromHandle(HARC handle) {
    auto* search = static_cast<unlha::ArchiveSearch*>(handle);
    std::lock_guard<std::mutex> lock(gLock);
    return gOpenArchives.count(search) ? search : nullptr;
}

// Marks a command as running for the length of a scope.
class RunningGuard {
public:
    RunningGuard() {
        std::lock_guard<std::mutex> lock(gLock);
        // The old value decides who acquired; setting the flag again when it is already true
        // changes nothing.
        acquired_ = !gRunning;
        gRunning = true;
    }
    ~RunningGuard() {
        // A refused guard must not clear the flag, as it belongs to the command still running.
        if (acquired_) {
            std::lock_guard<std::mutex> lock(gLock);
            gRunning = false;
        }
    }
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;
    bool Acquired() const { return acquired_; }

private:
    bool acquired_ = false;
};

// Shows the wait cursor while a command runs, when the cursor mode asks for it.
class WaitCursor {
public:
    explicit WaitCursor(bool show)
        : previous_(show ? SetCursor(LoadCursor(nullptr, IDC_WAIT)) : nullptr), shown_(show) {}
    ~WaitCursor() {
        // previous_ cannot tell this, since SetCursor returns null when there was no cursor
        // before.
        if (shown_) {
            SetCursor(previous_);
        }
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
    bool shown_;
};

} // namespace

namespace {

// Parses the command line for its display options, then hands the raw text to RunCommandLine,
// whose result is returned.
int RunUnlha(HWND owner, LPCSTR commandLine, LPSTR output, DWORD outputSize) {
    // Declared first and so released last: the command counts as running until the window and
    // cursor are gone and the error box is closed. A call made from a message handler meanwhile
    // gets kErrorAlreadyRunning.
    RunningGuard running;
    if (!running.Acquired()) {
        return unlha::kErrorAlreadyRunning;
    }
    if (!commandLine) {
        return unlha::kErrorCommandName;
    }
    unlha::Command command;
    // A parse failure does not return here; it just rules out the progress window and the error
    // box.
    const int parsed = unlha::ParseCommandLine(commandLine, command);
    WaitCursor cursor(gCursorMode != FALSE);
    std::unique_ptr<unlha::ProgressWindow> progress;
    if (parsed == unlha::kOk && command.showProgress) {
        progress = std::make_unique<unlha::ProgressWindow>(owner, command.progressPlace);
    }
    const int result =
        unlha::RunCommandLine(commandLine, output, output ? outputSize : 0, progress.get());
    // Takes the progress window down before an error box can appear.
    progress.reset();
    if (result != unlha::kOk && parsed == unlha::kOk && command.errorBoxes) {
        // Large enough: 17 characters of text, at most 8 hex digits and the terminator make 26.
        char text[64];
        wsprintfA(text, "UnLHA32: error 0x%04X", result);
        MessageBoxA(owner, text, "UnLHA32", MB_OK | MB_ICONERROR);
    }
    return result;
}

} // namespace

extern "C" {

// No exception leaves the DLL: each export turns one into its failure result.
int WINAPI Unlha(HWND owner, LPCSTR commandLine, LPSTR output, DWORD outputSize) {
    try {
        return RunUnlha(owner, commandLine, output, outputSize);
    } catch (...) {
        // Stands for any exception, not just a failed allocation. Unwinding has already cleared
        // the running flag and restored the cursor.
        return unlha::kErrorNoMemory;
    }
}

BOOL WINAPI UnlhaCheckArchive(LPCSTR path, int mode) {
    try {
        return path && unlha::CheckArchive(path, mode) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

HARC WINAPI UnlhaOpenArchive(HWND, LPCSTR path, DWORD) {
    if (!path) {
        return nullptr;
    }
    try {
        auto search = std::make_unique<unlha::ArchiveSearch>();
        if (!search->Open(path)) {
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(gLock);
        // Inserted before release(), so that if the insertion throws, the unique_ptr still frees
        // the search.
        gOpenArchives.insert(search.get());
        return search.release();
    } catch (...) {
        return nullptr;
    }
}

int WINAPI UnlhaCloseArchive(HARC handle) {
    auto* search = FromHandle(handle);
    if (!search) {
        return unlha::kErrorHandle;
    }
    {
        std::lock_guard<std::mutex> lock(gLock);
        // Removed before it is deleted, so FromHandle no longer finds it and a second close gets
        // kErrorHandle.
        gOpenArchives.erase(search);
    }
    delete search;
    return 0;
}

int WINAPI UnlhaFindFirst(HARC handle, LPCSTR pattern, unlha::IndividualInfo* info) {
    auto* search = FromHandle(handle);
    unlha::IndividualInfo scratch;
    if (!search) {
        return -1;
    }
    try {
        // A null info is allowed: the result goes to scratch and the caller learns just whether
        // something was found. The -1 covers a bad handle, no match and an exception alike.
        return search->FindFirst(pattern ? pattern : "*.*", info ? *info : scratch) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int WINAPI UnlhaFindNext(HARC handle, unlha::IndividualInfo* info) {
    auto* search = FromHandle(handle);
    unlha::IndividualInfo scratch;
    if (!search) {
        return -1;
    }
    try {
        return search->FindNext(info ? *info : scratch) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

BOOL WINAPI UnlhaGetCursorMode() {
    return gCursorMode;
}

BOOL WINAPI UnlhaSetCursorMode(BOOL mode) {
    // Any nonzero mode is stored as TRUE. A running command has already read the old value, so the
    // change shows from the next one.
    gCursorMode = mode ? TRUE : FALSE;
    return TRUE;
}

WORD WINAPI UnlhaGetVersion() {
    return kVersion;
}

BOOL WINAPI UnlhaGetRunning() {
    std::lock_guard<std::mutex> lock(gLock);
    return gRunning ? TRUE : FALSE;
}

} // extern "C"
