#pragma once
// The update server's information text: fields separated by "#", the first
// the program's identifier, the others NAME=value. Shared by the launcher's
// update check and the updater. Portable: no Windows headers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits at every "#", keeping empty fields.
std::vector<std::wstring> SplitUpdateFields(std::wstring_view text);

struct UpdateInformation {
    std::wstring Id; // the first field, as it stands
    // Whether the list ended with an empty field ("##"); a text without one
    // was cut short or is no update information.
    bool Complete = false;
    // The values of the named fields; a later field of the same name wins.
    std::optional<std::wstring> Version;
    std::optional<std::wstring> Source;
    std::optional<std::wstring> Crc;
    std::optional<std::wstring> Size;
};

// Scans the fields from the first one (which takes part in the name test
// too) up to the first empty field or to the last field. The text ends at its
// first NUL: the URL reader pads what it read with NULs.
UpdateInformation ScanUpdateInformation(std::wstring_view text);

// The longest version text taken.
constexpr size_t LongestVersionText = 32;

// Whether the information can be acted on at all: its list ends with an empty
// field, and its version, when it has one, is at most LongestVersionText
// characters long. Both programs treat anything else as a site that gave no
// update information.
bool IsReadableUpdateInformation(const UpdateInformation& info);

// The version text names a folder and a file, so only digit groups joined by
// single dots are taken (1.21, 2.0.3).
bool IsSafeVersionText(std::wstring_view version);

// Compares two version texts made of digit groups joined by dots number by
// number: 1.9 is older than 1.10, 1.2 equals 1.2.0 and 01.2. Negative when
// `a` is older, 0 when both are the same version, positive when `a` is newer.
int CompareVersionNumbers(std::wstring_view a, std::wstring_view b);

// Only http:// and https:// addresses (scheme in any case) are fetched.
bool IsWebAddress(std::wstring_view address);

// SIZ as a number: decimal digits that fit a 32-bit signed value, otherwise 0.
int ParseUpdateSize(std::wstring_view text);
