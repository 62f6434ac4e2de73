/*
 * Decides whether an archive entry's path may be written to disk and whether a name fits a
 * command's pattern. CheckEntryPath rejects rooted forms first, then splits on '/' and stops at
 * the first component CheckComponent refuses. Those checks work on decoded UTF-16, while
 * WildcardMatch works on raw bytes and needs to be told when these may be Shift_JIS pairs. Nothing
 * here keeps state.
 */
#include "name_rules.h"

#include <array>

#include "lzh/sjis.h"

namespace unlha {
namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char16_t Fold16(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool IsDeviceName(std::u16string_view component) {
    // Windows treats "CON.txt" and "con " like CON itself.
    std::u16string base(component.substr(0, component.find(u'.')));
    // Spaces go after the extension is cut, so "con .txt" becomes "con " and then "con".
    while (!base.empty() && base.back() == u' ') {
        base.pop_back();
    }
    for (auto& c : base) {
        c = Fold16(c);
    }
    static constexpr std::array<std::u16string_view, 6> kPlain = {u"con", u"prn",    u"aux",
                                                                  u"nul", u"conin$", u"conout$"};
    for (std::u16string_view name : kPlain) {
        if (base == name) {
            return true;
        }
    }
    if (base.size() != 4 || (base.compare(0, 3, u"com") != 0 && base.compare(0, 3, u"lpt") != 0)) {
        return false;
    }
    // COM0 to COM9 and LPT0 to LPT9, and with the superscript digits Windows
    // also takes for them.
    const char16_t digit = base[3];
    return (digit >= u'0' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' ||
           digit == u'\u00B3';
}

bool IsRefusedCharacter(char16_t c) {
    return c < 0x20 || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
           c == u'|' || c == u'\\';
}

PathVerdict CheckComponent(std::u16string_view component) {
    // Must come first: ".." also ends in a dot and would otherwise be reported as BadCharacter. An
    // empty component returns here too, which keeps back() below valid.
    if (component.find_first_not_of(u'.') == std::u16string_view::npos) {
        return PathVerdict::ParentReference; // ".", ".." and "..." alike
    }
    if (component.back() == u'.' || component.back() == u' ') {
        return PathVerdict::BadCharacter;
    }
    for (const char16_t c : component) {
        if (IsRefusedCharacter(c)) {
            return PathVerdict::BadCharacter;
        }
    }
    if (IsDeviceName(component)) {
        return PathVerdict::DeviceName;
    }
    return PathVerdict::Accepted;
}

// Walks both strings once and remembers just the latest '*'. On a mismatch that star takes one
// more character and matching resumes behind it. With "a*b" and "aXbYb", the first 'b' uses up the
// pattern too early, so the star grows to "XbY" and the last 'b' matches.
bool MatchFrom(std::string_view p, std::string_view n, bool multibyte) {
    std::size_t pi = 0;
    std::size_t ni = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    const auto charLength = [&](std::string_view s, std::size_t i) -> std::size_t {
        // A lead byte at the very end counts as one byte, so no step runs past the string.
        return (multibyte && lzh::IsSjisLeadByte(static_cast<unsigned char>(s[i])) &&
                i + 1 < s.size())
                   ? 2
                   : 1;
    };
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
            continue;
        }
        if (pi < p.size()) {
            const std::size_t pl = charLength(p, pi);
            const std::size_t nl = charLength(n, ni);
            // Pairs are compared unfolded, because a trail byte can lie in the range of 'A' to 'Z'
            // and folding it would equate different characters. '?' takes a whole pair of the
            // name.
            const bool same = p[pi] == '?' ? true
                              : pl != nl   ? false
                              : pl == 1    ? Fold(p[pi]) == Fold(n[ni])
                                           : p.substr(pi, 2) == n.substr(ni, 2);
            if (same) {
                pi += p[pi] == '?' ? 1 : pl;
                ni += nl;
                continue;
            }
        }
        if (starP == std::string_view::npos) {
            return false;
        }
        pi = starP + 1;
        starN += charLength(n, starN);
        ni = starN;
    }
    // The name is used up; trailing stars may still match nothing.
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

} // namespace

bool IsAcceptedCodePage(std::uint32_t codePage) {
    return codePage == 0 || codePage == 932 || codePage == 65001;
}

PathVerdict CheckEntryPath(std::u16string_view path) {
    if (path.empty()) {
        return PathVerdict::Empty;
    }
    if (path[0] == u'/') {
        return PathVerdict::Absolute; // "/x" and "\\server\x" alike
    }
    // Also catches "c:x", which is relative to a drive's current folder. A colon further on is
    // refused by CheckComponent.
    if (path.size() >= 2 && path[1] == u':') {
        return PathVerdict::Absolute;
    }
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find(u'/', start);
        if (end == std::u16string_view::npos) {
            end = path.size();
        }
        // Empty components are skipped, so "a//b/" is checked as "a" and "b".
        if (end > start) {
            const PathVerdict v = CheckComponent(path.substr(start, end - start));
            if (v != PathVerdict::Accepted) {
                return v;
            }
        }
        start = end + 1;
    }
    return PathVerdict::Accepted;
}

bool WildcardMatch(std::string_view pattern, std::string_view name, bool multibyte) {
    // MatchFrom would demand a dot for "*.*" and miss a name such as "readme".
    if (pattern == "*" || pattern == "*.*") {
        return true;
    }
    return MatchFrom(pattern, name, multibyte);
}

bool HasWildcard(std::string_view text) {
    // A plain byte search works for Shift_JIS too, since its trail bytes start at 0x40, above both
    // '*' and '?'.
    return text.find_first_of("*?") != std::string_view::npos;
}

} // namespace unlha
