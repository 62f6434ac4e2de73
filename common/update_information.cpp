/*
 * Collects the named values of an update text and offers separate checks for them.
 * ScanUpdateInformation stores what it finds as raw text and judges nothing, so a caller passes
 * the version, the address or the size through the matching function before using it. No state is
 * kept between calls.
 */
#include "update_information.h"

#include "ascii_text.h"

#include <cwctype>
#include <limits>

namespace {

// Everything after the first "=", or the whole field when it has none.
std::wstring FieldValue(const std::wstring& field) {
    size_t equals = field.find(L'=');
    return equals == std::wstring::npos ? field : field.substr(equals + 1);
}

// The prefix must be in capitals, since only the text is upper-cased before the comparison.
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
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, hash - start));
        start = hash + 1;
    }
}

UpdateInformation ScanUpdateInformation(std::wstring_view text) {
    UpdateInformation info;
    std::vector<std::wstring> fields = SplitUpdateFields(text);
    // Splitting gives at least one piece, even for empty text, so front() is valid here.
    info.Id = fields.front();
    for (const std::wstring& field : fields) {
        // In "A#VER=1.21##SRC=x" the scan stops at the empty piece and Source stays unset.
        if (field.empty())
            break;
        std::wstring_view name(field);
        if (StartsWithNoCase(name, L"ID="))
            continue;
        // Only the first three letters count, so "SIZE=10" would be taken by the SIZ test below.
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
    // The last character must be a digit: "1.21" passes, while "1." and empty text do not.
    return digitBefore;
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
        // Stopping at the first value above 2147483647 keeps the next multiplication by ten within
        // long long.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(value);
}
