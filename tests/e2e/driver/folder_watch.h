#pragma once
// The files made and renamed in a folder, as the folder's change notices name
// them: for moments of a program under test that last only milliseconds (a
// save's temporary file, a restore's staged copies). Polling the folder
// instead would hold up the wineserver, and with it the program.

#include <windows.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class FolderWatch {
public:
    explicit FolderWatch(const std::wstring& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits for `action` (FILE_ACTION_ADDED, FILE_ACTION_RENAMED_OLD_NAME, …)
    // on the file `name`, seen since the last wait.
    bool WaitFor(const std::wstring& name, DWORD action,
                 std::chrono::steady_clock::duration timeout);

private:
    void Ask();

    HANDLE folder_;
    HANDLE event_;
    OVERLAPPED overlapped_ = {};
    alignas(DWORD) BYTE buffer_[16384];
    std::vector<std::pair<std::wstring, DWORD>> notices_;
};

} // namespace e2e
