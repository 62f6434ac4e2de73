/*
 * Pure functions over the text of the search line: each edit takes the current line and returns a
 * new one, so the caller holds the only state.
 */
#include "search_line.h"

bool TypesIntoSearch(wchar_t typed) {
    return typed >= 0x20 && typed != 0x7F && !(typed >= 0x80 && typed <= 0x9F);
}

bool OpensSearch(wchar_t typed) {
    return TypesIntoSearch(typed) && typed != L' ' && typed != 0x3000;
}

std::wstring AddToSearch(const std::wstring& line, std::wstring_view typed) {
    std::wstring result = line;
    for (wchar_t c : typed)
        if (TypesIntoSearch(c) && result.size() < LongestSearchText)
            result.push_back(c);
    return result;
}

std::wstring WithoutLastCharacter(const std::wstring& line) {
    if (line.empty())
        return line;
    // For a line ending in D83D DE00, `cut` moves from the low half to the high one and both go; a
    // lone surrogate goes by itself.
    size_t cut = line.size() - 1;
    bool lowSurrogate = line[cut] >= 0xDC00 && line[cut] <= 0xDFFF;
    if (lowSurrogate && cut > 0 && line[cut - 1] >= 0xD800 && line[cut - 1] <= 0xDBFF)
        --cut;
    return line.substr(0, cut);
}

std::wstring SearchStatusText(const std::wstring& line, size_t matches) {
    if (line.empty())
        return L"";
    if (matches == 0)
        return L"該当なし";
    return std::to_wstring(matches) + L"件";
}
