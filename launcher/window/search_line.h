#pragma once
// The rules of the search line in the page-name box: which typed characters
// open it and go into it, how the line is edited, what the strip says of its
// results. Portable.

#include <cstddef>
#include <string>
#include <string_view>

// The line holds at most this many characters; what is typed beyond is dropped.
constexpr size_t LongestSearchText = 256;

// Whether a typed character goes into the line: anything but control
// characters (C0, DEL, C1), which come from keys with a meaning of their own.
bool TypesIntoSearch(wchar_t typed);
// Whether typing it, while page shortcuts are off and no search is open,
// opens the search: a character that goes into the line and is no blank.
bool OpensSearch(wchar_t typed);

// The line with `typed` added: its characters that go into a line, up to the
// longest line.
std::wstring AddToSearch(const std::wstring& line, std::wstring_view typed);
// The line without its last character (a surrogate pair is one character).
std::wstring WithoutLastCharacter(const std::wstring& line);

// What the page-name box says of the results: nothing while the line is
// empty, "該当なし" when nothing matches, otherwise the number of matches.
std::wstring SearchStatusText(const std::wstring& line, size_t matches);
