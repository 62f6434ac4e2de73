/*
 * Starts the launcher and keeps its settings in namespace globals, moving each field to and from
 * Kobachi.ini by its own key. Main sets the INI paths first, since loading reads through them,
 * then loads the settings and fills the hot-key tables before the main form loads and runs its
 * message loop. Small helpers convert whole numbers and text, so that loading and saving are plain
 * lists of keys. The two lists cover the same keys and have to stay in step.
 */
#include "main_module.h"

#include "frm_main.h"
#include "number_text.h"
#include "version_text.h"

#include <windows.h>

namespace mdlMain {

clsIniFileManager SettingsIni;
clsIniFileManager ShellDataIni;
SettingsRecord Settings;
int HotkeyModifierTable[HotkeyModifierCount];
int HotkeyKeyTable[HotkeyKeyCount];
bool DirectEntryMode = false;

const wchar_t* const CopyRightText = L"Copyright (C) Kobachi developers";

namespace {

const wchar_t* const ProductSection = L"Kobachi";
const wchar_t* const SettingsSection = L"Settings";

void ShowGreeting(const wchar_t* text) {
    MessageBoxW(nullptr, text, L"Kobachi", MB_OK);
}

// The stored version counts as a first run when it is missing, blank or reads
// as the number 0; any other text that differs from ours is another version.
bool IsFirstRunVersion(const std::wstring& stored) {
    if (stored.find_first_not_of(L" \t") == std::wstring::npos)
        return true;
    auto number = ParseSingle(stored);
    return number && *number == 0.0f;
}

void Greet(const std::wstring& storedVersion) {
    // Tested before the comparison below, because a stored "0" differs from the current version
    // text too and belongs to the first-run greeting.
    if (IsFirstRunVersion(storedVersion))
        ShowGreeting(L"初めての起動だね！\r\nこれからよろしくぅ(^o^)丿");
    else if (storedVersion != GetVersionText())
        ShowGreeting(L"バージョンアップ！\r\n使ってくれてありがとね！(￣▽￣)ゞ");
}

// The fallback is used twice: as text when the key is missing, and as the parser's result when the
// stored text is not a whole number. With a fallback of 5, both a missing key and "abc" give 5.
int ReadWhole(const wchar_t* key, int fallback) {
    return ParseWholeNumber(SettingsIni.GetSetting(SettingsSection, key, std::to_wstring(fallback)),
                            fallback);
}

std::wstring ReadText(const wchar_t* key, const std::wstring& fallback) {
    return SettingsIni.GetSetting(SettingsSection, key, fallback);
}

void WriteWhole(const wchar_t* key, int value) {
    SettingsIni.SaveSetting(SettingsSection, key, std::to_wstring(value));
}

void WriteText(const wchar_t* key, const std::wstring& value) {
    SettingsIni.SaveSetting(SettingsSection, key, value);
}

} // namespace

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    // The returned length excludes the terminating null. A failure returns 0, which leaves the
    // path empty and makes the function return an empty string.
    DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder(path, length);
    size_t slash = folder.find_last_of(L"\\/");
    // Cuts off the slash as well, so callers add their own backslash before a file name.
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

std::wstring GetVersionText() {
    ProgramVersion version = ReadProgramVersion();
    return FormatVersionText(version.Major, version.Minor);
}

void LoadSettings() {
    // The default "0" turns a missing Version key into a first run. The greeting compares against
    // the version stored by the last save, so it has to happen before this run saves its own.
    Greet(SettingsIni.GetSetting(ProductSection, L"Version", L"0"));
    SettingsIni.GetSetting(ProductSection, L"CopyRight"); // read and not used

    // A freshly built record supplies the fallback for each key, so the defaults are defined only
    // in SettingsRecord and not repeated here.
    const SettingsRecord defaults;
    SettingsRecord& s = Settings;
    s.Top = ReadWhole(L"Top", defaults.Top);
    s.Left = ReadWhole(L"Left", defaults.Left);
    s.ButtonX = ReadWhole(L"ButtonX", defaults.ButtonX);
    s.ButtonY = ReadWhole(L"ButtonY", defaults.ButtonY);
    s.PageNum = ReadWhole(L"PageNum", defaults.PageNum);
    s.LastPage = ReadWhole(L"LastPage", defaults.LastPage);
    s.AlwaysOnTop = ReadWhole(L"AlwaysOnTop", defaults.AlwaysOnTop);
    s.TopWindowFlag = ReadWhole(L"TopWindowFlag", defaults.TopWindowFlag);
    s.UR = ReadText(L"UR", defaults.UR);
    s.UL = ReadText(L"UL", defaults.UL);
    s.DR = ReadText(L"DR", defaults.DR);
    s.DL = ReadText(L"DL", defaults.DL);
    // Wait is a fraction, so its default is formatted to text for the lookup and parsed back. The
    // second use of the default covers stored text that does not parse.
    s.Wait = ParseSingle(ReadText(L"Wait", FormatSingle(defaults.Wait)), defaults.Wait);
    s.MouseShow = ReadWhole(L"MouseShow", defaults.MouseShow);
    s.HideRun = ReadWhole(L"HideRun", defaults.HideRun);
    s.UseHotkey = ReadWhole(L"UseHotkey", defaults.UseHotkey);
    s.HotkeyModifiers = ReadWhole(L"HotkeyModifiers", defaults.HotkeyModifiers);
    s.HotkeyKey = ReadWhole(L"HotkeyKey", defaults.HotkeyKey);
    s.StartUpName = ReadText(L"StartUpName", defaults.StartUpName);
    s.UsePageShortcut = ReadWhole(L"UsePageShortcut", defaults.UsePageShortcut);
    s.AdjustWindow = ReadWhole(L"AdjustWindow", defaults.AdjustWindow);
    s.AdjustX = ReadWhole(L"AdjustX", defaults.AdjustX);
    s.AdjustY = ReadWhole(L"AdjustY", defaults.AdjustY);
    s.PositionMemorized = ReadWhole(L"PositionMemorized", defaults.PositionMemorized);
    // The key's spelling is part of the file format and matches the one used when saving. Changing
    // it in one place would make the stored value unreachable.
    s.ExistCeck = ReadWhole(L"ExistCeck", defaults.ExistCeck);
    // Must follow the last read, as it works on the whole record and stored values can be edited
    // by hand.
    s.KeepInRange();

    DirectEntryMode = false;
}

void SaveSettings() {
    const SettingsRecord& s = Settings;
    // Storing the current version keeps the next start from greeting again, unless the program's
    // version has changed by then.
    SettingsIni.SaveSetting(ProductSection, L"Version", GetVersionText());
    SettingsIni.SaveSetting(ProductSection, L"CopyRight", CopyRightText);
    WriteWhole(L"Top", s.Top);
    WriteWhole(L"Left", s.Left);
    WriteWhole(L"AdjustWindow", s.AdjustWindow);
    WriteWhole(L"AdjustX", s.AdjustX);
    WriteWhole(L"AdjustY", s.AdjustY);
    WriteWhole(L"ButtonX", s.ButtonX);
    WriteWhole(L"ButtonY", s.ButtonY);
    WriteWhole(L"PageNum", s.PageNum);
    // Taken from the form, not the record, because the form knows the page now shown. The record's
    // own LastPage is left unchanged by saving.
    WriteWhole(L"LastPage", MainForm().CurrentPage);
    WriteWhole(L"AlwaysOnTop", s.AlwaysOnTop);
    WriteWhole(L"TopWindowFlag", s.TopWindowFlag);
    WriteWhole(L"PositionMemorized", s.PositionMemorized);
    WriteWhole(L"ExistCeck", s.ExistCeck);
    WriteText(L"UR", s.UR);
    WriteText(L"UL", s.UL);
    WriteText(L"DR", s.DR);
    WriteText(L"DL", s.DL);
    // Uses the same number format as the default in LoadSettings, so that ParseSingle can read the
    // value back.
    WriteText(L"Wait", FormatSingle(s.Wait));
    WriteWhole(L"MouseShow", s.MouseShow);
    WriteWhole(L"HideRun", s.HideRun);
    WriteWhole(L"UseHotkey", s.UseHotkey);
    WriteWhole(L"HotkeyModifiers", s.HotkeyModifiers);
    WriteWhole(L"HotkeyKey", s.HotkeyKey);
    WriteWhole(L"UsePageShortcut", s.UsePageShortcut);
    WriteText(L"StartUpName", s.StartUpName);
}

void InitHotkeyTables() {
    // Index order is the order of the names in the settings dialog's list.
    static constexpr int Alt = MOD_ALT, Ctrl = MOD_CONTROL, Shift = MOD_SHIFT, Win = MOD_WIN;
    // The fifteen rows are all the non-empty combinations of the four modifiers: singles, pairs,
    // triples, then all four. Index 10, for example, is Ctrl | Shift | Alt. A moved row would no
    // longer match its name in the dialog.
    static constexpr int Modifiers[HotkeyModifierCount] = {Ctrl,
                                                           Shift,
                                                           Alt,
                                                           Win,
                                                           Ctrl | Shift,
                                                           Ctrl | Alt,
                                                           Ctrl | Win,
                                                           Shift | Alt,
                                                           Shift | Win,
                                                           Alt | Win,
                                                           Ctrl | Shift | Alt,
                                                           Ctrl | Shift | Win,
                                                           Ctrl | Alt | Win,
                                                           Shift | Alt | Win,
                                                           Ctrl | Shift | Alt | Win};
    for (int i = 0; i < HotkeyModifierCount; ++i)
        HotkeyModifierTable[i] = Modifiers[i];
    // A letter's virtual-key code is its capital ASCII code, so index 0 gives 65 for A and index
    // 25 would give 90 for Z.
    for (int i = 0; i < HotkeyKeyCount; ++i)
        HotkeyKeyTable[i] = 'A' + i;
}

int Main() {
    std::wstring folder = ProgramFolder();
    SettingsIni.IniFileName(folder + L"\\Kobachi.ini");
    ShellDataIni.IniFileName(folder + L"\\ShellData.ini");
    LoadSettings();
    InitHotkeyTables();
    frmMain& form = MainForm();
    // Needs the loaded settings: a HideRun of 1 passes false, and any other value passes true.
    form.Load(Settings.HideRun != 1);
    return form.RunMessageLoop();
}

} // namespace mdlMain
