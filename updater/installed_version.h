#pragma once
// The version of the installed program, from its version resource: what a
// signed update must be newer than.

#include <optional>
#include <string>

// The fixed file version of the program file as a version text: major, the
// minor number in two digits, and the revision and build numbers only when
// they are not 0 (1.20, 1.05, 1.21.3). Nothing when the file has no version
// resource.
std::optional<std::wstring> InstalledVersionText(const std::wstring& programPath);
