#include "shell_data.h"

#include "number_text.h"

#include <cwctype>
#include <utility>

namespace {

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return true;
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.remove_suffix(1);
    return text;
}

// True and False in any case, or a number (non-zero is true). Any other text
// reads as the default, an empty slot.
bool ParseExistence(const std::wstring& text) {
    std::wstring_view word = Trimmed(text);
    if (EqualsIgnoringCase(word, L"True"))
        return true;
    if (EqualsIgnoringCase(word, L"False"))
        return false;
    auto number = ParseSingle(word);
    return number ? *number != 0.0f : EmptyShellData.Existence;
}

// The show commands the platform defines are 0 to 11; anything else, or text
// that is no number, reads as the default (normal).
int ParseWindowSize(const std::wstring& text) {
    constexpr int LastShowCommand = 11;
    int value = ParseWholeNumber(text, EmptyShellData.WindowSize);
    return value >= 0 && value <= LastShowCommand ? value : EmptyShellData.WindowSize;
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

bool IsEnclosedInQuotes(const std::wstring& text) {
    return text.size() >= 2 && (text.front() == L'"' || text.front() == L'\'') &&
           text.back() == text.front();
}

} // namespace

std::wstring ShellDataSection(int pageId, int slot) {
    return TwoDigit(pageId) + L"_" + TwoDigit(slot);
}

std::wstring StoredIniText(const std::wstring& value) {
    bool altered = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    if (altered || IsEnclosedInQuotes(value))
        return L'"' + value + L'"';
    return value;
}

ShellData ReadShellData(const clsIniFileManager& ini, const std::wstring& section) {
    clsIniFileManager::Batch reading(ini);
    ShellData record;
    auto read = [&](const wchar_t* key, const std::wstring& fallback) {
        return ini.GetSetting(section, key, fallback);
    };
    record.Name = read(L"Name", EmptyShellData.Name);
    record.FolderPath = read(L"FolderPath", EmptyShellData.FolderPath);
    record.FileName = read(L"FileName", EmptyShellData.FileName);
    record.ToolTip = read(L"ToolTip", EmptyShellData.ToolTip);
    record.Verb = read(L"Verb", EmptyShellData.Verb);
    record.Existence = ParseExistence(read(L"Existence", L"False"));
    record.WindowSize = ParseWindowSize(read(L"WindowSize", L"1"));
    record.Parameter = read(L"Parameter", EmptyShellData.Parameter);
    record.Icon = read(L"Icon", EmptyShellData.Icon);
    return record;
}

bool WriteShellData(const clsIniFileManager& ini, const std::wstring& section,
                    const ShellData& record) {
    clsIniFileManager::Batch batch(ini);
    auto write = [&](const wchar_t* key, const std::wstring& value) {
        ini.SaveSetting(section, key, value);
    };
    write(L"Name", StoredIniText(record.Name));
    write(L"FolderPath", StoredIniText(record.FolderPath));
    write(L"FileName", StoredIniText(record.FileName));
    write(L"ToolTip", StoredIniText(record.ToolTip));
    write(L"Verb", StoredIniText(record.Verb));
    write(L"Existence", record.Existence ? L"True" : L"False");
    write(L"WindowSize", std::to_wstring(record.WindowSize));
    write(L"Parameter", StoredIniText(record.Parameter));
    write(L"Icon", StoredIniText(record.Icon));
    return batch.Save();
}

bool DeletePageSections(const clsIniFileManager& ini, int pageId) {
    clsIniFileManager::Batch saving(ini);
    for (int slot = 0; slot < SlotsPerPage; ++slot)
        ini.DelSection(ShellDataSection(pageId, slot));
    return saving.Save();
}
