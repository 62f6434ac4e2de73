#pragma once
// The version box's window class and control ids, shared with its tests.
// Portable.

namespace VersionIds {

inline constexpr const wchar_t* ClassName = L"KobachiVersion";

enum : int {
    Command2 = 2, // "O K", the cancel button (IDCANCEL)
    Picture1 = 2000,
    Label1,
    lbVersion,
    lbMAL,
    Label3,
    Label4,
    lbURL,
    Label6,
    lbUpdate,
    Label7,
};

} // namespace VersionIds
