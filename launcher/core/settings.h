#pragma once
// The in-memory mirror of the [Settings] section of Kobachi.ini, one field per
// key. Switches hold 0 or 1 and are tested against 1. Portable.

#include "hotkey_combinations.h"

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>

// The defaults are those of SettingsKeys.
struct SettingsRecord {
    SettingsRecord();

    int Top;
    int Left;
    int ButtonX;
    int ButtonY;
    int PageNum;
    int LastPage;
    int AlwaysOnTop;
    int TopWindowFlag;
    std::wstring UR;
    std::wstring UL;
    std::wstring DR;
    std::wstring DL;
    float Wait;
    int MouseShow;
    int HideRun;
    int UseHotkey;
    int HotkeyModifiers;
    int HotkeyKey;
    std::wstring StartUpName;
    int UsePageShortcut;
    int AdjustWindow;
    int AdjustX;
    int AdjustY;
    int PositionMemorized;
    int ExistCeck;
    // Dropped and picked targets on the launcher's drive are stored without
    // the drive letter (target_path_rules.h).
    int UsePortablePath;

    bool operator==(const SettingsRecord&) const = default;

    // Brings values that a hand-edited file may hold back into the ranges the
    // launcher works with; see KeepGridInRange for the grid.
    void KeepInRange();
};

constexpr int MinButtonX = 4;
constexpr int MinButtonY = 1;
constexpr int MaxSlots = 100; // the two-digit slot form names 100 slots
constexpr int MinPageNum = 1;
constexpr int MaxPageNum = 100;

// Keeps a grid at MinButtonX columns and MinButtonY rows or more and at most
// MaxSlots slots. The columns are kept as asked (up to MaxSlots / MinButtonY);
// the rows give way.
void KeepGridInRange(int& buttonX, int& buttonY);

// The keys of [Settings]: one row per field of SettingsRecord with its key
// name and its default, in the order the settings are saved (so a settings
// file made from nothing lists them in this order). Defaults, reading and
// writing all come from this one table.
struct WholeNumberKey {
    int SettingsRecord::*field;
    int fallback;
};
struct SingleKey {
    float SettingsRecord::*field;
    float fallback;
};
struct TextKey {
    std::wstring SettingsRecord::*field;
    const wchar_t* fallback;
};
struct SettingsKey {
    const wchar_t* name;
    std::variant<WholeNumberKey, SingleKey, TextKey> type;
};
std::span<const SettingsKey> SettingsKeys();

// Reads every key: `read(name, fallback)` gives the stored text, or
// `fallback` (the default as text) when the key is missing. Text that is no
// number reads as the default of a number key.
using ReadSettingText =
    std::function<std::wstring(const wchar_t* name, const std::wstring& fallback)>;
SettingsRecord ReadSettings(const ReadSettingText& read);

// Writes every key in the table's order, numbers as decimal text.
using WriteSettingText = std::function<void(const wchar_t* name, const std::wstring& text)>;
void WriteSettings(const SettingsRecord& settings, const WriteSettingText& write);
// Writes only the keys of these fields, in the order given, as WriteSettings
// writes them: a partial save (the grid's size, the page count) by the table.
void WriteSettingsFields(const SettingsRecord& settings,
                         std::initializer_list<int SettingsRecord::*> fields,
                         const WriteSettingText& write);
