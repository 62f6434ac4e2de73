/*
 * Takes the update text apart and judges its values. ScanUpdateInformation cuts the text into
 * fields and stores the known ones as raw text, without checking them. The other public functions
 * are separate tests and conversions that a caller applies to those values, and none of them keeps
 * state between calls.
 */
#include "update_information.h"

#include "ascii_text.h"

#include <algorithm>
#include <cwctype>
#include <limits>

namespace {

// Everything after the first "=", or the whole field when it has none.
std::wstring FieldValue(const std::wstring& field) {
    size_t equals = field.find(L'=');
    return equals == std::wstring::npos ? field : field.substr(equals + 1);
}

// Only the text is upper-cased, so the prefix has to be passed in capitals.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && UpperAscii(text.substr(0, prefix.size())) == prefix;
}

} // namespace

std::vector<std::wstring> SplitUpdateFields(std::wstring_view text) {
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        size_t hash = text.find(L'#', start);
        if (hash == std::wstring_view::npos) {
            // The rest is added even when it is empty, so the result has at least one element and
            // fields.front() is valid for empty text too.
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, hash - start));
        start = hash + 1;
    }
}

UpdateInformation ScanUpdateInformation(std::wstring_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find(L'\0'));
    UpdateInformation info;
    std::vector<std::wstring> fields = SplitUpdateFields(text);
    info.Id = fields.front();
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::wstring& field = fields[i];
        // The piece after the last "#" is no field of its own: "VER=1.21#"
        // ends with a field, "VER=1.21##" with the empty one.
        if (field.empty()) {
            // "VER=1.21##" splits into three pieces with the first empty one at index 1, and 2 < 3
            // makes it complete. "VER=1.21#" has two pieces, and 2 < 2 does not.
            info.Complete = i + 1 < fields.size();
            break;
        }
        std::wstring_view name(field);
        if (StartsWithNoCase(name, L"ID="))
            continue;
        // Three letters decide, so "VERSION=2" sets Version as well.
        if (StartsWithNoCase(name, L"VER"))
            info.Version = FieldValue(field);
        else if (StartsWithNoCase(name, L"SRC"))
            info.Source = FieldValue(field);
        else if (StartsWithNoCase(name, L"CRC"))
            info.Crc = FieldValue(field);
        else if (StartsWithNoCase(name, L"SIZ"))
            info.Size = FieldValue(field);
    }
    return info;
}

bool IsReadableUpdateInformation(const UpdateInformation& info) {
    return info.Complete && (!info.Version || info.Version->size() <= LongestVersionText);
}

bool IsSafeVersionText(std::wstring_view version) {
    bool digitBefore = false;
    for (wchar_t c : version) {
        if (c >= L'0' && c <= L'9') {
            digitBefore = true;
        } else if (c == L'.' && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    // False for empty text and after a trailing dot, as in "1.".
    return digitBefore;
}

namespace {

// The next dot-separated number of a version text, without leading zeros;
// empty once the text is used up, which reads as 0.
std::wstring_view NextNumber(std::wstring_view& version) {
    size_t dot = version.find(L'.');
    std::wstring_view number = version.substr(0, dot);
    version = dot == std::wstring_view::npos ? std::wstring_view() : version.substr(dot + 1);
    // For "0" or "00" the search gives npos, which min turns into the full length. The number
    // becomes empty and so equals a missing one.
    number.remove_prefix(std::min(number.find_first_not_of(L'0'), number.size()));
    return number;
}

} // namespace

int CompareVersionNumbers(std::wstring_view a, std::wstring_view b) {
    while (!a.empty() || !b.empty()) {
        // Digit strings without leading zeros compare by length first, so no
        // number of any length overflows.
        std::wstring_view x = NextNumber(a);
        std::wstring_view y = NextNumber(b);
        // For 1.9 against 1.10 the first numbers match, then "9" is shorter than "10", so the
        // result is -1.
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        if (int order = x.compare(y); order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

bool IsWebAddress(std::wstring_view address) {
    std::wstring upper = UpperAscii(address.substr(0, 8));
    return upper.starts_with(L"HTTP://") || upper.starts_with(L"HTTPS://");
}

int ParseUpdateSize(std::wstring_view text) {
    if (text.empty())
        return 0;
    long long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 0;
        value = value * 10 + (c - L'0');
        // Tested after each digit, so value stays far below the limit of long long however long
        // the text is.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(value);
}
