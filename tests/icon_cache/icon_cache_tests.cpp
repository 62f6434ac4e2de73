// Strips of the icon cache: cell updates and clearing, strip deletion, the
// rebuild command and its two message boxes.

#include "desktop.h"
#include "icon_cache.h"
#include "window_base.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>

using namespace e2e;
namespace fs = std::filesystem;

namespace {

// Writes cells through IconCache into the folder it uses itself, then loads the strip from disk
// and compares its pixels with the button face colour, which is what a blank cell holds. The
// fixture empties that folder before and after each test, so a strip found there comes from the
// running test. Spots on an in-memory grid tell IconCache where to draw and, by their icon size,
// which strip to write. The rebuild tests run the command on a second thread, because its message
// boxes block until they are answered.
constexpr int PageId = 7;
// Three rows of five, as in the fixture's grid; a full strip of 32-pixel cells is 15 * 32 = 480
// pixels wide.
constexpr int Slots = 15;

std::wstring Notepad() {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\notepad.exe,0";
}

class IconCacheFiles : public ::testing::Test {
protected:
    // Removing the folder first also clears what an aborted run left behind.
    void SetUp() override {
        fs::remove_all(IconCache::CacheFolder());
        fs::create_directories(IconCache::CacheFolder());
        // Sized for the larger cells, 84 pixels: 421 by 253. The 56-pixel cells fit inside it.
        grid.Create(ScreenSurface(), 5 * 84 + 1, 3 * 84 + 1);
    }
    void TearDown() override {
        // With an error code, a folder that cannot be removed does not throw out of the teardown.
        std::error_code ignored;
        fs::remove_all(IconCache::CacheFolder(), ignored);
    }
    // The strip as the launcher reads it.
    clsDeviceContext LoadStrip(int cellSize = 32) {
        clsDeviceContext strip;
        strip.Create(ScreenSurface(), 0, 0);
        strip.LoadPictureEX(IconCache::StripPath(PageId, cellSize));
        return strip;
    }
    // Slots lie side by side from the left, so slot 6 at 32 pixels covers x from 192 to 223. A
    // false result shows that something was drawn there, not which icon it was.
    static bool CellIsUniform(clsDeviceContext& strip, int slot, COLORREF colour,
                              int cellSize = 32) {
        for (int y = 0; y < cellSize; ++y)
            for (int x = slot * cellSize; x < slot * cellSize + cellSize; ++x)
                if (strip.GetPixel(x, y) != colour)
                    return false;
        return true;
    }
    IconCache::GridSpot SpotOf(int slot) {
        // Slots fill the grid row by row: slot 6 is column 1, row 1, so its icon starts at (56 +
        // 12, 56 + 6) = (68, 62).
        return {grid.hDC, (slot % 5) * 56 + 12, (slot / 5) * 56 + 6};
    }
    // The spot of a slot on a grid of 84-pixel cells with 48-pixel icons (144 DPI).
    IconCache::GridSpot SpotAt144(int slot) {
        // The 96-DPI numbers times 1.5: 12 becomes 18, 6 becomes 9. Slot 6 starts at (102, 93),
        // and the icon size 48 selects the strip.
        return {grid.hDC, (slot % 5) * 84 + 18, (slot / 5) * 84 + 9, 48, 84};
    }

    clsDeviceContext grid;
    clsGraphicUtility gu;
    clsGetIcon icons;
};

} // namespace

TEST_F(IconCacheFiles, NamesFollowThePageId) {
    EXPECT_EQ(fs::path(IconCache::StripPath(3)).filename().wstring(), L"03.bmp");
    EXPECT_EQ(fs::path(IconCache::StripPath(42)).filename().wstring(), L"42.bmp");
}

TEST_F(IconCacheFiles, CellUpdateMakesAFullWidthStripWithTheIcon) {
    IconCache::UpdateCell(PageId, 6, Slots, SpotOf(6), Notepad(), icons, gu);
    clsDeviceContext strip = LoadStrip();
    EXPECT_EQ(strip.width, Slots * 32);
    EXPECT_EQ(strip.height, 32);
    EXPECT_FALSE(CellIsUniform(strip, 6, GetSysColor(COLOR_BTNFACE)));
}

TEST_F(IconCacheFiles, ClearingBlanksOnlyThatCell) {
    IconCache::UpdateCell(PageId, 1, Slots, SpotOf(1), Notepad(), icons, gu);
    IconCache::UpdateCell(PageId, 2, Slots, SpotOf(2), Notepad(), icons, gu);
    // Slot 2 is filled as well, so a clear that blanks the wrong cell or the whole strip fails
    // here.
    IconCache::ClearCell(PageId, 1, Slots, SpotOf(1), gu);
    clsDeviceContext strip = LoadStrip();
    EXPECT_TRUE(CellIsUniform(strip, 1, GetSysColor(COLOR_BTNFACE)));
    EXPECT_FALSE(CellIsUniform(strip, 2, GetSysColor(COLOR_BTNFACE)));
}

TEST_F(IconCacheFiles, ANarrowerStripIsWidenedKeepingItsCells) {
    // Given 4 slots, this makes a strip of 128 pixels. Slot 9 lies at 288 to 319, so the next
    // update has to widen the strip to 480 and carry slot 0 over.
    IconCache::UpdateCell(PageId, 0, 4, SpotOf(0), Notepad(), icons, gu);
    IconCache::UpdateCell(PageId, 9, Slots, SpotOf(9), Notepad(), icons, gu);
    clsDeviceContext strip = LoadStrip();
    EXPECT_EQ(strip.width, Slots * 32);
    EXPECT_FALSE(CellIsUniform(strip, 0, GetSysColor(COLOR_BTNFACE)));
    EXPECT_FALSE(CellIsUniform(strip, 9, GetSysColor(COLOR_BTNFACE)));
}

TEST_F(IconCacheFiles, AMissingCacheFolderIsMadeAgain) {
    fs::remove_all(IconCache::CacheFolder());
    IconCache::UpdateCell(PageId, 0, Slots, SpotOf(0), Notepad(), icons, gu);
    EXPECT_TRUE(fs::exists(IconCache::StripPath(PageId)));
}

TEST_F(IconCacheFiles, DeletingAStripThatIsNotThereIsQuiet) {
    // Called with no strip on disk, then below with one; the second call removes the file but
    // leaves the folder.
    IconCache::DeleteStrip(PageId);
    IconCache::UpdateCell(PageId, 0, Slots, SpotOf(0), Notepad(), icons, gu);
    IconCache::DeleteStrip(PageId);
    EXPECT_FALSE(fs::exists(IconCache::StripPath(PageId)));
    EXPECT_TRUE(fs::exists(IconCache::CacheFolder()));
}

// The strips of other icon sizes lie beside the 96-DPI one, each under its
// size's name, and every change of a cell reaches all of them.
TEST_F(IconCacheFiles, EachIconSizeHasAStripOfItsOwnUnderItsName) {
    EXPECT_EQ(IconCache::StripPath(PageId, 32), IconCache::CacheFolder() + L"\\07.bmp");
    EXPECT_EQ(IconCache::StripPath(PageId, 48), IconCache::CacheFolder() + L"\\48\\07.bmp");
    IconCache::UpdateCell(PageId, 6, Slots, SpotAt144(6), Notepad(), icons, gu);
    EXPECT_FALSE(fs::exists(IconCache::StripPath(PageId))) << "no 96-DPI strip made for it";
    clsDeviceContext strip = LoadStrip(48);
    EXPECT_EQ(strip.width, Slots * 48);
    EXPECT_EQ(strip.height, 48);
    EXPECT_FALSE(CellIsUniform(strip, 6, GetSysColor(COLOR_BTNFACE), 48));
    EXPECT_EQ(IconCache::OtherCellSizes(), std::vector<int>{48});
}

TEST_F(IconCacheFiles, AChangedCellIsForgottenByTheStripsOfTheOtherSizes) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Both slots start out filled in the 96-DPI strip, so slot 2 can show that only slot 1 is
    // forgotten later.
    for (int slot : {1, 2})
        IconCache::UpdateCell(PageId, slot, Slots, SpotOf(slot), Notepad(), icons, gu);
    // Another button in slot 1, seen at 144 DPI: the 96-DPI strip must not
    // keep the old icon, and its other cells stay.
    IconCache::UpdateCell(PageId, 1, Slots, SpotAt144(1), Notepad(), icons, gu);
    clsDeviceContext at96 = LoadStrip();
    EXPECT_TRUE(CellIsUniform(at96, 1, face)) << "a cell never written: drawn anew";
    EXPECT_FALSE(CellIsUniform(at96, 2, face));
    // The button deleted at 96 DPI: blank in the strips of both sizes.
    IconCache::ClearCell(PageId, 1, Slots, SpotOf(1), gu);
    clsDeviceContext at144 = LoadStrip(48);
    EXPECT_TRUE(CellIsUniform(at144, 1, face, 48));
    // What the property dialog saves at one size (ForgetCellInOtherSizes).
    IconCache::UpdateCell(PageId, 2, Slots, SpotAt144(2), Notepad(), icons, gu);
    // The size passed is the one to spare. The update above has already blanked the 96-DPI cell,
    // so that one must stay blank and the 48-pixel cell must survive.
    IconCache::ForgetCellInOtherSizes(PageId, 2, 48);
    // A loaded strip is a picture of the file at that moment, so both are read again after the
    // change.
    at96 = LoadStrip();
    at144 = LoadStrip(48);
    EXPECT_TRUE(CellIsUniform(at96, 2, face));
    EXPECT_FALSE(CellIsUniform(at144, 2, face, 48));
}

TEST_F(IconCacheFiles, DeletingAPageDeletesItsStripsOfEverySize) {
    IconCache::UpdateCell(PageId, 0, Slots, SpotOf(0), Notepad(), icons, gu);
    IconCache::UpdateCell(PageId, 0, Slots, SpotAt144(0), Notepad(), icons, gu);
    // Page 8 shares the folder of 48-pixel strips, so deleting that folder as a whole would show.
    IconCache::UpdateCell(PageId + 1, 0, Slots, SpotAt144(0), Notepad(), icons, gu);
    IconCache::DeleteStrip(PageId);
    EXPECT_FALSE(fs::exists(IconCache::StripPath(PageId)));
    EXPECT_FALSE(fs::exists(IconCache::StripPath(PageId, 48)));
    EXPECT_TRUE(fs::exists(IconCache::StripPath(PageId + 1, 48))) << "another page's strip";
    // A folder that is no size's (another program's) is not taken for one.
    fs::create_directories(fs::path(IconCache::CacheFolder()) / L"old");
    fs::create_directories(fs::path(IconCache::CacheFolder()) / L"32");
    // "old" is no number, and 32-pixel strips lie directly in the cache folder, so neither name
    // counts. 48 does: page 8 still has its strip there.
    EXPECT_EQ(IconCache::OtherCellSizes(), std::vector<int>{48});
}

class RebuildCommand : public IconCacheFiles {
protected:
    // The files hold one letter and are no bitmaps; the tests only look at whether they exist.
    void FillCache() {
        std::ofstream(fs::path(IconCache::CacheFolder()) / L"00.bmp") << "x";
        fs::create_directories(fs::path(IconCache::CacheFolder()) / L"old");
        std::ofstream(fs::path(IconCache::CacheFolder()) / L"old" / L"01.bmp") << "x";
        // The strips of another icon size go with the rest.
        fs::create_directories(fs::path(IconCache::CacheFolder()) / L"48");
        std::ofstream(fs::path(IconCache::CacheFolder()) / L"48" / L"00.bmp") << "x";
    }
    // The command runs in a thread of this process, hence the process id. A gtest ASSERT needs a
    // function returning void, so a box that never comes is reported with EXPECT and the box
    // returned holds no window found.
    static MessageBoxInfo NextBox() {
        MessageBoxInfo box;
        EXPECT_TRUE(WaitForMessageBox(GetCurrentProcessId(), box));
        return box;
    }
    // Without this wait, the following NextBox could find the question still on screen and take it
    // for the closing message.
    static void WaitClosed(const MessageBoxInfo& box) {
        WaitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); });
    }
};

TEST_F(RebuildCommand, AsksFirstAndKeepsEverythingOnNo) {
    FillCache();
    auto running = std::async(std::launch::async, [] { IconCache::RebuildCommand(nullptr); });
    MessageBoxInfo question = NextBox();
    EXPECT_EQ(question.title, L"アイコンキャッシュの再構築");
    EXPECT_EQ(question.text, L"アイコンキャッシュを再構築します。\r\n"
                             L"アイコンの表示がおかしいときに行ってください。\r\n\r\n"
                             L"再構築を行いますか？");
    EXPECT_TRUE(question.hasIcon);
    // Sorting makes the check independent of the order in which the buttons were found; IDYES is 6
    // and IDNO is 7.
    std::sort(question.buttons.begin(), question.buttons.end());
    EXPECT_EQ(question.buttons, (std::vector<int>{IDYES, IDNO}));
    AnswerMessageBox(question, IDNO);
    // Waits for the command to end before the folder is looked at, and rethrows an exception from
    // its thread.
    running.get();
    EXPECT_TRUE(fs::exists(fs::path(IconCache::CacheFolder()) / L"00.bmp"));
}

TEST_F(RebuildCommand, YesEmptiesTheFolderAndSaysSo) {
    FillCache();
    auto running = std::async(std::launch::async, [] { IconCache::RebuildCommand(nullptr); });
    MessageBoxInfo question = NextBox();
    AnswerMessageBox(question, IDYES);
    WaitClosed(question);
    MessageBoxInfo done = NextBox();
    EXPECT_EQ(done.title, L"アイコンの再構築");
    EXPECT_EQ(done.text, L"アイコンキャッシュを再構築しました。");
    EXPECT_EQ(done.buttons, std::vector<int>{IDOK});
    EXPECT_FALSE(done.hasIcon);
    AnswerMessageBox(done, IDOK);
    running.get();
    EXPECT_TRUE(fs::exists(IconCache::CacheFolder()));
    // Strips, size folders and the unrelated "old" all go, but the cache folder itself stays.
    EXPECT_TRUE(fs::is_empty(IconCache::CacheFolder()));
}
