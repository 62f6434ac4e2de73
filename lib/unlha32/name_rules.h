#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace unlha {

// Why an entry's path is not extracted; Accepted when it is safe.
enum class PathVerdict { Accepted, Empty, Absolute, ParentReference, BadCharacter, DeviceName };

// The code pages an entry's name may be written in (0x46 header): 0 (none
// given, Shift_JIS), 932 and 65001 (UTF-8). Other code pages can hide ".."
// or ":" from a check made on the bytes (UTF-7 writes "." as "+AC4-").
bool IsAcceptedCodePage(std::uint32_t codePage);

// Checks an archive path as Windows will see it: decoded from its code page
// ('/' separated, UTF-16), before anything is written. No absolute, drive or
// UNC forms, no "..", no names that Windows would alias (only dots, trailing
// dot or space), no ":" or other characters Windows refuses, no device names
// such as CON, COM1 or COM¹ (also with an extension, LPT³.txt).
PathVerdict CheckEntryPath(std::u16string_view path);

// Case-insensitive match with '*' and '?'; "*" and "*.*" match every name.
bool WildcardMatch(std::string_view pattern, std::string_view name, bool multibyte);

bool HasWildcard(std::string_view text);

} // namespace unlha
