#include "script_line.h"

#include "ascii_text.h"

#include <array>
#include <vector>

namespace {

ScriptKeyword KeywordOf(std::wstring_view word) {
    std::wstring upper = UpperAscii(word);
    if (upper == L"UPDATE")
        return ScriptKeyword::Update;
    if (upper == L"EXECUTE")
        return ScriptKeyword::Execute;
    if (upper == L"REMOVE")
        return ScriptKeyword::Remove;
    if (upper == L"PROGRAM")
        return ScriptKeyword::Program;
    if (upper == L"PARAMETERS")
        return ScriptKeyword::Parameters;
    return ScriptKeyword::Other;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

std::vector<std::wstring_view> Components(std::wstring_view path) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() > 1 && parts.back().empty())
        parts.pop_back(); // "Help\" names the folder Help
    return parts;
}

// Windows drops trailing dots and spaces of a name, so "..", ". ." and "... "
// all step out of the folder or stay on it.
bool IsDotsAndSpacesOnly(std::wstring_view name) {
    return name.find_first_not_of(L". ") == std::wstring_view::npos;
}

// CON, NUL, COM1 and the like name devices in every folder, also with an
// extension and trailing spaces (CON.txt, "nul ").
bool IsDeviceName(std::wstring_view name) {
    size_t dot = name.find(L'.');
    std::wstring base = UpperAscii(name.substr(0, dot));
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    static constexpr std::array<std::wstring_view, 6> Plain = {L"CON", L"PRN",    L"AUX",
                                                               L"NUL", L"CONIN$", L"CONOUT$"};
    for (std::wstring_view device : Plain) {
        if (base == device)
            return true;
    }
    if (base.size() != 4 || !(base.starts_with(L"COM") || base.starts_with(L"LPT")))
        return false;
    // COM0 to COM9, LPT0 to LPT9, and the superscript digits Windows also takes.
    wchar_t digit = base[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
           digit == L'\u00B3';
}

bool HasForbiddenCharacter(std::wstring_view path) {
    for (wchar_t c : path) {
        if (c < 0x20 || c == L':' || c == L'*' || c == L'?' || c == L'"' || c == L'<' ||
            c == L'>' || c == L'|')
            return true;
    }
    return false;
}

} // namespace

std::optional<ScriptLine> SplitScriptLine(std::wstring_view line) {
    size_t space = line.find(L' ');
    if (line.empty() || space == std::wstring_view::npos)
        return std::nullopt;
    return ScriptLine{KeywordOf(line.substr(0, space)), std::wstring(line.substr(space + 1))};
}

bool IsContainedRelativePath(std::wstring_view argument) {
    if (argument.empty() || IsSeparator(argument.front()) || HasForbiddenCharacter(argument))
        return false;
    for (std::wstring_view name : Components(argument)) {
        if (name.empty() || IsDotsAndSpacesOnly(name) || IsDeviceName(name))
            return false;
    }
    return true;
}
