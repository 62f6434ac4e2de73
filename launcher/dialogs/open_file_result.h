#pragma once
// Turning what the open-file dialog wrote into its buffer into full paths.
// Portable.

#include <string>
#include <string_view>
#include <vector>

// The buffer holds either one full path followed by two NULs, or a folder, a
// NUL, each chosen name followed by a NUL, and one more NUL. The result has one
// element per chosen file (the folder, a backslash and the name), or the single
// text before the first NUL when only one thing came back.
std::vector<std::wstring> SplitOpenFileResult(std::wstring_view buffer);
