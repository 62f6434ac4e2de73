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

constexpr int PageId = 7;
constexpr int Slots = 15;

std::wstring Notepad() {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\notepad.exe,0";
}

class IconCacheFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(IconCache::CacheFolder());
        fs::create_directories(IconCache::CacheFolder());
        grid.Create(ScreenSurface(), 5 * 56 + 1, 3 * 56 + 1);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(IconCache::CacheFolder(), ignored);
    }
    // The strip as the launcher reads it.
    clsDeviceContext LoadStrip() {
        clsDeviceContext strip;
        strip.Create(ScreenSurface(), 0, 0);
        strip.LoadPictureEX(IconCache::StripPath(PageId));
        return strip;
    }
    static bool CellIsUniform(clsDeviceContext& strip, int slot, COLORREF colour) {
        for (int y = 0; y < 32; ++y)
            for (int x = slot * 32; x < slot * 32 + 32; ++x)
                if (strip.GetPixel(x, y) != colour)
                    return false;
        return true;
    }
    IconCache::GridSpot SpotOf(int slot) {
        return {grid.hDC, (slot % 5) * 56 + 12, (slot / 5) * 56 + 6};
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
    IconCache::ClearCell(PageId, 1, Slots, SpotOf(1), gu);
    clsDeviceContext strip = LoadStrip();
    EXPECT_TRUE(CellIsUniform(strip, 1, GetSysColor(COLOR_BTNFACE)));
    EXPECT_FALSE(CellIsUniform(strip, 2, GetSysColor(COLOR_BTNFACE)));
}

TEST_F(IconCacheFiles, ANarrowerStripIsWidenedKeepingItsCells) {
    IconCache::UpdateCell(PageId, 0, 4, SpotOf(0), Notepad(), icons, gu);
    IconCache::UpdateCell(PageId, 9, Slots, SpotOf(9), Notepad(), icons, gu);
    clsDeviceContext strip = LoadStrip();
    EXPECT_EQ(strip.width, Slots * 32);
    EXPECT_FALSE(CellIsUniform(strip, 0, GetSysColor(COLOR_BTNFACE)));
    EXPECT_FALSE(CellIsUniform(strip, 9, GetSysColor(COLOR_BTNFACE)));
}

// Whether a stored cell changed the strip, which tells a draw whether there is
// anything to save: the same picture again changes nothing.
TEST_F(IconCacheFiles, StoringACellTellsWhetherTheStripChanged) {
    IconCache::UpdateCell(PageId, 0, Slots, SpotOf(0), Notepad(), icons, gu);
    IconCache::Strip strip = IconCache::PrepareForDraw(PageId, Slots, 0);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    gu.FillRect(grid.hDC, 0, 0, 56, 56, face);
    icons.GetIconFromCommand(grid.hDC, Notepad(), 12, 6, false);
    EXPECT_FALSE(IconCache::StoreCell(strip, 0, grid.hDC, 12, 6, Slots)) << "the same icon";
    gu.FillRect(grid.hDC, 0, 0, 56, 56, face);
    EXPECT_TRUE(IconCache::StoreCell(strip, 0, grid.hDC, 12, 6, Slots))
        << "an icon drawing nothing";
    EXPECT_FALSE(IconCache::StoreCell(strip, 0, grid.hDC, 12, 6, Slots)) << "and again";
    EXPECT_TRUE(IconCache::StoreCell(strip, 20, grid.hDC, 12, 6, Slots)) << "a wider strip";
    EXPECT_TRUE(IconCache::HasUsableCell(strip, 20));
}

TEST_F(IconCacheFiles, AMissingCacheFolderIsMadeAgain) {
    fs::remove_all(IconCache::CacheFolder());
    IconCache::UpdateCell(PageId, 0, Slots, SpotOf(0), Notepad(), icons, gu);
    EXPECT_TRUE(fs::exists(IconCache::StripPath(PageId)));
}

TEST_F(IconCacheFiles, DeletingAStripThatIsNotThereIsQuiet) {
    IconCache::DeleteStrip(PageId);
    IconCache::UpdateCell(PageId, 0, Slots, SpotOf(0), Notepad(), icons, gu);
    IconCache::DeleteStrip(PageId);
    EXPECT_FALSE(fs::exists(IconCache::StripPath(PageId)));
    EXPECT_TRUE(fs::exists(IconCache::CacheFolder()));
}

class RebuildCommand : public IconCacheFiles {
protected:
    void FillCache() {
        std::ofstream(fs::path(IconCache::CacheFolder()) / L"00.bmp") << "x";
        fs::create_directories(fs::path(IconCache::CacheFolder()) / L"old");
        std::ofstream(fs::path(IconCache::CacheFolder()) / L"old" / L"01.bmp") << "x";
    }
    static MessageBoxInfo NextBox() {
        MessageBoxInfo box;
        EXPECT_TRUE(WaitForMessageBox(GetCurrentProcessId(), box));
        return box;
    }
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
    EXPECT_EQ(IconKindOf(question), BoxIcon::Question);
    std::sort(question.buttons.begin(), question.buttons.end());
    EXPECT_EQ(question.buttons, (std::vector<int>{IDYES, IDNO}));
    AnswerMessageBox(question, IDNO);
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
    EXPECT_EQ(IconKindOf(done), BoxIcon::None);
    AnswerMessageBox(done, IDOK);
    running.get();
    EXPECT_TRUE(fs::exists(IconCache::CacheFolder()));
    EXPECT_TRUE(fs::is_empty(IconCache::CacheFolder()));
}
