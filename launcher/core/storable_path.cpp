/*
 * Turns paths and icon texts into forms that hold only characters of the ANSI code page, or gives
 * nothing when there is no such form. Text that already fits comes back unchanged, and
 * CharactersOutsideAnsi is the test throughout, an empty result meaning that the text fits.
 * StorablePath goes through a path part by part and asks the lookup for short names, by default
 * through ShortPathName; StorableIconText sends its path through StorablePath. NamingPath goes the
 * other way, from a short name to the long one.
 */
#include "storable_path.h"

#include "ansi_text.h"
#include "icon_text.h"

#include <windows.h>

#include <cwctype>
#include <vector>

namespace {

// A drive and a root ("C:\") or a UNC path: a short name of anything else
// would depend on the current folder.
bool IsFullPath(const std::wstring& path) {
    auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    return (path.size() >= 3 && std::iswalpha(path[0]) && path[1] == L':' && separator(path[2])) ||
           (path.size() >= 2 && separator(path[0]) && separator(path[1]));
}

} // namespace

std::wstring ShortPathName(const std::wstring& path) {
    DWORD length = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (length == 0)
        return {};
    std::vector<wchar_t> buffer(length);
    length = GetShortPathNameW(path.c_str(), buffer.data(), length);
    // The sizing call counts the terminating null, while a successful second call does not. A
    // second result that reaches the buffer's size therefore means the path grew between the calls
    // and was not copied.
    return length == 0 || length >= buffer.size() ? std::wstring()
                                                  : std::wstring(buffer.data(), length);
}

// Only the parts of the path that need it take their short names, so that the
// folders around a file keep the names the user knows.
std::wstring NamingPath(const std::wstring& path) {
    DWORD length = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (length == 0)
        return path;
    std::vector<wchar_t> buffer(length);
    length = GetLongPathNameW(path.c_str(), buffer.data(), length);
    if (length == 0 || length >= buffer.size())
        return path;
    std::wstring longPath(buffer.data(), length);
    return CharactersOutsideAnsi(longPath).empty() ? path : longPath;
}

std::optional<std::wstring> StorablePath(const std::wstring& path,
                                         const ShortNameLookup& shortName) {
    if (CharactersOutsideAnsi(path).empty())
        return path;
    if (!IsFullPath(path))
        return std::nullopt;
    std::wstring stored;
    size_t start = 0;
    // A path that ends in a separator gets one last pass with an empty part, which adds nothing;
    // start then passes the size and ends the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"\\/", start);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring part = path.substr(start, end - start);
        if (!CharactersOutsideAnsi(part).empty()) {
            // The lookup needs the path from its root up to this part, but only the last component
            // of its answer is kept. For C:\docs\résumé.pdf an answer of C:\docs\RSUM~1.PDF
            // changes the last part alone.
            std::wstring shortForm = shortName(path.substr(0, end));
            size_t slash = shortForm.find_last_of(L"\\/");
            part = slash == std::wstring::npos ? shortForm : shortForm.substr(slash + 1);
            if (part.empty() || !CharactersOutsideAnsi(part).empty())
                return std::nullopt;
        }
        stored += part;
        // The separator is copied from the path, so "/" and "\" stay as they were typed.
        if (end < path.size())
            stored += path[end];
        start = end + 1;
    }
    return stored;
}

std::optional<std::wstring> StorableIconText(const std::wstring& iconText,
                                             const ShortNameLookup& shortName) {
    if (CharactersOutsideAnsi(iconText).empty())
        return iconText;
    std::optional<IconSource> source = SplitIconText(iconText);
    if (!source)
        return std::nullopt;
    std::optional<std::wstring> path = StorablePath(source->Path, shortName);
    if (!path)
        return std::nullopt;
    return MakeIconText(*path, source->Index);
}
