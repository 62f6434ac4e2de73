/*
 * Turns a folder's change notices into a wait for one name and action. A read is requested from
 * construction on; WaitFor unpacks what it brought and asks again. The buffer, event and
 * OVERLAPPED belong to that one read, so Ask may run only after the last one has completed.
 */
#include "folder_watch.h"

namespace e2e {

using Clock = std::chrono::steady_clock;

FolderWatch::FolderWatch(const std::wstring& folder)
    : folder_(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                          nullptr)),
      event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    Ask();
}

FolderWatch::~FolderWatch() {
    CancelIo(folder_);
    CloseHandle(event_);
    CloseHandle(folder_);
}

bool FolderWatch::WaitFor(const std::wstring& name, DWORD action, Clock::duration timeout) {
    auto giveUp = Clock::now() + timeout;
    for (;;) {
        for (const auto& [seen, what] : notices_)
            if (what == action && seen == name)
                return true;
        // This batch held no match and is dropped. A batch with a match stays, so the next call
        // looks through it again and can find the same notice.
        notices_.clear();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
        if (left.count() <= 0 ||
            WaitForSingleObject(event_, static_cast<DWORD>(left.count())) != WAIT_OBJECT_0)
            return false;
        DWORD bytes = 0;
        GetOverlappedResult(folder_, &overlapped_, &bytes, FALSE);
        for (size_t at = 0; bytes > 0;) {
            const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
            // The name has no null at its end and its length is in bytes: 10 bytes are 5
            // characters.
            notices_.emplace_back(
                std::wstring(notice->FileName, notice->FileNameLength / sizeof(wchar_t)),
                notice->Action);
            if (!notice->NextEntryOffset)
                break;
            at += notice->NextEntryOffset;
        }
        Ask();
    }
}

void FolderWatch::Ask() {
    ResetEvent(event_);
    overlapped_ = {};
    overlapped_.hEvent = event_;
    ReadDirectoryChangesW(folder_, buffer_, sizeof buffer_, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME,
                          nullptr, &overlapped_, nullptr);
}

} // namespace e2e
