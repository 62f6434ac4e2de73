/*
 * Writes a button's record as lines and reads it back by line position, so the order in
 * ButtonClipboardText and the indexes in ParseButtonClipboardText must change together. The parser
 * checks neither the keys nor the format line; that test is left to IsButtonClipboardText.
 */
#include "button_clipboard.h"

#include "number_text.h"

#include <vector>

namespace {

const wchar_t* const FormatLine = L"Format=KobachiShellData";

// Text that ends in CR LF yields a last, empty element, so eleven ended lines give twelve; empty
// text gives one.
std::vector<std::wstring> SplitLines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L"\r\n", start);
        lines.push_back(text.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos)
            return lines;
        start = end + 2;
    }
}

// A field is its line without as many characters as the key prefix has; the
// prefix itself is not compared.
std::wstring FieldOf(const std::vector<std::wstring>& lines, size_t line, size_t prefixLength) {
    if (line >= lines.size() || lines[line].size() < prefixLength)
        return {};
    return lines[line].substr(prefixLength);
}

bool ReadTruth(const std::wstring& text, bool fallback) {
    if (text == L"True")
        return true;
    if (text == L"False")
        return false;
    // Any readable number but 0 counts as true.
    auto number = ParseWholeNumber(text);
    return number ? *number != 0 : fallback;
}

} // namespace

std::wstring ButtonClipboardText(const ShellData& r, const std::wstring& versionText) {
    std::wstring text;
    auto line = [&text](const std::wstring& content) { text += content + L"\r\n"; };
    line(FormatLine);
    line(L"Version=" + versionText);
    line(L"Name=" + r.Name);
    line(L"FileName=" + r.FileName);
    line(L"FolderPath=" + r.FolderPath);
    line(L"Icon=" + r.Icon);
    line(L"ToolTip=" + r.ToolTip);
    line(L"Verb=" + r.Verb);
    line(std::wstring(L"Existence=") + (r.Existence ? L"True" : L"False"));
    line(L"WindowSize=" + std::to_wstring(r.WindowSize));
    line(L"Parameter=" + r.Parameter);
    return text;
}

bool IsButtonClipboardText(const std::wstring& text) {
    // Without a CR LF find returns npos, and substr then compares the whole text.
    return text.substr(0, text.find(L"\r\n")) == FormatLine;
}

ShellData ParseButtonClipboardText(const std::wstring& text) {
    std::vector<std::wstring> lines = SplitLines(text);
    ShellData r = EmptyShellData;
    // Each pair is a line index and the length of its key with the equals sign: "Name=" has 5, so
    // "Name=Editor" gives "Editor".
    r.Name = FieldOf(lines, 2, 5);
    r.FileName = FieldOf(lines, 3, 9);
    r.FolderPath = FieldOf(lines, 4, 11);
    r.Icon = FieldOf(lines, 5, 5);
    r.ToolTip = FieldOf(lines, 6, 8);
    // With seven lines or fewer Verb keeps the default of EmptyShellData, where FieldOf would have
    // made it empty.
    if (lines.size() > 7)
        r.Verb = FieldOf(lines, 7, 5);
    r.Existence = ReadTruth(FieldOf(lines, 8, 10), EmptyShellData.Existence);
    r.WindowSize = ParseWholeNumber(FieldOf(lines, 9, 11), EmptyShellData.WindowSize);
    r.Parameter = FieldOf(lines, 10, 10);
    return r;
}
