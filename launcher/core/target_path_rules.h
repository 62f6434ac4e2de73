#pragma once
// The paths a button stores (FileName, FolderPath and the file part of Icon)
// as the user means them, and the forms the launcher stores paths in so that
// they survive a new drive letter. Portable: the environment and the
// launcher's folder are given.
//
// A stored path is resolved each time it is used, in this order:
//   1. Blanks around it and one pair of enclosing double quotes are dropped.
//   2. %NAME% is replaced by the environment's value of NAME. A name the
//      environment does not hold stays as it was, both percent signs
//      included, and so does "%%"; the text after it is read on from there,
//      as the system's own expansion reads it.
//   3. The result is read by its form:
//        C:\x, C:x, C:     a path with a drive letter: as it is;
//        \\server\share\x  UNC, and \\?\ and \\.\ paths: as they are;
//        \x                the same path on the launcher's drive (the root of
//                          its folder: D:\ or \\server\share\); "\" alone is
//                          that root;
//        .\x, ..\x, .., x\y  relative to the launcher's folder: a path that
//                          starts with "." or ".." or holds a folder part;
//        x                 a bare name without a folder part: as it is, for
//                          the system to look up.
//      A path taken relative to the launcher's folder or drive comes back
//      whole, without "." and ".." parts, with backslashes.
// A ".." that would climb above the root of the drive does not resolve: the
// result is nothing, and the launcher counts the target as missing. It is
// not cut at the root, which would name another file than the one typed.
// "/" counts as a separator wherever "\" does.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct TargetPathContext {
    // The folder of the launcher, Kobachi.exe's folder ("D:\Tools\Kobachi").
    std::wstring LauncherFolder;
    // The environment's value of a name, nothing when it has none.
    std::function<std::optional<std::wstring>(const std::wstring& name)> Environment;
};

// The path the system is given for a stored one; nothing when it does not
// resolve (a ".." above the root, or a relative path with no launcher folder
// to be relative to). An empty path stays empty.
std::optional<std::wstring> ResolveTargetPath(std::wstring_view stored,
                                              const TargetPathContext& context);

// %NAME% replaced as step 2 above describes.
std::wstring ExpandEnvironmentNames(std::wstring_view text, const TargetPathContext& context);

// The form a dropped or picked path on the launcher's own drive is stored in
// when the launcher registers portably: ".\x" inside the launcher's folder
// ("." for the folder itself), "\x" elsewhere on its drive ("\" for the
// drive's root, which "D:" also names). Any other path comes back as it is.
std::wstring PortableTargetPath(const std::wstring& absolute, const std::wstring& launcherFolder);

// The folder part of a stored path as text: ".\tools\app.exe" gives
// ".\tools", "%TEMP%\x.exe" "%TEMP%", "\x.exe" "\". Empty when the path has
// no folder part.
std::wstring StoredFolderPart(std::wstring_view stored);

// The drive letter of a path that starts with one ("D:\x", "d:"), in upper
// case; nothing for any other path (UNC, relative, \\?\).
std::optional<wchar_t> DriveLetterOf(std::wstring_view path);

// A resolved path on another drive letter than the launcher's, put on the
// launcher's drive: "D:\tools\x.exe" with the launcher in "E:\Kobachi" gives
// "E:\tools\x.exe". Nothing when either has no drive letter or both have the
// same.
std::optional<std::wstring> OnLauncherDrive(std::wstring_view resolved,
                                            const std::wstring& launcherFolder);

// A stored text that starts with the drive letter `from` (in either case)
// and a colon, with that letter changed to `to`; nothing for any other text.
// An icon text ("D:\x.exe,0") starts with its path, so it is changed too.
std::optional<std::wstring> WithDriveLetter(std::wstring_view stored, wchar_t from, wchar_t to);
