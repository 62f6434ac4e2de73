#pragma once
// The record of one button and its section in the button store ShellData.ini:
// one section per page id and slot, named by the two-digit forms, "03_11".

#include "ini_file_manager.h"

#include <string>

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

// Reads the nine keys of a section, each with its default; a missing section
// is an empty slot. Reading never changes the file.
ShellData ReadShellData(const clsIniFileManager& ini, const std::wstring& section);

// Writes the nine keys in the store's key order. False when a key could not be
// written; the keys after it are then left as they were.
bool WriteShellData(const clsIniFileManager& ini, const std::wstring& section,
                    const ShellData& record);

// How a text value is stored so that it reads back unchanged: the profile
// routines drop blanks around a value and one pair of enclosing quotes.
std::wstring StoredIniText(const std::wstring& value);
