#pragma once
// Settings-file fixtures shared by the end-to-end tests.

#include "kobachi_version.h"

#include <string>

namespace e2e {

// A settings file that an earlier run of this version saved, with the given
// extra [Settings] lines, so that no greeting comes up.
inline std::wstring SavedSettings(const std::wstring& settingsLines = L"") {
    return L"[Kobachi]\nVersion=" KOBACHI_VERSION_TEXT_W L"\nCopyRight=x\n[Settings]\n" +
           settingsLines;
}

} // namespace e2e
