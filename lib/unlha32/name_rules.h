#pragma once
#include <string>
#include <string_view>

namespace unlha {

// Why an entry's path is not extracted; Accepted when it is safe.
enum class PathVerdict { Accepted, Empty, Absolute, ParentReference, BadCharacter, DeviceName };

// Checks an archive path ('/' separated, archive bytes) before anything is
// written: no absolute, drive or UNC forms, no "..", no names that Windows
// would alias (only dots, trailing dot or space), no ":" or other characters
// Windows refuses, no device names such as CON or COM1.
PathVerdict CheckEntryPath(std::string_view path, bool multibyte);

// Case-insensitive match with '*' and '?'; "*" and "*.*" match every name.
bool WildcardMatch(std::string_view pattern, std::string_view name, bool multibyte);

bool HasWildcard(std::string_view text);

} // namespace unlha
