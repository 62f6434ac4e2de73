#pragma once
// A typed or dropped path shorter than four characters names a drive. Portable.

#include <string>

// True for a path that is taken as a drive: shorter than four characters.
bool IsDrivePath(const std::wstring& path);

// The drive root of such a path: C and C: become C:\, C:\ stays. Longer paths
// come back unchanged.
std::wstring CompleteDriveRoot(const std::wstring& path);
