#pragma once
// The restore list's window class and control ids, shared with its tests.
// Portable.

namespace RestoreIds {

inline constexpr const wchar_t* ClassName = L"KobachiRestore";

enum : int {
    Command1 = 1, // "復元" (IDOK: Enter presses it)
    Command2 = 2, // "キャンセル" (IDCANCEL: Esc)
    Label1 = 3000,
    List1,
    Header0, // + the column: the column captions above the list
    Header1,
    Header2,
    Header3,
};

} // namespace RestoreIds
