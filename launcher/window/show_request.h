#pragma once
// A second start of the launcher from the same install folder asks the running
// one to show its window, by a message registered under the folder's instance
// key (InstanceKey) and sent to the windows of the launcher's class: only the
// launcher of that folder knows the message. Its answer tells the second
// start to end, or to wait for the running one to end.

#include <windows.h>

#include <string>

namespace ShowRequest {

enum Answer : LRESULT {
    NoAnswer = 0,
    Shown = 0x4B53,  // its window (or the dialog over it) came forward
    Ending = 0x4B45, // it is quitting
};

// The message for the launcher of the folder with this key.
UINT Message(const std::wstring& folderKey);
// Asks the running launcher of the folder with this key; NoAnswer when no
// window of it answers (none runs, or it has no window yet or any more).
Answer Ask(const std::wstring& folderKey);

} // namespace ShowRequest
