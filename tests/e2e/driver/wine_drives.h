#pragma once
// Drive letters under Wine, whose drives are links in the prefix that its
// mount manager makes and removes (as winecfg does).

#include <windows.h>

namespace e2e {

// Defines `letter` as a drive of `type` reaching the host's `unixPath`; a null
// path removes the letter.
bool DefineWineDrive(wchar_t letter, ULONG type, const char* unixPath);

// The mount manager notes a drive's type in the prefix's registry and leaves
// the note when the drive is removed: a test removes a note the prefix did
// not have before.
bool HasWineDriveNote(wchar_t letter);
void RemoveWineDriveNote(wchar_t letter);

} // namespace e2e
