#pragma once
// A launcher started on a prepared button store, and the ways a user reaches
// its grid: clicks on cells, the button menu, the clipboard.

#include "desktop.h"
#include "fixtures.h"
#include "grid_window.h"
#include "install_folder.h"
#include "launcher.h"
#include "menu_probe.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace use {

// The nine keys of a button, by key name.
using Button = std::map<std::wstring, std::wstring>;
Button MakeButton(const std::wstring& name, const std::wstring& fileName,
                  const std::wstring& folderPath, const std::wstring& icon);
std::wstring SectionText(int page, int slot, const Button& button);
std::wstring SectionName(int page, int slot);

// The clipboard as another program would set and read it.
void SetClipboardBytes(const std::string& bytes);
void SetClipboardPictureOnly();
void EmptyTheClipboard();
// The CF_TEXT bytes up to their terminating NUL, or nothing.
std::optional<std::string> ClipboardTextBytes();

std::wstring WindowsFolder();
// The short name the volume gives a file or folder (the last part of its
// short path); empty when it gives none.
std::wstring ShortFileNameOf(const std::wstring& path);

class UseTest : public ::testing::Test {
protected:
    void TearDown() override;

    void StartWith(const std::wstring& shellData, const std::wstring& settingsLines = L"");

    POINT CellCentre(int column, int row) const;
    void ClickCell(int column, int row, bool rightButton = false);
    // Moves the pointer and waits until it is there, so that a press that
    // follows lands on the cell and not where the pointer was before.
    void PointTo(POINT screenPoint) const;
    // Right-clicks the cell and reads the button menu that opens.
    std::vector<e2e::ProbedMenuItem> OpenButtonMenu(int column, int row);
    // Chooses an item of the open menu by its access letter.
    void Choose(WORD letter);
    void CloseMenu();
    // The nine keys of a slot's section as the button store holds them.
    Button StoredButton(int page, int slot) const;
    std::wstring Stored(int page, int slot, const std::wstring& key) const;
    // The launcher writes a section key by key: waits until the whole record
    // is there, then compares.
    void ExpectStored(int page, int slot, const Button& expected) const;
    // The launcher's visible dialog (class #32770) other than a message box.
    HWND WaitForDialog() const;
    // A file of one byte at `relative` in the install folder, its folders
    // made; returns its full path.
    std::wstring MakeFile(const std::wstring& relative) const;

    e2e::InstallFolder folder;
    e2e::Launcher launcher{folder};
    grid::MainParts parts;
};

const e2e::ProbedMenuItem* FindItem(const std::vector<e2e::ProbedMenuItem>& items,
                                    const std::wstring& caption);

} // namespace use
