// What the grid shows: buttons drawn from the icon cache, the missing-target
// picture, empty slots, and the cache strip files.

#include "launcher_test.h"
#include "grid_window.h"

#include <gtest/gtest.h>

using namespace e2e;
using namespace grid;

namespace {

// The frame's colours come from the system and not from fixed values, so the comparisons hold
// under whatever colour scheme the run has.
const COLORREF Highlight = GetSysColor(COLOR_3DHILIGHT);
const COLORREF Shadow = GetSysColor(COLOR_BTNSHADOW);
const COLORREF DarkShadow = GetSysColor(COLOR_3DDKSHADOW);
const COLORREF MissingRed = RGB(220, 0, 0);

// The tests read the screen through `parts`, which belongs to one running launcher. A test that
// starts another must find the parts again before it calls IconPixels or CaptionPixels.
class GridDrawing : public LauncherTest {
protected:
    // Hides the base's StartWith, so both arguments are needed here. Empty button data goes on as
    // a lone newline, so the base is never handed an empty string.
    void StartWith(const std::wstring& settingsLines, const std::wstring& shellData) {
        LauncherTest::StartWith(settingsLines, shellData.empty() ? L"\n" : shellData);
        parts = FindParts(launcher.MainWindow());
        ASSERT_NE(parts.grid, nullptr);
        ASSERT_TRUE(WaitUntilDrawn());
    }
    // The grid is on the screen: its first cell's raised frame is there.
    bool WaitUntilDrawn() {
        // This proves only that the frame is drawn. Icons may come later, so tests that need them
        // wait for IconPixels themselves.
        return WaitUntil([&] { return CaptureCell(parts.grid, 0, 0).At(0, 0) == Highlight; });
    }
    // Pixels of the icon area of a cell that differ from the button face.
    int IconPixels(int column, int row) {
        // The icon's 32 by 32 pixels start at (12, 6), which leaves 12 columns on either side of a
        // 56-pixel cell. The count runs from 0 to 1024, all taken from a single capture.
        ScreenCapture cell = CaptureCell(parts.grid, column, row);
        int count = 0;
        for (int y = 6; y < 38; ++y)
            for (int x = 12; x < 44; ++x)
                count += cell.At(x, y) != ButtonFace ? 1 : 0;
        return count;
    }
    // Rows 40 to 53 lie below the icon, which ends at row 37, and columns 2 to 53 stay clear of
    // the frame's lines, so a cell with no caption counts 0.
    int CaptionPixels(int column, int row) {
        ScreenCapture cell = CaptureCell(parts.grid, column, row);
        int count = 0;
        for (int y = 40; y < 54; ++y)
            for (int x = 2; x < 54; ++x)
                count += cell.At(x, y) != ButtonFace ? 1 : 0;
        return count;
    }

    MainParts parts;
};

} // namespace

TEST_F(GridDrawing, EmptySlotIsARaisedFrameOverButtonFace) {
    StartWith(L"", L"");
    ScreenCapture cell = CaptureCell(parts.grid, 1, 1);
    // Stops at 54 because the corners (55, 0) and (0, 55) belong to the dark lines, which the next
    // loop follows over their full length.
    for (int i = 0; i < 55; ++i) {
        EXPECT_EQ(cell.At(i, 0), Highlight) << "top row " << i;
        EXPECT_EQ(cell.At(0, i), Highlight) << "left column " << i;
    }
    for (int i = 0; i < 56; ++i) {
        EXPECT_EQ(cell.At(i, 55), DarkShadow) << "bottom row " << i;
        EXPECT_EQ(cell.At(55, i), DarkShadow) << "right column " << i;
    }
    // The inner shadow starts at 1, as pixel 0 of row 54 and of column 54 is still highlight.
    for (int i = 1; i < 55; ++i) {
        EXPECT_EQ(cell.At(i, 54), Shadow);
        EXPECT_EQ(cell.At(54, i), Shadow);
    }
    // An ASSERT, so that a wrongly filled cell stops at its first pixel instead of reporting up to
    // 53 * 53 of them.
    for (int y = 1; y < 54; ++y)
        for (int x = 1; x < 54; ++x)
            ASSERT_EQ(cell.At(x, y), ButtonFace) << x << "," << y;
}

TEST_F(GridDrawing, FirstDrawBuildsTheCacheStrip) {
    StartWith(L"ExistCeck=1\n",
              ButtonSection(0, 0, L"メモ帳", NotepadPath(), NotepadPath() + L",0") +
                  ButtonSection(0, 6, L"", NotepadPath(), NotepadPath() + L",0"));
    // The icons come from their files once the targets are known to be there.
    ASSERT_TRUE(WaitUntil([&] {
        // The file and the two cells are awaited together, as none of them tells that the others
        // are ready. Slot 6 in a grid five wide is column 1, row 1.
        return BitmapFileSize(folder.ReadBytes(L"Cache\\00.bmp")).cx > 0 &&
               IconPixels(0, 0) > 100 && IconPixels(1, 1) > 100;
    }));
    SIZE size = BitmapFileSize(folder.ReadBytes(L"Cache\\00.bmp"));
    // One 32-pixel cell for each of the page's 15 slots, side by side: 480 by 32, whether or not a
    // slot has a button.
    EXPECT_EQ(size.cx, 5 * 3 * 32);
    EXPECT_EQ(size.cy, 32);
    EXPECT_GT(IconPixels(0, 0), 100) << "the program's icon";
    EXPECT_GT(CaptionPixels(0, 0), 10) << "its caption";
    EXPECT_GT(IconPixels(1, 1), 100);
    EXPECT_EQ(CaptionPixels(1, 1), 0) << "an empty name shows no caption";
    EXPECT_EQ(IconPixels(2, 0), 0) << "an empty slot";
}

TEST_F(GridDrawing, MissingTargetShowsItsPictureAndLeavesTheCell) {
    // The button's icon is taken from Notepad, which exists, so only the absent target can be the
    // cause of the missing picture.
    std::wstring gone = folder.PathOf(L"gone.exe");
    StartWith(L"ExistCeck=1\n",
              ButtonSection(0, 0, L"gone", gone, NotepadPath() + L",0") +
                  ButtonSection(0, 1, L"メモ帳", NotepadPath(), NotepadPath() + L",0"));
    ASSERT_TRUE(WaitUntil([&] {
        return CaptureCell(parts.grid, 0, 0).Count(MissingRed, 40) > 200 && IconPixels(1, 0) > 100;
    })) << "both targets tested";
    ScreenCapture cell = CaptureCell(parts.grid, 0, 0);
    EXPECT_GT(cell.Count(MissingRed, 40), 200) << "the red disc";
    EXPECT_TRUE(cell.Contains(RGB(255, 255, 255), 10)) << "its white cross";
    EXPECT_LT(CaptureCell(parts.grid, 1, 0).Count(MissingRed, 40), 50) << "the program's icon";
    // The launcher is ended before the strip is read, so that anything it writes on its way out is
    // checked too.
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    std::string strip = folder.ReadBytes(L"Cache\\00.bmp");
    EXPECT_TRUE(BitmapCellIsUniform(strip, 0)) << "the missing button's cell is left as it was";
    EXPECT_FALSE(BitmapCellIsUniform(strip, 1));
}

TEST_F(GridDrawing, StripFromTheCacheIsUsedAndNotRewritten) {
    StartWith(L"ExistCeck=1\n",
              ButtonSection(0, 0, L"メモ帳", NotepadPath(), NotepadPath() + L",0"));
    ASSERT_TRUE(
        WaitUntil([&] { return folder.Exists(L"Cache\\00.bmp") && IconPixels(0, 0) > 100; }));
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    std::string strip = folder.ReadBytes(L"Cache\\00.bmp");
    ASSERT_FALSE(strip.empty());
    // A second launcher on the same folder, started after the first has quit, finds the strip
    // already there.
    Launcher again(folder);
    again.StartAndDismissGreeting();
    parts = FindParts(again.MainWindow());
    EXPECT_TRUE(WaitUntil([&] { return IconPixels(0, 0) > 100; }));
    // Not rewritten in the whole run, its end included.
    EXPECT_TRUE(again.QuitThroughTrayMenu());
    EXPECT_EQ(folder.ReadBytes(L"Cache\\00.bmp"), strip);
}

TEST_F(GridDrawing, BrokenStripsAndStoresStillDraw) {
    struct Case {
        const char* name;
        std::string strip;
    } cases[] = {
        {"not a bitmap", "this is not a bitmap at all"},
        {"truncated", std::string("BM\x36\x10\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18)},
        {"empty", ""},
    };
    // The truncated strip is built with its length, 18, because it holds zero bytes at which a
    // plain literal would end. It stops well short of the 54 bytes of a bitmap's headers.
    for (const Case& c : cases) {
        // A folder for each case, so no strip or store is carried over. Declared before the
        // launcher, it is also destroyed after it.
        InstallFolder local;
        local.WriteText(L"Kobachi.ini", SavedSettings(L"ExistCeck=0\n"));
        // The first button is sound and gives the icon to wait for; the two sections after it hold
        // values that do not parse or are empty, and must come through unchanged.
        local.WriteText(L"ShellData.ini",
                        ButtonSection(0, 0, L"メモ帳", NotepadPath(), NotepadPath() + L",0") +
                            L"[00_01]\nExistence=maybe\nWindowSize=99999999999\nName=x\n"
                            L"[00_02]\nExistence=1\nFileName=\nIcon=,\n");
        local.WriteBytes(L"Cache\\00.bmp", c.strip);
        // Read back from the disk and not taken from the text above, so the comparison is between
        // bytes as stored.
        std::string store = local.ReadBytes(L"ShellData.ini");
        Launcher run(local);
        run.StartAndDismissGreeting();
        parts = FindParts(run.MainWindow());
        EXPECT_TRUE(WaitUntil([&] { return IconPixels(0, 0) > 100; }))
            << c.name << ": the real icon instead of garbage";
        EXPECT_TRUE(run.QuitThroughTrayMenu()) << c.name;
        EXPECT_EQ(local.ReadBytes(L"ShellData.ini"), store) << c.name << ": nothing lost";
    }
}
