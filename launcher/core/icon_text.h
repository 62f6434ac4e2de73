#pragma once
// The icon text of a button: a path, a comma and an icon index ("C:\Tools\edit.exe,0").
// Portable.

#include <optional>
#include <string>
#include <string_view>

struct IconSource {
    std::wstring Path;
    int Index = 0;
};

// Splits at the last comma that is followed by a whole number (blanks around
// it allowed), so that a path holding commas keeps them. Nothing when there is
// no such comma or the path before it is empty.
std::optional<IconSource> SplitIconText(std::wstring_view iconText);

// The icon text for icon `index` of `path`.
std::wstring MakeIconText(const std::wstring& path, int index);
