#pragma once
// A launcher working on a big button store, and what the store held when the
// test made it: every record by section, to be checked against the file after
// the launcher saved, failed to save or was killed.

#include "fixtures.h"
#include "grid_window.h"
#include "install_folder.h"
#include "launcher.h"
#include "menu_probe.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace store {

// The nine keys of a button in the store's order, as code page bytes.
constexpr size_t KeyCount = 9;
extern const char* const Keys[KeyCount];
using Record = std::array<std::string, KeyCount>;
using Records = std::map<std::string, Record>; // by section

std::string Section(int page, int slot);
// A button of the store, distinct for every page and slot and about 590
// bytes long as stored, like one with real paths and a description.
Record MakeRecord(int page, int slot, const std::string& mark = "");
// The store file for these records, CR LF, in section order.
std::string StoreBytes(const Records& records);
Records FullStore(int pages, int slots);

// The button clipboard text of a record.
std::string ClipboardText(const Record& record);

// Polls `condition` every few hundred microseconds; for moments that last
// only milliseconds. Pumps nothing.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// What a check of the file found.
struct Check {
    bool ok = true;
    std::string problem;
};
// Every record of `expected` is in the file unchanged, except the one of
// `changing`, which is wholly `before` or wholly `after`; `tookAfter` says which.
Check CheckStore(const std::string& fileBytes, const Records& expected, const std::string& changing,
                 const Record& before, const Record& after, bool& tookAfter);

class StoreTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Writes Kobachi.ini with these [Settings] lines and the store, starts the
    // launcher and waits for its window; no message box may come up.
    void Start(const std::wstring& settingsLines, const std::string& storeBytes);
    void StartProgram();
    // Starts the program and returns as soon as its window shows.
    void StartQuickly();
    POINT CellCentre(int column, int row) const;
    // Right-clicks a cell and chooses an item of its button menu by its access key.
    void ChooseFromButtonMenu(int column, int row, WORD accessKey);
    // Right-clicks the page title and chooses from the page-settings menu.
    void ChooseFromPageSettingMenu(WORD accessKey);
    void ChooseFromOpenMenu(WORD accessKey);
    // Right-clicks a cell and waits for its menu, or the title for the
    // page-settings menu.
    void OpenButtonMenu(int column, int row);
    void OpenPageSettingMenu();
    // Whether the launcher's window answers within a second.
    bool Responds();

    e2e::InstallFolder folder;
    e2e::Launcher launcher{folder};
    grid::MainParts parts;
};

} // namespace store
