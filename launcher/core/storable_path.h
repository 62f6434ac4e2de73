#pragma once
// The button store keeps its texts in the ANSI code page (932): a path with
// characters that code page lacks (résumé.pdf) would be stored altered and
// never found again. Such a path is stored by its short (8.3) name, which the
// system makes of ASCII characters and which reaches the same file.

#include <functional>
#include <optional>
#include <string>

// The short name of an existing file or folder, or the empty text when the
// volume gives none (GetShortPathNameW).
std::wstring ShortPathName(const std::wstring& path);

// The path that a stored short name stands for, when the code page cannot
// hold it (a button's name is made from it); otherwise `path` itself.
std::wstring NamingPath(const std::wstring& path);

using ShortNameLookup = std::function<std::wstring(const std::wstring& path)>;

// The form of `path` that the button store keeps unchanged: the path itself
// when the code page holds it; otherwise, for a full path, the path with each
// file or folder name that the code page cannot hold replaced by its short
// name. Nothing when that cannot be done (a missing file, a relative path, a
// volume without short names, which gives the long name back).
std::optional<std::wstring> StorablePath(const std::wstring& path,
                                         const ShortNameLookup& shortName = ShortPathName);

// An icon text (path,index) whose path is made storable the same way.
std::optional<std::wstring> StorableIconText(const std::wstring& iconText,
                                             const ShortNameLookup& shortName = ShortPathName);
