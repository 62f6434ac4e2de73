#pragma once
// A typed or dropped path shorter than four characters names a drive. Portable.

#include <string>

// True for a path that is taken as a drive: shorter than four characters,
// unless it is one of the forms read relative to the launcher (".", "..",
// ".\", "\", "\x") or starts with an environment name ("%A%").
bool IsDrivePath(const std::wstring& path);

// The drive root of such a path: C and C: become C:\, C:\ stays. Longer paths
// come back unchanged.
std::wstring CompleteDriveRoot(const std::wstring& path);
