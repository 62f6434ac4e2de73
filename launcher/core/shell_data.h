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

// Writes the nine keys in the store's key order as one save. False when that
// save failed: the section in the file is then as it was. Nothing is shown;
// the caller tells the user (ReportSaveFailure, save_failure.h). Inside a
// batch of the caller's the keys join it, and its save decides.
bool WriteShellData(const clsIniFileManager& ini, const std::wstring& section,
                    const ShellData& record);

// Every slot a page can have (the two-digit form names 100).
constexpr int SlotsPerPage = 100;

// Deletes the sections of all the page's slots by name, as one save: also
// those beyond the grid's present size, and any second copy a hand edit made,
// so that a page given this id later starts empty. False when the save failed.
bool DeletePageSections(const clsIniFileManager& ini, int pageId);

// How a text value is stored so that it reads back unchanged: the profile
// routines drop blanks around a value and one pair of enclosing quotes.
std::wstring StoredIniText(const std::wstring& value);
