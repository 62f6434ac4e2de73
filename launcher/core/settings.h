#pragma once
// The in-memory mirror of the [Settings] section of Kobachi.ini, one field per
// key. Switches hold 0 or 1 and are tested against 1. Portable.

#include <string>

struct SettingsRecord {
    int Top = 0;
    int Left = 0;
    int ButtonX = 5;
    int ButtonY = 3;
    int PageNum = 9;
    int LastPage = 0;
    int AlwaysOnTop = 0;
    int TopWindowFlag = 0;
    std::wstring UR = L"0";
    std::wstring UL = L"0";
    std::wstring DR = L"0";
    std::wstring DL = L"0";
    float Wait = 10.0f;
    int MouseShow = 0;
    int HideRun = 0;
    int UseHotkey = 0;
    int HotkeyModifiers = 3;
    int HotkeyKey = 19;
    std::wstring StartUpName = L"Kobachi";
    int UsePageShortcut = 0;
    int AdjustWindow = 0;
    int AdjustX = 0;
    int AdjustY = 0;
    int PositionMemorized = 0;
    int ExistCeck = 1;

    // Brings values that a hand-edited file may hold back into the ranges the
    // launcher works with; see KeepGridInRange for the grid.
    void KeepInRange();
};

constexpr int MinButtonX = 4;
constexpr int MinButtonY = 1;
constexpr int MaxSlots = 100; // the two-digit slot form names 100 slots
constexpr int MinPageNum = 1;
constexpr int MaxPageNum = 100;
constexpr int HotkeyModifierCount = 15;
constexpr int HotkeyKeyCount = 26;

// Keeps a grid at MinButtonX columns and MinButtonY rows or more and at most
// MaxSlots slots. The columns are kept as asked (up to MaxSlots / MinButtonY);
// the rows give way.
void KeepGridInRange(int& buttonX, int& buttonY);
