#pragma once
// The button store ShellData.ini: the sections of the buttons (shell_data_keys.h)
// read and written through an INI file.

#include "ini_file_manager.h"
#include "shell_data_keys.h"

#include <string>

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
