#pragma once
// Shortcut files (.lnk) as the shell reads them.

#include <string>

namespace e2e {

// The target path stored in a shortcut file, read through IShellLinkW as it
// stands (environment strings not expanded); empty when it cannot be read.
std::wstring ShortcutTarget(const std::wstring& linkPath);

} // namespace e2e
