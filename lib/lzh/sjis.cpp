/*
 * Path text helpers that walk bytes and, when `multibyte` is set, step over Shift_JIS pairs as
 * units. NormalizeSeparators brings a path to '/' form, the form SplitPath expects, and
 * EqualsNoCase compares names that must have the same byte length.
 */
#include "sjis.h"

namespace lzh {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string NormalizeSeparators(std::string_view raw, bool multibyte) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // A trail byte may be 0x5C, the code of a backslash, so the pair 0x83 0x5C is copied
        // whole. A lead byte with nothing after it counts as a single byte.
        if (multibyte && IsSjisLeadByte(c) && i + 1 < raw.size()) {
            out += raw[i];
            out += raw[++i];
        } else if (c == '\\' || c == 0xFF) {
            out += '/';
        } else {
            out += raw[i];
        }
    }
    return out;
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            parts.emplace_back(path.substr(start, end - start));
        }
        // Steps past the separator, or past the end to finish the loop.
        start = end + 1;
    }
    return parts;
}

bool EqualsNoCase(std::string_view a, std::string_view b, bool multibyte) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (multibyte && IsSjisLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) {
                return false;
            }
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace lzh
