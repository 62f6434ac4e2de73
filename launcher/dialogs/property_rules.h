#pragma once
// The rules of the button property dialog, apart from its window: the text
// boxes and the button-store keys they are bound to, the window-size list,
// and what OK writes in which order. Portable.

#include "shell_data_keys.h"

#include <array>
#include <string>
#include <vector>

namespace PropertyRules {

// The six text boxes in index order (Text1(0) to Text1(5)).
enum Field { NameField, ToolTipField, FileNameField, FolderPathField, ParameterField, VerbField };
constexpr int FieldCount = 6;
// The key each box carries in its tag.
constexpr std::array<const wchar_t*, FieldCount> FieldKeys = {
    ShellDataKeyName(&ShellData::Name),      ShellDataKeyName(&ShellData::ToolTip),
    ShellDataKeyName(&ShellData::FileName),  ShellDataKeyName(&ShellData::FolderPath),
    ShellDataKeyName(&ShellData::Parameter), ShellDataKeyName(&ShellData::Verb)};
// The boxes' names as their labels show them, and the icon's.
constexpr std::array<const wchar_t*, FieldCount> FieldCaptions = {
    L"名前", L"説明", L"ファイル名", L"作業フォルダ", L"コマンドライン", L"実行方法"};
constexpr const wchar_t* IconCaption = L"アイコン";
// The boxes that hold paths, which may be stored by their short names.
constexpr bool IsPathField(int field) {
    return field == FileNameField || field == FolderPathField;
}
constexpr const wchar_t* WindowSizeKey = ShellDataKeyName(ShellDataKind::WindowSize);
constexpr const wchar_t* IconKey = ShellDataKeyName(&ShellData::Icon);

// The window-size list of Combo1, by list position.
constexpr std::array<const wchar_t*, 3> WindowSizeEntries = {L"通常のウィンドウ", L"最大化",
                                                             L"最小化"};
// Stored show command → list position: 1 → 0, 3 → 1, 6 → 2, anything else 0.
int WindowSizeListPosition(int windowSize);
// The list position of the entry the box's text names exactly, or -1 for a
// text typed into the box that names no entry.
int WindowSizeEntryOf(const std::wstring& text);
// List position → show command to store: 1 → 3, 2 → 6, anything else 1.
int WindowSizeForListPosition(int position);

// What the dialog holds when OK is pressed.
struct DialogFields {
    std::array<std::wstring, FieldCount> Texts;
    int WindowSizePosition = 0;
    std::wstring IconText; // empty: no icon was chosen in the dialog
};

struct KeyWrite {
    std::wstring Key;
    std::wstring Value;
    bool operator==(const KeyWrite&) const = default;
};

struct OkWrites {
    std::vector<KeyWrite> Keys; // in the order they are written
    bool SaveStrip = false;     // the working copy becomes the page's strip
};

// Edit mode: every box, empty ones included, then WindowSize, then Icon; the
// strip is saved.
OkWrites EditModeWrites(const DialogFields& fields);
// Direct entry, after the typed path was registered: only the boxes that are
// not empty, then WindowSize; Icon and the strip only when an icon was chosen,
// otherwise what the registration made stays.
OkWrites DirectEntryWrites(const DialogFields& fields);

// The working folder that retry in the folder check writes: a target of
// exactly three characters is a drive root and is its own folder; any other
// target gives its containing folder.
std::wstring FolderForRetry(const std::wstring& target, const std::wstring& containingFolder);

} // namespace PropertyRules
