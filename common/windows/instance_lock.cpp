#include "instance_lock.h"

#include <cstdint>
#include <vector>

namespace {

std::wstring FullPath(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::vector<wchar_t> buffer(length);
    length = GetFullPathNameW(path.c_str(), length, buffer.data(), nullptr);
    return length == 0 || length >= buffer.size() ? path : std::wstring(buffer.data(), length);
}

// C:\PROGRA~1\Kobachi and C:\Program Files\Kobachi are one folder.
std::wstring LongPath(const std::wstring& path) {
    DWORD length = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (length == 0)
        return path;
    std::vector<wchar_t> buffer(length);
    length = GetLongPathNameW(path.c_str(), buffer.data(), length);
    return length == 0 || length >= buffer.size() ? path : std::wstring(buffer.data(), length);
}

std::wstring NormalisedFolder(const std::wstring& folder) {
    std::wstring path = LongPath(FullPath(folder));
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
        path.pop_back();
    if (!path.empty())
        CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

std::wstring MutexName(const std::wstring& folderKey) {
    return L"Local\\Kobachi.Instance." + folderKey;
}

// Waiting on a mutex takes it; one that its holder left by ending without
// releasing it (a crash, a kill) is taken over just the same.
bool Acquired(DWORD waitResult) {
    return waitResult == WAIT_OBJECT_0 || waitResult == WAIT_ABANDONED;
}

} // namespace

std::wstring InstanceKey(const std::wstring& folder) {
    // FNV-1a over the UTF-16 code units.
    uint64_t hash = 14695981039346656037ull;
    for (wchar_t unit : NormalisedFolder(folder)) {
        hash ^= static_cast<uint16_t>(unit);
        hash *= 1099511628211ull;
    }
    wchar_t digits[17] = {};
    for (int i = 15; i >= 0; --i, hash >>= 4)
        digits[i] = L"0123456789ABCDEF"[hash & 0xF];
    return digits;
}

clsInstanceLock::clsInstanceLock(const std::wstring& folderKey)
    : mutex_(CreateMutexW(nullptr, FALSE, MutexName(folderKey).c_str())) {}

clsInstanceLock::~clsInstanceLock() {
    if (held_)
        ReleaseMutex(mutex_.Get());
}

bool clsInstanceLock::TryTake(DWORD milliseconds) {
    // Without a mutex (the system refused one) nothing can be shared either:
    // the launcher runs as it always did.
    if (!mutex_) {
        held_ = true;
        return true;
    }
    if (!held_)
        held_ = Acquired(WaitForSingleObject(mutex_.Get(), milliseconds));
    return held_;
}

bool WaitForLauncherToEnd(const std::wstring& folder, DWORD milliseconds) {
    ScopedKernelHandle mutex(OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE,
                                        MutexName(InstanceKey(folder)).c_str()));
    if (!mutex)
        return true; // no launcher of that folder has one open
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        ULONGLONG now = GetTickCount64();
        DWORD left = now >= end ? 0 : static_cast<DWORD>(end - now);
        HANDLE handle = mutex.Get();
        DWORD result = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_ALLINPUT);
        if (Acquired(result)) {
            ReleaseMutex(handle);
            return true;
        }
        if (result != WAIT_OBJECT_0 + 1)
            return false; // the time is up
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return false;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}
