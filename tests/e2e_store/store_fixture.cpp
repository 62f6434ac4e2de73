/*
 * Builds stores of button records, writes them as ini or clipboard text, and drives the launcher
 * through its windows and menus. A test makes its Records, turns them into bytes with StoreBytes
 * and hands these to Start, which writes both files before the launcher runs. Starting fills
 * `parts`, which the click helpers rely on, so a start must come before them. After a kill,
 * CheckStore compares the file left behind with the same Records.
 */
#include "store_fixture.h"

#include "desktop.h"
#include "ini_document.h"

#include <thread>

using namespace e2e;

namespace store {

// A Record holds its values in this order, and ClipboardText and the tests use bare indexes into
// it (0 Name, 3 ToolTip, 7 Parameter), so reordering the keys means changing those too.
const char* const Keys[KeyCount] = {"Name",      "FolderPath", "FileName",  "ToolTip", "Verb",
                                    "Existence", "WindowSize", "Parameter", "Icon"};

// Page 0, slot 7 gives "00_07". With two digits each, the names sort by page and then by slot.
std::string Section(int page, int slot) {
    char name[16];
    wsprintfA(name, "%02d_%02d", page, slot);
    return name;
}

// The section name and `mark` go into the caption, folder, description and parameters, so records
// of two slots, or two saves of one slot, differ in several fields and a mixture shows. The 330
// letters give the store its bulk.
Record MakeRecord(int page, int slot, const std::string& mark) {
    std::string id = Section(page, slot) + mark;
    std::string notepad = ToAnsiBytes(grid::NotepadPath());
    return {ToAnsiBytes(L"ボタン") + id,
            "C:\\Program Files\\Kobachi Sample Tools\\Work Folder " + id + "\\Documents",
            notepad,
            ToAnsiBytes(L"説明: ") + id + " " + std::string(330, 'd'),
            "open",
            "True",
            "1",
            "/option " + id + " \"C:\\Program Files\\Kobachi Sample Tools\\settings.ini\"",
            notepad + ",0"};
}

std::string StoreBytes(const Records& records) {
    std::string bytes;
    for (const auto& [section, record] : records) {
        bytes += "[" + section + "]\r\n";
        for (size_t key = 0; key < KeyCount; ++key)
            bytes += std::string(Keys[key]) + "=" + record[key] + "\r\n";
    }
    return bytes;
}

// FullStore(90, 100) makes 9,000 records, from "00_00" to "89_99".
Records FullStore(int pages, int slots) {
    Records records;
    for (int page = 0; page < pages; ++page)
        for (int slot = 0; slot < slots; ++slot)
            records[Section(page, slot)] = MakeRecord(page, slot);
    return records;
}

// The lines follow an order other than that of Keys: FileName, r[2], comes before FolderPath,
// r[1].
std::string ClipboardText(const Record& r) {
    return "Format=KobachiShellData\r\nVersion=1.00\r\nName=" + r[0] + "\r\nFileName=" + r[2] +
           "\r\nFolderPath=" + r[1] + "\r\nIcon=" + r[8] + "\r\nToolTip=" + r[3] +
           "\r\nVerb=" + r[4] + "\r\nExistence=" + r[5] + "\r\nWindowSize=" + r[6] +
           "\r\nParameter=" + r[7] + "\r\n";
}

namespace {

// The "<missing>" default keeps an absent key apart from one that is there but empty.
Record Read(const IniDocument& document, const std::string& section) {
    Record record;
    for (size_t key = 0; key < KeyCount; ++key)
        record[key] = document.Value(section, Keys[key], "<missing>");
    return record;
}

} // namespace

// Stops at the first problem. `tookAfter` is set only once all the other records have passed, so
// the caller has to give it a value beforehand.
Check CheckStore(const std::string& fileBytes, const Records& expected, const std::string& changing,
                 const Record& before, const Record& after, bool& tookAfter) {
    Check check;
    IniDocument document(fileBytes);
    // The loop below visits only expected sections and would not notice an extra one; the count
    // does.
    if (document.SectionCount() != expected.size()) {
        check.ok = false;
        check.problem = "the file holds " + std::to_string(document.SectionCount()) +
                        " sections where " + std::to_string(expected.size()) + " were";
        return check;
    }
    for (const auto& [section, record] : expected) {
        if (section == changing)
            continue;
        if (Read(document, section) != record) {
            check.ok = false;
            check.problem = "[" + section + "] is not as it was";
            return check;
        }
    }
    Record now = Read(document, changing);
    tookAfter = now == after;
    // A record with the new Name but the old ToolTip equals neither side and fails here.
    if (now != before && !tookAfter) {
        check.ok = false;
        check.problem = "[" + changing + "] is neither wholly old nor wholly new";
    }
    return check;
}

// The condition is tested before the clock, so it runs at least once even with a timeout of zero.
// The short sleep lets callers act soon after a change, as the timed kills need.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void StoreTest::TearDown() {
    // An open menu is closed first, because quitting goes through the tray menu.
    if (OpenPopupMenuWindow()) {
        TypeKey(VK_ESCAPE);
        WaitUntil([] { return OpenPopupMenuWindow() == nullptr; });
    }
    if (launcher.IsRunning()) {
        EXPECT_TRUE(launcher.QuitThroughTrayMenu());
    }
}

void StoreTest::Start(const std::wstring& settingsLines, const std::string& storeBytes) {
    folder.WriteText(L"Kobachi.ini", SavedSettings(settingsLines));
    folder.WriteBytes(L"ShellData.ini", storeBytes);
    StartProgram();
}

// A message box ends the wait too, so an unexpected one fails the test at once instead of after 60
// seconds. A failed ASSERT leaves only this function; the caller runs on unless it checks
// HasFatalFailure.
void StoreTest::StartProgram() {
    launcher.Start();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return launcher.HasMessageBox() ||
                   !TopLevelWindows(launcher.ProcessId(), L"KobachiMain").empty();
        },
        60s));
    ASSERT_FALSE(launcher.HasMessageBox());
    parts = grid::FindParts(launcher.MainWindow());
    ASSERT_NE(parts.grid, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return launcher.IsShown(); }));
}

// Polls finely and is content with a visible main window, without StartProgram's wait for IsShown.
// `parts` is found anew, as the handles of a killed launcher are dead.
void StoreTest::StartQuickly() {
    launcher.Start(false);
    HWND window = nullptr;
    ASSERT_TRUE(PollUntil(
        [&] {
            // `window` may still be null here; the assertion after the wait returns before it is
            // used.
            if (launcher.HasMessageBox())
                return true;
            auto windows = TopLevelWindows(launcher.ProcessId(), L"KobachiMain");
            window = windows.empty() ? nullptr : windows.front();
            return window && IsWindowVisible(window);
        },
        60s));
    ASSERT_FALSE(launcher.HasMessageBox());
    parts = grid::FindParts(window);
    ASSERT_NE(parts.grid, nullptr);
}

// If Cell were 40, column 3 would give x = 3 * 40 + 20 = 140 within the grid, then turned into
// screen coordinates.
POINT StoreTest::CellCentre(int column, int row) const {
    POINT point = {column * grid::Cell + grid::Cell / 2, row * grid::Cell + grid::Cell / 2};
    ClientToScreen(parts.grid, &point);
    return point;
}

// Returns once the menu has closed, which does not mean the command has finished; callers wait for
// its effect themselves.
void StoreTest::ChooseFromOpenMenu(WORD accessKey) {
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    TypeKey(accessKey);
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));
}

void StoreTest::OpenButtonMenu(int column, int row) {
    Click(CellCentre(column, row), true);
    ASSERT_TRUE(PollUntil([] { return OpenPopupMenuWindow() != nullptr; }, 10s));
}

void StoreTest::OpenPageSettingMenu() {
    RECT title = grid::ScreenRect(parts.title);
    Click(POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2}, true);
    ASSERT_TRUE(PollUntil([] { return OpenPopupMenuWindow() != nullptr; }, 10s));
}

void StoreTest::ChooseFromButtonMenu(int column, int row, WORD accessKey) {
    OpenButtonMenu(column, row);
    ChooseFromOpenMenu(accessKey);
}

void StoreTest::ChooseFromPageSettingMenu(WORD accessKey) {
    OpenPageSettingMenu();
    ChooseFromOpenMenu(accessKey);
}

// The e2e:: is needed: inside the class the plain name would find this member, which takes no
// arguments.
bool StoreTest::Responds() {
    // As generous as the wait for the start: a big store keeps a loaded
    // machine busy for a while.
    return e2e::Responds(launcher.MainWindow(), 60s);
}

} // namespace store
