#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lzh {

// True for the first byte of a two-byte Shift_JIS (code page 932) character.
constexpr bool IsSjisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Turns '\\', '/' and 0xFF separators into '/', leaving trail bytes of
// double-byte characters alone when `multibyte` is set.
std::string NormalizeSeparators(std::string_view raw, bool multibyte);

// Splits a '/' separated path into its non-empty components.
std::vector<std::string> SplitPath(std::string_view path);

// Compares two names ignoring ASCII case, trail bytes compared exactly.
bool EqualsNoCase(std::string_view a, std::string_view b, bool multibyte);

} // namespace lzh
