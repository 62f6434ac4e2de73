#include "name_rules.h"

#include <array>

#include "lzh/sjis.h"

namespace unlha {
namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDeviceName(std::string_view component) {
    // Windows treats "CON.txt" and "con " like CON itself.
    const auto dot = component.find('.');
    std::string base(component.substr(0, dot));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    for (auto& c : base) {
        c = Fold(c);
    }
    static constexpr std::array<const char*, 6> kPlain = {"con", "prn",    "aux",
                                                          "nul", "conin$", "conout$"};
    for (const char* name : kPlain) {
        if (base == name) {
            return true;
        }
    }
    if (base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0)) {
        return base[3] >= '0' && base[3] <= '9';
    }
    return false;
}

PathVerdict CheckComponent(std::string_view component, bool multibyte) {
    if (component.find_first_not_of('.') == std::string_view::npos) {
        return PathVerdict::ParentReference; // ".", ".." and "..." alike
    }
    if (component.back() == '.' || component.back() == ' ') {
        return PathVerdict::BadCharacter;
    }
    for (std::size_t i = 0; i < component.size(); ++i) {
        const auto c = static_cast<unsigned char>(component[i]);
        if (multibyte && lzh::IsSjisLeadByte(c) && i + 1 < component.size()) {
            ++i;
            continue;
        }
        if (c < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|' || c == '\\') {
            return PathVerdict::BadCharacter;
        }
    }
    if (IsDeviceName(component)) {
        return PathVerdict::DeviceName;
    }
    return PathVerdict::Accepted;
}

bool MatchFrom(std::string_view p, std::string_view n, bool multibyte) {
    std::size_t pi = 0;
    std::size_t ni = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    const auto charLength = [&](std::string_view s, std::size_t i) -> std::size_t {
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
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

} // namespace

PathVerdict CheckEntryPath(std::string_view path, bool multibyte) {
    if (path.empty()) {
        return PathVerdict::Empty;
    }
    if (path[0] == '/') {
        return PathVerdict::Absolute; // "/x" and "\\server\x" alike
    }
    if (path.size() >= 2 && path[1] == ':') {
        return PathVerdict::Absolute;
    }
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            const PathVerdict v = CheckComponent(path.substr(start, end - start), multibyte);
            if (v != PathVerdict::Accepted) {
                return v;
            }
        }
        start = end + 1;
    }
    return PathVerdict::Accepted;
}

bool WildcardMatch(std::string_view pattern, std::string_view name, bool multibyte) {
    if (pattern == "*" || pattern == "*.*") {
        return true;
    }
    return MatchFrom(pattern, name, multibyte);
}

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

} // namespace unlha
