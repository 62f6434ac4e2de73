/*
 * Converts a button's record to section names and stored text and back, choosing by each key's
 * kind. ReadShellDataValue takes one text into one field, and StoredShellDataValue gives one field
 * out as text. Parsing falls back to the values of EmptyShellData, from which DefaultShellDataText
 * also builds its text, so a missing key and an unreadable one give the same result.
 */
#include "shell_data_keys.h"

#include "number_text.h"

#include <cwctype>

namespace {

// The length check comes first because the loop indexes both texts by the size of the first.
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
    // Only text that is neither word gets here: "-1" gives true, "0" gives false.
    auto number = ParseSingle(word);
    return number ? *number != 0.0f : EmptyShellData.Existence;
}

// The show commands the platform defines are 0 to 11; anything else, or text
// that is no number, reads as the default (normal).
int ParseWindowSize(const std::wstring& text) {
    constexpr int LastShowCommand = 11;
    // Both fallbacks meet here: "abc" becomes 1 in the parse, and "12" parses but fails the range
    // test and becomes 1 too.
    int value = ParseWholeNumber(text, EmptyShellData.WindowSize);
    return value >= 0 && value <= LastShowCommand ? value : EmptyShellData.WindowSize;
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

bool IsEnclosedInQuotes(const std::wstring& text) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    return text.size() >= 2 && (text.front() == L'"' || text.front() == L'\'') &&
           text.back() == text.front();
}

std::wstring ExistenceText(bool existence) {
    return existence ? L"True" : L"False";
}

} // namespace

std::wstring ShellDataSection(int pageId, int slot) {
    return TwoDigit(pageId) + L"_" + TwoDigit(slot);
}

bool IsShellDataSection(std::wstring_view name) {
    auto digit = [&](size_t at) { return name[at] >= L'0' && name[at] <= L'9'; };
    // The size is tested before any digit, since the lambda indexes the name unchecked.
    return name.size() == 5 && digit(0) && digit(1) && name[2] == L'_' && digit(3) && digit(4);
}

std::wstring StoredIniText(const std::wstring& value) {
    bool altered = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    // A value already in quotes gets a second pair: "abc" with its quotes is stored as ""abc"",
    // and dropping one pair on reading restores it.
    if (altered || IsEnclosedInQuotes(value))
        return L'"' + value + L'"';
    return value;
}

std::wstring StoredShellDataValue(const ShellData& record, const ShellDataKey& key) {
    switch (key.kind) {
    case ShellDataKind::Existence:
        return ExistenceText(record.Existence);
    case ShellDataKind::WindowSize:
        return std::to_wstring(record.WindowSize);
    case ShellDataKind::Text:
        break;
    }
    // Only text keys get here; the member pointer of the other two is null and must not be
    // applied.
    return StoredIniText(record.*key.text);
}

void ReadShellDataValue(ShellData& record, const ShellDataKey& key, const std::wstring& text) {
    switch (key.kind) {
    case ShellDataKind::Existence:
        record.Existence = ParseExistence(text);
        return;
    case ShellDataKind::WindowSize:
        record.WindowSize = ParseWindowSize(text);
        return;
    case ShellDataKind::Text:
        record.*key.text = text;
        return;
    }
}

std::wstring DefaultShellDataText(const ShellDataKey& key) {
    switch (key.kind) {
    case ShellDataKind::Existence:
        return ExistenceText(EmptyShellData.Existence);
    case ShellDataKind::WindowSize:
        return std::to_wstring(EmptyShellData.WindowSize);
    case ShellDataKind::Text:
        break;
    }
    return EmptyShellData.*key.text;
}
