/*
 * Converts names and values to ANSI bytes, hands them to the profile routines and turns their
 * answers back into wide strings. A single value is read into one fixed buffer. The two name lists
 * share ReadNameList, which cuts the buffer at the end of the list, converts it, trims it and
 * splits it into names.
 */
#include "ini_file_manager.h"

#include "ansi_text.h"

#include <windows.h>

#include <string_view>

namespace {

// The profile routines take a null pointer, not an empty string, for "no key"
// or "no value"; an empty std::string must still be passed as "".
const char* Arg(const std::string& bytes) {
    return bytes.c_str();
}

// A name list is NUL-separated and ends with two NULs; text after the first
// pair is stale buffer contents.
std::string_view NameListBytes(const char* buffer, size_t capacity) {
    // For the names A and B the buffer holds A, NUL, B, NUL, NUL: the pair is met at index 3, so
    // the first three bytes are returned. An empty list starts with the pair and gives an empty
    // view.
    for (size_t i = 0; i + 1 < capacity; ++i) {
        if (buffer[i] == '\0' && buffer[i + 1] == '\0')
            return std::string_view(buffer, i);
    }
    return std::string_view(buffer, capacity);
}

std::wstring TrimSpaces(const std::wstring& text) {
    size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return {};
    size_t last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

std::vector<std::wstring> SplitAtNul(const std::wstring& text) {
    std::vector<std::wstring> names;
    // An empty list must give no names; the loop below would add one empty name.
    if (text.empty())
        return names;
    size_t start = 0;
    for (;;) {
        size_t nul = text.find(L'\0', start);
        names.push_back(text.substr(start, nul == std::wstring::npos ? nul : nul - start));
        if (nul == std::wstring::npos)
            break;
        start = nul + 1;
    }
    return names;
}

} // namespace

int clsIniFileManager::SaveSetting(const std::wstring& Section, const std::wstring& Entry,
                                   const std::wstring& WriteData) const {
    // The ToAnsi temporaries live until the end of the full expression, so the pointers Arg takes
    // from them stay valid through the call.
    return WritePrivateProfileStringA(Arg(ToAnsi(Section)), Arg(ToAnsi(Entry)),
                                      Arg(ToAnsi(WriteData)), Arg(ToAnsi(strIniFileName)));
}

std::wstring clsIniFileManager::GetSetting(const std::wstring& Section, const std::wstring& Entry,
                                           const std::wstring& perValue) const {
    char buffer[BufferSize] = {};
    GetPrivateProfileStringA(Arg(ToAnsi(Section)), Arg(ToAnsi(Entry)), Arg(ToAnsi(perValue)),
                             buffer, static_cast<DWORD>(BufferSize), Arg(ToAnsi(strIniFileName)));
    return FromAnsiBuffer(buffer, BufferSize);
}

int clsIniFileManager::DelEntry(const std::wstring& Section, const std::wstring& Entry) const {
    // A null value, unlike an empty one, makes the routine delete the key.
    return WritePrivateProfileStringA(Arg(ToAnsi(Section)), Arg(ToAnsi(Entry)), nullptr,
                                      Arg(ToAnsi(strIniFileName)));
}

int clsIniFileManager::DelSection(const std::wstring& Section) const {
    // A null key deletes the section with all its keys.
    return WritePrivateProfileStringA(Arg(ToAnsi(Section)), nullptr, nullptr,
                                      Arg(ToAnsi(strIniFileName)));
}

std::vector<std::wstring> clsIniFileManager::GetSections() const {
    return ReadNameList(nullptr);
}

std::vector<std::wstring> clsIniFileManager::GetEntries(const std::wstring& Section) const {
    std::string section = ToAnsi(Section);
    return ReadNameList(section.c_str());
}

std::vector<std::wstring> clsIniFileManager::ReadNameList(const char* section) const {
    char buffer[BufferSize] = {};
    // A null section asks for the section names, a null key for the keys of the given section.
    GetPrivateProfileStringA(section, nullptr, nullptr, buffer, static_cast<DWORD>(BufferSize),
                             Arg(ToAnsi(strIniFileName)));
    std::string_view bytes = NameListBytes(buffer, BufferSize);
    return SplitAtNul(TrimSpaces(FromAnsi(bytes)));
}
