#pragma once
// The settings dialog's window class and control ids, shared with its tests.
// Every id is unique in the whole dialog, whichever panel holds the control.
// Portable.

namespace SettingIds {

inline constexpr const wchar_t* ClassName = L"KobachiSetting";
inline constexpr const wchar_t* PanelClassName = L"KobachiSettingPanel";

enum : int {
    Command1 = 1, // "O    K" (IDOK)
    Command2 = 2, // "キャンセル" (IDCANCEL)
    Combo3 = 1000,

    Pasteboard1_0 = 1100, // the three pages, + the page index
    Pasteboard1_1,
    Pasteboard1_2,

    // Page 0, "表示関連"
    Frame3 = 1200,
    chkMouse,
    picMouse,
    Frame1,
    Check1_0, // + the index: Check1(0) to Check1(3)
    Check1_1,
    Check1_2,
    Check1_3,
    Label1_0,
    Label1_1,
    Label1_2,
    Label1_3,
    Text1,
    chkHotKey,
    picHotKey,
    Combo1,
    Label5,
    Combo2,
    chkAlwaysOnTop,
    chkPositionMemorized,
    chkHideRun,
    chkExistCeck,

    // Page 1, "システム"
    Frame5 = 1300,
    chkShortcut,
    Command5,
    chkAdjust,
    Label6_0,
    txtAdjustX,
    Label6_1,
    txtAdjustY,
    Frame2,
    Label4,
    Text2,
    Label3_0,
    Command3,
    Command4,
    Frame6,
    chkCache,
    Command6,
    Label3_1,

    // Page 2, "その他"
    Frame4 = 1400,
    Command7,
    Label2,
    Command8,        // "復元...": the snapshots of the two INI files
    chkPortablePath, // targets on the launcher's drive stored without the letter
};

} // namespace SettingIds
