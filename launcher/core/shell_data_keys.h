#pragma once
// The record of one button and the keys of its section in the button store
// ShellData.ini: one section per page id and slot, named by the two-digit
// forms, "03_11". The key table is the one list of the store's keys: reading,
// writing and the property dialog's bindings all come from it. Portable.

#include <span>
#include <string>
#include <string_view>

struct ShellData {
    std::wstring FileName;   // the target: a file, a folder, a drive root or a command
    std::wstring FolderPath; // the working folder for the run
    std::wstring Icon;       // path,index
    std::wstring Verb = L"open";
    std::wstring Name;    // caption under the icon
    std::wstring ToolTip; // description shown as the tooltip
    int WindowSize = 1;   // show command of the started program
    std::wstring Parameter;
    bool Existence = false; // false: an empty slot

    bool operator==(const ShellData&) const = default;
};

// The record of an empty slot; deleting a button writes it into the slot.
inline const ShellData EmptyShellData{};

// Section name of a slot: two-digit page id, "_", two-digit slot number.
std::wstring ShellDataSection(int pageId, int slot);
// Whether a section name is such a name ("03_11").
bool IsShellDataSection(std::wstring_view name);

// One key of a button's section: a text field, the Existence switch or the
// WindowSize show command.
enum class ShellDataKind { Text, Existence, WindowSize };
struct ShellDataKey {
    const wchar_t* name;
    ShellDataKind kind;
    std::wstring ShellData::*text; // the field of a text key, null for the other two
};

// The nine keys in the order they are written.
inline constexpr ShellDataKey ShellDataKeyTable[] = {
    {L"Name", ShellDataKind::Text, &ShellData::Name},
    {L"FolderPath", ShellDataKind::Text, &ShellData::FolderPath},
    {L"FileName", ShellDataKind::Text, &ShellData::FileName},
    {L"ToolTip", ShellDataKind::Text, &ShellData::ToolTip},
    {L"Verb", ShellDataKind::Text, &ShellData::Verb},
    {L"Existence", ShellDataKind::Existence, nullptr},
    {L"WindowSize", ShellDataKind::WindowSize, nullptr},
    {L"Parameter", ShellDataKind::Text, &ShellData::Parameter},
    {L"Icon", ShellDataKind::Text, &ShellData::Icon},
};
constexpr std::span<const ShellDataKey> ShellDataKeys() {
    return ShellDataKeyTable;
}

// The key of a text field, and of the two keys of their own kind.
constexpr const wchar_t* ShellDataKeyName(std::wstring ShellData::*field) {
    for (const ShellDataKey& key : ShellDataKeyTable)
        if (key.kind == ShellDataKind::Text && key.text == field)
            return key.name;
    return nullptr;
}
constexpr const wchar_t* ShellDataKeyName(ShellDataKind kind) {
    for (const ShellDataKey& key : ShellDataKeyTable)
        if (key.kind == kind)
            return key.name;
    return nullptr;
}

// A key's value as the store holds it: text in its stored form
// (StoredIniText), Existence as True or False, WindowSize as a number.
std::wstring StoredShellDataValue(const ShellData& record, const ShellDataKey& key);
// The stored text of a key into the record. Existence reads True and False in
// any case, or a number (non-zero is true); WindowSize a show command 0 to 11;
// anything else reads as the key's default.
void ReadShellDataValue(ShellData& record, const ShellDataKey& key, const std::wstring& text);
// What a missing key reads as.
std::wstring DefaultShellDataText(const ShellDataKey& key);

// How a text value is stored so that it reads back unchanged: the profile
// routines drop blanks around a value and one pair of enclosing quotes.
std::wstring StoredIniText(const std::wstring& value);
