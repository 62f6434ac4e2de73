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
    // The values of the named fields; a later field of the same name wins.
    std::optional<std::wstring> Version;
    std::optional<std::wstring> Source;
    std::optional<std::wstring> Crc;
    std::optional<std::wstring> Size;
};

// Scans the fields from the first one (which takes part in the name test
// too) up to the first empty field or to the last field.
UpdateInformation ScanUpdateInformation(std::wstring_view text);

// The version text names a folder and a file, so only digit groups joined by
// single dots are taken (1.21, 2.0.3).
bool IsSafeVersionText(std::wstring_view version);

// Only http:// and https:// addresses (scheme in any case) are fetched.
bool IsWebAddress(std::wstring_view address);

// SIZ as a number: decimal digits that fit a 32-bit signed value, otherwise 0.
int ParseUpdateSize(std::wstring_view text);
