#pragma once
// One launcher per install folder. The launcher holds a named mutex whose name
// comes from its folder's full path, normalised (long names, upper case, no
// trailing backslash), so that every way of naming one folder gives one name
// and copies in other folders do not meet. The updater waits on the same
// mutex before it starts the launcher again.

#include "scoped_handle.h"

#include <windows.h>

#include <string>

// The folder's key: 16 hexadecimal digits of a hash of its normalised path.
std::wstring InstanceKey(const std::wstring& folder);

class clsInstanceLock {
public:
    // The lock of the launcher whose folder has this key; not held yet.
    explicit clsInstanceLock(const std::wstring& folderKey);
    ~clsInstanceLock();
    clsInstanceLock(const clsInstanceLock&) = delete;
    clsInstanceLock& operator=(const clsInstanceLock&) = delete;

    // Takes the lock, waiting at most `milliseconds` for a launcher of the
    // folder that holds it to end (or to have died: its lock is taken over).
    // False when it is still held elsewhere.
    bool TryTake(DWORD milliseconds);
    bool IsHeld() const { return held_; }

private:
    ScopedKernelHandle mutex_;
    bool held_ = false;
};

// Waits until no launcher of `folder` holds its lock, at most `milliseconds`,
// letting the calling thread's messages run meanwhile. True when none holds
// it (any more).
bool WaitForLauncherToEnd(const std::wstring& folder, DWORD milliseconds);
