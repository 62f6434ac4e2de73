/*
 * Works out, on text alone, which path a stored one means and which form an absolute path is
 * stored in. ResolveTargetPath drops quotes, replaces environment names and then picks a case by
 * how the result starts; relative forms go to BelowLauncher, which collects parts with AppendParts
 * and puts them behind the launcher's root with Joined. PortableTargetPath does the reverse for
 * paths that share the launcher's root. Both rely on RootLength to separate the root from the
 * rest. The disk is not consulted, and the environment is reached only through the function in the
 * context.
 */
#include "target_path_rules.h"

#include <vector>

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Only a to z are folded, so the result does not depend on the locale; other letters must match
// exactly.
wchar_t FoldAscii(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

std::wstring_view TrimBlanks(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Blanks around the path and one pair of double quotes around it dropped, as
// a path copied with its quotes from a command line comes.
std::wstring_view Unquoted(std::wstring_view text) {
    text = TrimBlanks(text);
    // The size check keeps a single quote from counting as both the opening and the closing one.
    // Blanks just inside the quotes go as well.
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        text = TrimBlanks(text.substr(1, text.size() - 2));
    return text;
}

// Letters without regard to ASCII case, "\" and "/" alike.
bool SamePathText(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        bool same = IsSeparator(a[i]) ? IsSeparator(b[i]) : FoldAscii(a[i]) == FoldAscii(b[i]);
        if (!same)
            return false;
    }
    return true;
}

// Gives the index of the next separator at or after from, or the path's size when there is none,
// so callers must compare the result with the size before stepping over it.
size_t EndOfComponent(std::wstring_view path, size_t from) {
    while (from < path.size() && !IsSeparator(path[from]))
        ++from;
    return from;
}

bool StartsWithTwoSeparators(std::wstring_view path) {
    return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

bool HasDriveLetter(std::wstring_view path) {
    return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == L':';
}

// The length of the root a path starts with, without the separator after it:
// "D:" of "D:\x", "\\server\share" of a UNC path, "\\?\D:" and
// "\\?\UNC\server\share" of the long forms, "\\.\name" of a device. 0 for a
// path without one.
size_t RootLength(std::wstring_view path) {
    if (HasDriveLetter(path))
        return 2;
    if (!StartsWithTwoSeparators(path))
        return 0;
    bool device = path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3]);
    if (!device) {
        size_t server = EndOfComponent(path, 2);
        // For \\server\share\x the server ends at 8 and the share at 14, which is the root's
        // length. With no share the root is the server alone.
        return server < path.size() ? EndOfComponent(path, server + 1) : server;
    }
    std::wstring_view rest = path.substr(4);
    // The server's name starts at 8 here: four characters of device prefix and four of "UNC\".
    if (rest.size() >= 4 && SamePathText(rest.substr(0, 4), L"UNC\\")) {
        size_t server = EndOfComponent(path, 8);
        return server < path.size() ? EndOfComponent(path, server + 1) : server;
    }
    if (HasDriveLetter(rest))
        return 6;
    return EndOfComponent(path, 4);
}

// Adds the parts of a relative path to `parts`; false when a ".." climbs
// above the root.
bool AppendParts(std::vector<std::wstring_view>& parts, std::wstring_view relative) {
    for (size_t begin = 0; begin <= relative.size();) {
        size_t end = EndOfComponent(relative, begin);
        std::wstring_view part = relative.substr(begin, end - begin);
        if (part == L"..") {
            // The parts already there may be those of the launcher's folder, so ".." can climb out
            // of that folder but not past the root. With Tools and Kobachi collected, "..\x.exe"
            // leaves Tools and x.exe.
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        begin = end + 1;
    }
    return true;
}

std::wstring Joined(std::wstring_view root, const std::vector<std::wstring_view>& parts) {
    std::wstring path(root);
    // A root with no parts needs its separator: "D:" alone would mean the current folder of that
    // drive, not its root.
    if (parts.empty())
        return path + L'\\';
    for (std::wstring_view part : parts) {
        path += L'\\';
        path += part;
    }
    return path;
}

// `relative` below the root of the launcher's folder, or below the folder
// itself.
std::optional<std::wstring> BelowLauncher(std::wstring_view relative, std::wstring_view folder,
                                          bool fromRoot) {
    size_t root = RootLength(folder);
    if (root == 0)
        return std::nullopt;
    // The parts are views into folder and relative, so both texts must live until Joined has
    // copied them.
    std::vector<std::wstring_view> parts;
    // From the root, the folder's own parts are left out, so "\..\x" fails at once while "..\x"
    // can still use them up.
    if (!fromRoot && !AppendParts(parts, folder.substr(root)))
        return std::nullopt;
    if (!AppendParts(parts, relative))
        return std::nullopt;
    return Joined(folder.substr(0, root), parts);
}

bool StartsWithDotPart(std::wstring_view path) {
    size_t end = EndOfComponent(path, 0);
    std::wstring_view first = path.substr(0, end);
    // The whole first component has to match: ".tools" on its own is a bare name, not a relative
    // path.
    return first == L"." || first == L"..";
}

bool HasSeparator(std::wstring_view path) {
    for (wchar_t c : path)
        if (IsSeparator(c))
            return true;
    return false;
}

std::wstring_view WithoutTrailingSeparators(std::wstring_view path) {
    while (!path.empty() && IsSeparator(path.back()))
        path.remove_suffix(1);
    return path;
}

} // namespace

std::wstring ExpandEnvironmentNames(std::wstring_view text, const TargetPathContext& context) {
    std::wstring expanded;
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find(L'%', at);
        size_t close = open == std::wstring_view::npos ? open : text.find(L'%', open + 1);
        // A percent sign without a partner is ordinary text, and everything from there on is
        // copied as it is.
        if (close == std::wstring_view::npos) {
            expanded.append(text.substr(at));
            break;
        }
        expanded.append(text.substr(at, open - at));
        std::wstring name(text.substr(open + 1, close - open - 1));
        std::optional<std::wstring> value;
        // "%%" gives an empty name, which is not looked up and so is copied back with both signs.
        if (!name.empty() && context.Environment)
            value = context.Environment(name);
        if (value)
            expanded += *value;
        else
            expanded.append(text.substr(open, close - open + 1));
        // Reading goes on after the closing sign, so that sign cannot open another name and a
        // value put in is not expanded again. In "%A%B%C%" the names are A and C, and B is plain
        // text.
        at = close + 1;
    }
    return expanded;
}

std::optional<std::wstring> ResolveTargetPath(std::wstring_view stored,
                                              const TargetPathContext& context) {
    // The form is judged after the replacement, since a text such as "%TEMP%\x.exe" shows its
    // drive letter only then.
    std::wstring path = ExpandEnvironmentNames(Unquoted(stored), context);
    // Two leading separators must be tested before one, or a UNC path would be taken for a path on
    // the launcher's drive.
    if (path.empty() || HasDriveLetter(path) || StartsWithTwoSeparators(path))
        return path;
    if (IsSeparator(path.front()))
        return BelowLauncher(path, context.LauncherFolder, true);
    // The dot test is there for "." and ".." alone, which hold no separator and would otherwise
    // pass as bare names.
    if (StartsWithDotPart(path) || HasSeparator(path))
        return BelowLauncher(path, context.LauncherFolder, false);
    return path; // a bare name, for the system to look up
}

std::wstring PortableTargetPath(const std::wstring& absolute, const std::wstring& launcherFolder) {
    size_t root = RootLength(absolute);
    size_t folderRoot = RootLength(launcherFolder);
    if (root == 0 || folderRoot == 0 ||
        !SamePathText(std::wstring_view(absolute).substr(0, root),
                      std::wstring_view(launcherFolder).substr(0, folderRoot)))
        return absolute;
    std::wstring_view rest = std::wstring_view(absolute).substr(root);
    if (!rest.empty() && !IsSeparator(rest.front()))
        return absolute; // "D:x", relative to the drive's current folder
    // Trailing separators go from both sides, so "D:\Tools\" and "D:\Tools" compare as equal. For
    // a launcher in a drive's root the folder becomes empty.
    std::wstring_view folder =
        WithoutTrailingSeparators(std::wstring_view(launcherFolder).substr(folderRoot));
    std::wstring_view target = WithoutTrailingSeparators(rest);
    if (SamePathText(target, folder))
        return L".";
    // The character after the folder's text must be a separator, or D:\Tools\Kobachi2 would count
    // as inside D:\Tools\Kobachi. With an empty folder, "\x.exe" passes and is stored as
    // ".\x.exe".
    if (target.size() > folder.size() && IsSeparator(target[folder.size()]) &&
        SamePathText(target.substr(0, folder.size()), folder))
        return L"." + std::wstring(target.substr(folder.size()));
    return target.empty() ? std::wstring(L"\\") : std::wstring(target);
}

std::wstring StoredFolderPart(std::wstring_view stored) {
    // Trailing separators do not count as an empty last name: ".\tools\" gives ".", just as
    // ".\tools" does.
    std::wstring_view path = WithoutTrailingSeparators(stored);
    size_t last = path.find_last_of(L"\\/");
    if (last == std::wstring_view::npos)
        return {};
    if (last == 0)
        return L"\\";
    return std::wstring(path.substr(0, last));
}

std::optional<wchar_t> DriveLetterOf(std::wstring_view path) {
    if (!HasDriveLetter(path))
        return std::nullopt;
    return FoldAscii(path[0]);
}

std::optional<std::wstring> OnLauncherDrive(std::wstring_view resolved,
                                            const std::wstring& launcherFolder) {
    std::optional<wchar_t> from = DriveLetterOf(resolved);
    std::optional<wchar_t> to = DriveLetterOf(launcherFolder);
    // Both letters come in upper case from DriveLetterOf, so "d:" and "D:" count as the same
    // drive.
    if (!from || !to || *from == *to)
        return std::nullopt;
    return WithDriveLetter(resolved, *from, *to);
}

std::optional<std::wstring> WithDriveLetter(std::wstring_view stored, wchar_t from, wchar_t to) {
    if (!HasDriveLetter(stored) || FoldAscii(stored[0]) != FoldAscii(from))
        return std::nullopt;
    // Only the first character is exchanged, and to is written in the case it was given.
    return std::wstring(1, to) + std::wstring(stored.substr(1));
}
