// Snapshots through the real program: one appears at the first save of a day
// and one before a page deletion; a page deleted by mistake comes back
// through the settings dialog's "復元..." list, where a damaged snapshot
// cannot be chosen; and a kill at any moment of a restore leaves, once the
// launcher has started again, either both files as they were or both
// restored.

#include "folder_watch.h"
#include "settings_session.h"

#include "restore_ids.h"
#include "setting_ids.h"
#include "window_shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using namespace e2e;
using settings::ProgramWindow;

namespace {

// Local dates as the launcher names its snapshots: "YYYYMMDD".
std::wstring DateName(int daysFromToday) {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    FILETIME file = {};
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER ticks = {{file.dwLowDateTime, file.dwHighDateTime}};
    // A file time counts units of 100 nanoseconds, 10,000,000 to the second, so one day is
    // 864,000,000,000 of them. The cast comes first to keep the whole product in 64 bits. Going
    // through file time also handles month and year ends: -1 on 1 March gives the last day of
    // February.
    ticks.QuadPart += static_cast<LONGLONG>(daysFromToday) * 24 * 3600 * 10'000'000LL;
    file = {ticks.LowPart, ticks.HighPart};
    SYSTEMTIME day = {};
    FileTimeToSystemTime(&file, &day);
    wchar_t name[16];
    wsprintfW(name, L"%04d%02d%02d", day.wYear, day.wMonth, day.wDay);
    return name;
}

std::wstring Button(int page, int slot, const std::wstring& name) {
    wchar_t section[16];
    // Page 1 and slot 4 give "[01_04]", the section name under which the tests look a button up
    // again.
    wsprintfW(section, L"[%02d_%02d]\n", page, slot);
    return std::wstring(section) + L"Name=" + name + L"\nFileName=" + grid::NotepadPath() +
           L"\nFolderPath=C:\\\nIcon=" + grid::NotepadPath() +
           L",0\nToolTip=\nVerb=open\nExistence=True\nWindowSize=1\nParameter=\n";
}

class Snapshots : public settings::SettingsTest {
protected:
    void TearDown() override {
        // A test that stopped early can leave the restore list open, so it is cancelled before the
        // base class tears down. Posting does not wait for the window to answer.
        for (HWND window : TopLevelWindows(launcher.ProcessId(), RestoreIds::ClassName))
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        settings::SettingsTest::TearDown();
    }

    // The snapshot folders in Backup, sorted by name.
    std::vector<std::wstring> Taken() const {
        std::vector<std::wstring> names;
        // With an error code, a Backup folder that does not exist yet gives an empty list instead
        // of an exception.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(folder.PathOf(L"Backup")), error))
            if (entry.is_directory())
                names.push_back(entry.path().filename().wstring());
        // The names start with date and time, so name order is time order and back() is the newest
        // snapshot.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string InSnapshot(const std::wstring& name, const std::wstring& file) const {
        return folder.ReadBytes(L"Backup\\" + name + L"\\" + file);
    }
    // A snapshot of these files as the launcher writes one.
    void MakeSnapshot(const std::wstring& name, const std::string& settingsBytes,
                      const std::string& storeBytes, bool withManifest = true) const {
        std::filesystem::create_directories(
            std::filesystem::path(folder.PathOf(L"Backup\\" + name)));
        folder.WriteBytes(L"Backup\\" + name + L"\\Kobachi.ini", settingsBytes);
        folder.WriteBytes(L"Backup\\" + name + L"\\ShellData.ini", storeBytes);
        // The manifest holds each file's size in bytes; yesterday's snapshot in the first test
        // gets 23 and 25. Leaving the manifest out is how a test makes a snapshot that the list
        // shows as damaged.
        if (withManifest)
            folder.WriteBytes(L"Backup\\" + name + L"\\Snapshot.ini",
                              "[Snapshot]\r\nKobachi.ini=" + std::to_string(settingsBytes.size()) +
                                  "\r\nShellData.ini=" + std::to_string(storeBytes.size()) +
                                  "\r\n");
    }

    void OpenMenuAt(POINT point) {
        SetForegroundWindow(launcher.MainWindow());
        // The right button opens the context menu. The key for ChooseFromMenu may only be typed
        // once the popup is there, hence the wait.
        Click(point, true);
        ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    }
    void ChooseFromMenu(WORD key) {
        TypeKey(key);
        ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));
    }
    POINT CellCentre(int column, int row) const {
        // The point is first counted in the grid's own client area, then moved to screen
        // coordinates, which the mouse input needs. In row 0 the column equals the slot number.
        POINT point = {column * grid::Cell + grid::Cell / 2, row * grid::Cell + grid::Cell / 2};
        ClientToScreen(parts.grid, &point);
        return point;
    }
    void DeleteButton(int column, int row) {
        OpenMenuAt(CellCentre(column, row));
        ChooseFromMenu('D'); // 削除(&D)
    }
    void DeleteShownPage() {
        OpenMenuAt(CentreOf(parts.title));
        ChooseFromMenu('D');
        // Unlike deleting a button, deleting a page asks first, and nothing is deleted until Yes
        // is answered.
        auto confirm = launcher.WaitForMessageBox();
        ASSERT_TRUE(confirm.has_value());
        ASSERT_EQ(confirm->title, L"ページの削除");
        AnswerMessageBox(*confirm, IDYES);
    }

    // The restore list, opened from the settings dialog's page "その他".
    ProgramWindow OpenRestoreList() {
        ProgramWindow dialog = OpenSettingsWithF1();
        // An empty window tells the caller that the dialog did not open; callers check IsOpen
        // before they go on.
        if (!dialog.IsOpen())
            return {};
        ChoosePage(dialog, 2);
        dialog.Click(SettingIds::Command8);
        // Kept because the dialog owns the restore list and closes with a successful restore, and
        // tests check both.
        settingsDialog = dialog;
        return WaitForWindow(RestoreIds::ClassName);
    }
    static std::vector<std::wstring> Rows(const ProgramWindow& list) {
        HWND box = list.Control(RestoreIds::List1);
        std::vector<std::wstring> rows;
        int count = static_cast<int>(SendMessageW(box, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // LB_GETTEXT takes no buffer length, so a row has to fit in 255 characters and its
            // terminator.
            wchar_t text[256] = {};
            SendMessageW(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        return rows;
    }
    static int Selected(const ProgramWindow& list) {
        return static_cast<int>(SendMessageW(list.Control(RestoreIds::List1), LB_GETCURSEL, 0, 0));
    }
    // The list's row `row` chosen with the keyboard.
    static void Select(const ProgramWindow& list, int row) {
        // Home gives a known start whatever row was selected, so row 3 is Home and three times
        // Down. The keys go to the window with the focus, which must be the list.
        TypeKey(VK_HOME);
        for (int i = 0; i < row; ++i)
            TypeKey(VK_DOWN);
        WaitUntil([&] { return Selected(list) == row; });
    }
    // Enter on the row selected, and Yes to the question.
    void Restore(const ProgramWindow& list) {
        TypeKey(VK_RETURN);
        auto question = launcher.WaitForMessageBox();
        ASSERT_TRUE(question.has_value());
        EXPECT_EQ(question->title, L"設定の復元");
        AnswerMessageBox(*question, IDYES);
        EXPECT_TRUE(list.WaitClosed());
    }

    // Whether a cell's icon place shows nothing but the button face.
    bool IconPlaceIsBlank(int column, int row) const {
        // Looks at the 32 by 32 pixels from (12, 6), which leaves out the caption. A single pixel
        // of another colour means there is an icon.
        ScreenCapture cell = grid::CaptureCell(parts.grid, column, row);
        for (int y = 6; y < 38; ++y)
            for (int x = 12; x < 44; ++x)
                if (cell.At(x, y) != grid::ButtonFace)
                    return false;
        return true;
    }

    ProgramWindow settingsDialog;
};

// LastPage=2 makes "Tools" the page shown at start, so DeleteButton and DeleteShownPage act on
// page 2.
const std::wstring ThreePages =
    L"PageNum=3\nLastPage=2\n[PageNames]\n00=Main\n01=Games\n02=Tools\n";

} // namespace

TEST_F(Snapshots, OneComesAtTheDaysFirstSaveAndBeforeAPageDeletionAndThePageComesBack) {
    // Two buttons on page 0, two on page 1 and three on page 2, seven in all. The test deletes "e"
    // and "f", which leaves "g" alone in slot 2 of page 2.
    std::wstring store = Button(0, 0, L"a") + Button(0, 1, L"b") + Button(1, 0, L"c") +
                         Button(1, 4, L"d") + Button(2, 0, L"e") + Button(2, 1, L"f") +
                         Button(2, 2, L"g");
    folder.WriteText(L"ShellData.ini", store);
    const std::string storeBytes = folder.ReadBytes(L"ShellData.ini");
    // A snapshot from yesterday must not count as today's, so the first save still has to take
    // one.
    const std::wstring yesterday = DateName(-1) + L"-120000";
    MakeSnapshot(yesterday, ToAnsiBytes(L"[Settings]\r\nPageNum=1\r\n"),
                 ToAnsiBytes(L"[00_00]\r\nExistence=True\r\n"));
    const std::wstring damaged = L"20200101-000000";
    MakeSnapshot(damaged, "[Settings]\r\n", "[00_00]\r\n", false);
    StartWith(ThreePages);
    // Read after the start, as StartWith writes this file, and before the first deletion, so it is
    // what the daily snapshot must hold.
    const std::string settingsBytes = folder.ReadBytes(L"Kobachi.ini");
    EXPECT_EQ(Taken(), (std::vector<std::wstring>{damaged, yesterday})) << "a start saves nothing";

    // The first save of the day: the files as they were before it.
    DeleteButton(0, 0);
    ASSERT_TRUE(WaitUntil([&] { return Taken().size() == 3; }));
    const std::wstring daily = Taken().back();
    EXPECT_EQ(daily.substr(0, 8), DateName(0));
    // The folder comes first, its files a moment later.
    EXPECT_TRUE(WaitUntil([&] {
        return InSnapshot(daily, L"ShellData.ini") == storeBytes &&
               InSnapshot(daily, L"Kobachi.ini") == settingsBytes;
    }));
    EXPECT_EQ(InSnapshot(daily, L"ShellData.ini"), storeBytes);
    EXPECT_EQ(InSnapshot(daily, L"Kobachi.ini"), settingsBytes);
    // The snapshot is taken before the store is written. Waiting for the changed store makes sure
    // the first deletion is saved before the second begins.
    ASSERT_TRUE(WaitUntil([&] { return folder.ReadBytes(L"ShellData.ini") != storeBytes; }));
    DeleteButton(1, 0);
    // A deleted button is marked with Existence=False. Once this shows, the store read below holds
    // both deletions.
    ASSERT_TRUE(WaitUntil(
        [&] { return folder.IniValue(L"ShellData.ini", L"02_01", L"Existence") == L"False"; }));
    EXPECT_EQ(Taken().size(), 3u) << "one a day";

    // Before the page goes: a snapshot that still holds it.
    const std::string beforeDeletion = folder.ReadBytes(L"ShellData.ini");
    DeleteShownPage();
    ASSERT_TRUE(WaitUntil([&] { return Setting(L"PageNum") == L"2"; }));
    // No wait is needed here: the snapshot precedes the deletion, so it must exist by the time
    // PageNum reads 2.
    ASSERT_EQ(Taken().size(), 4u);
    const std::wstring preDeletion = Taken().back();
    EXPECT_EQ(InSnapshot(preDeletion, L"ShellData.ini"), beforeDeletion);
    EXPECT_EQ(folder.IniValue(L"ShellData.ini", L"02_02", L"Name"), L"<absent>");

    ProgramWindow list = OpenRestoreList();
    ASSERT_TRUE(list.IsOpen());
    EXPECT_EQ(WindowText(list.Handle()), L"設定の復元");
    EXPECT_EQ(GetWindow(list.Handle(), GW_OWNER), settingsDialog.Handle());
    // Turns "20200101-000000" into "2020/01/01", a tab and "00:00:00"; the hyphen at position 8 is
    // skipped.
    auto date = [](const std::wstring& name) {
        return name.substr(0, 4) + L"/" + name.substr(4, 2) + L"/" + name.substr(6, 2) + L"\t" +
               name.substr(9, 2) + L":" + name.substr(11, 2) + L":" + name.substr(13, 2);
    };
    // Newest first, each with its number of pages and of buttons: 3 and 5 after two deletions, 3
    // and 7 before them, 1 and 1 for yesterday's. The damaged one shows a text in place of the
    // counts.
    EXPECT_EQ(Rows(list), (std::vector<std::wstring>{
                              date(preDeletion) + L"\t3\t5",
                              date(daily) + L"\t3\t7",
                              date(yesterday) + L"\t1\t1",
                              date(damaged) + L"\t破損しています",
                          }));
    EXPECT_EQ(Selected(list), 0);
    EXPECT_TRUE(list.IsEnabled(RestoreIds::Command1));
    Select(list, 3);
    EXPECT_TRUE(WaitUntil([&] { return !list.IsEnabled(RestoreIds::Command1); }))
        << "a damaged snapshot cannot be chosen";
    // Enter must not get round the disabled button. That no question appears can only be seen by
    // waiting a while.
    TypeKey(VK_RETURN);
    EXPECT_FALSE(launcher.WaitForMessageBox(300ms).has_value());
    EXPECT_TRUE(list.IsOpen());
    Select(list, 0);
    EXPECT_TRUE(WaitUntil([&] { return list.IsEnabled(RestoreIds::Command1); }));
    list.SaveScreenshot(L"restore-list");

    // Taken just before the restore, to compare with the snapshot that the restore itself makes of
    // the files it replaces.
    const std::string afterDeletionSettings = folder.ReadBytes(L"Kobachi.ini");
    Restore(list);
    EXPECT_TRUE(settingsDialog.WaitClosed()) << "the restored settings replace the dialog's";
    ASSERT_TRUE(WaitUntil([&] { return Setting(L"PageNum") == L"3"; }));
    EXPECT_EQ(folder.ReadBytes(L"ShellData.ini"), beforeDeletion);
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"PageNames", L"02"), L"Tools");
    // A snapshot of the files before the restore takes it back in turn.
    ASSERT_EQ(Taken().size(), 5u);
    EXPECT_EQ(InSnapshot(Taken().back(), L"Kobachi.ini"), afterDeletionSettings);
    // The window goes on with what was restored: the page shown is "Tools"
    // again, with the one button it had left.
    EXPECT_TRUE(WaitUntil([&] { return !IconPlaceIsBlank(2, 0) && IconPlaceIsBlank(0, 0); }))
        << "the button of slot 2, none in slot 0";
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    EXPECT_EQ(Setting(L"LastPage"), L"2");
}

// The icon cache held the icons of the buttons before the restore; the page
// shows those of the buttons restored.
TEST_F(Snapshots, ARestoredPageShowsTheIconsOfItsRestoredButtons) {
    auto button = [](int slot, const std::wstring& file) {
        wchar_t section[16];
        wsprintfW(section, L"[00_%02d]\n", slot);
        return std::wstring(section) + L"Name=x\nFileName=" + file + L"\nIcon=" + file +
               L",0\nExistence=True\n";
    };
    const std::wstring notepad = grid::NotepadPath();
    const std::wstring own = folder.PathOf(L"Kobachi.exe");
    // Only slot 0 differs between the store and the snapshot. Slots 1 and 2 keep the launcher's
    // icon and Notepad's, so slot 0 can be compared with them before and after.
    folder.WriteText(L"ShellData.ini", button(0, notepad) + button(1, own) + button(2, notepad));
    MakeSnapshot(L"20200101-000000", ToAnsiBytes(SavedSettings(L"")),
                 ToAnsiBytes(button(0, own) + button(1, own) + button(2, notepad)));
    StartWith(L"");
    auto icon = [&](int column) {
        ScreenCapture cell = grid::CaptureCell(parts.grid, column, 0);
        std::vector<COLORREF> pixels;
        for (int y = 6; y < 38; ++y)
            for (int x = 12; x < 44; ++x)
                pixels.push_back(cell.At(x, y));
        return pixels;
    };
    // The cache for page 0 must be on the disk before the restore, or the test would not show that
    // old cached icons are replaced.
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists(L"Cache\\00.bmp"); }));
    ASSERT_TRUE(WaitUntil([&] { return icon(0) == icon(2) && icon(0) != icon(1); }));

    ProgramWindow list = OpenRestoreList();
    ASSERT_TRUE(list.IsOpen());
    Restore(list);
    EXPECT_TRUE(settingsDialog.WaitClosed());
    EXPECT_TRUE(WaitUntil([&] { return icon(0) == icon(1) && icon(0) != icon(2); }))
        << "slot 0 shows the launcher's icon now";
}

// The restore is killed at each of its moments that the folder shows (its
// copies staged, its journal in place, each file moved in), as a crash or the
// task manager would end it; the launcher started again must show both
// files as they were or both as restored, and say which of the two a
// restore cut short came to.
TEST_F(Snapshots, AKillDuringTheRestoreLeavesTheOldFilesOrTheRestoredOnes) {
    // Stores of some megabytes make the copies last long enough to be cut.
    auto bigStore = [](const std::wstring& mark) {
        // 300 buttons with 4,000 padding characters each make about 1.2 million bytes. The mark in
        // the names tells the old store from the new one.
        std::wstring store;
        for (int page = 0; page < 3; ++page)
            for (int slot = 0; slot < 100; ++slot)
                store += Button(page, slot, mark + std::wstring(4000, L'x'));
        return ToAnsiBytes(store);
    };
    const std::string oldStore = bigStore(L"old");
    const std::string newStore = bigStore(L"new");
    // The two settings files differ as well, so a folder with one file old and the other restored
    // matches neither pair below.
    const std::string oldSettings =
        ToAnsiBytes(SavedSettings(L"PageNum=3\nLastPage=0\nUseHotkey=0\n"));
    const std::string newSettings = ToAnsiBytes(SavedSettings(L"PageNum=3\nLastPage=1\n"));

    // The moments follow the order of the restore: both copies staged, the journal renamed into
    // place, then each copy renamed away from its ".new" name, which is the move onto the real
    // file.
    struct Moment {
        const wchar_t* file;
        DWORD action;
    } moments[] = {
        {L"Kobachi.ini.new", FILE_ACTION_ADDED},
        {L"ShellData.ini.new", FILE_ACTION_ADDED},
        {L"Kobachi.restore", FILE_ACTION_RENAMED_NEW_NAME},
        {L"Kobachi.ini.new", FILE_ACTION_RENAMED_OLD_NAME},
        {L"ShellData.ini.new", FILE_ACTION_RENAMED_OLD_NAME},
    };
    std::map<std::wstring, int> outcomes;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(std::wstring(moment.file) + L" " + std::to_wstring(moment.action));
        // Each round starts from the same state, with no snapshots or leftovers of the round
        // before and both files old. Deleting a file that is not there just fails without effect.
        RemoveTree(folder.PathOf(L"Backup"));
        for (const wchar_t* leftover :
             {L"Kobachi.ini.new", L"ShellData.ini.new", L"Kobachi.restore", L"Kobachi.restore.tmp"})
            DeleteFileW(folder.PathOf(leftover).c_str());
        folder.WriteBytes(L"Kobachi.ini", oldSettings);
        folder.WriteBytes(L"ShellData.ini", oldStore);
        MakeSnapshot(L"20200101-000000", newSettings, newStore);
        launcher.StartAndDismissGreeting();
        // The window belongs to a new process each round, so the handles found earlier no longer
        // hold.
        parts = grid::FindParts(launcher.MainWindow());

        ProgramWindow list = OpenRestoreList();
        ASSERT_TRUE(list.IsOpen());
        // The watch starts after the launcher has settled and before the restore is confirmed, so
        // it misses none of the restore's changes.
        FolderWatch watch(folder.Path());
        // Restore() is not used here because it waits for the list to close, when there would be
        // nothing left to cut short.
        TypeKey(VK_RETURN);
        auto question = launcher.WaitForMessageBox();
        ASSERT_TRUE(question.has_value());
        AnswerMessageBox(*question, IDYES);
        // The notice arrives a little after the change, so the launcher may have gone further by
        // the time it is killed. What the round expects is therefore read from the folder, not
        // from the moment.
        bool seen = watch.WaitFor(moment.file, moment.action, std::chrono::seconds(60));
        launcher.Kill();
        ASSERT_TRUE(launcher.WaitForExit());
        EXPECT_TRUE(seen);

        // Looked at between the exit and the next start, since that start clears these files away.
        // With a journal the restore is completed; with staged copies alone the old files stay.
        bool journal = folder.Exists(L"Kobachi.restore");
        bool staged = folder.Exists(L"Kobachi.ini.new") || folder.Exists(L"ShellData.ini.new") ||
                      folder.Exists(L"Kobachi.restore.tmp");
        launcher.Start();
        if (journal || staged) {
            auto told = launcher.WaitForMessageBox();
            ASSERT_TRUE(told.has_value());
            EXPECT_NE(told->text.find(journal ? L"復元を完了しました" : L"復元の前のままです"),
                      std::wstring::npos)
                << told->text;
            AnswerMessageBox(*told, IDOK);
        }
        launcher.MainWindow();

        std::string settingsNow = folder.ReadBytes(L"Kobachi.ini");
        std::string storeNow = folder.ReadBytes(L"ShellData.ini");
        // Both files have to match the same side; the store of one with the settings of the other
        // counts as neither.
        bool old = settingsNow == oldSettings && storeNow == oldStore;
        bool restored = settingsNow == newSettings && storeNow == newStore;
        EXPECT_TRUE(old || restored) << "a mix of the two";
        for (const wchar_t* leftover :
             {L"Kobachi.ini.new", L"ShellData.ini.new", L"Kobachi.restore", L"Kobachi.restore.tmp"})
            EXPECT_FALSE(folder.Exists(leftover)) << leftover;
        // Without journal or staged files the kill came before the restore began or after it
        // ended, and the old contents tell which.
        ++outcomes[std::wstring(journal  ? L"completed at start"
                                : staged ? L"rolled back at start"
                                : old    ? L"not begun"
                                         : L"finished")];
        // The next round writes both files anew, so a kill is enough, but the process must be gone
        // before they are replaced.
        launcher.Kill();
        ASSERT_TRUE(launcher.WaitForExit());
    }
    std::wstring summary;
    for (const auto& [outcome, count] : outcomes)
        summary += outcome + L": " + std::to_wstring(count) + L"; ";
    // Only printed, not checked, because timing decides how the rounds are shared out among the
    // outcomes.
    std::printf("kills during restores: %ls\n", summary.c_str());
}
