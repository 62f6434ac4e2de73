// The launcher's window at the display scale of the run: a grid that the
// client area holds whatever frame the system draws, the title strip's texts
// inside their buttons, icons from the frame of their size, a cache strip per
// size, menus whose texts lie inside their items, and a DPI change that gives
// what a start at that DPI gives.

#include "dpi_session.h"

#include "dpi_scale.h"
#include "menu_probe.h"
#include "window_shot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace e2e;
using namespace dpi;

namespace {

class LauncherAtDpi : public DpiLauncherTest {
protected:
    // What the window shows: its client area, the title strip and the grid.
    ScreenCapture CaptureClient() { return ScreenCapture(ClientScreenRect(launcher.MainWindow())); }

    // Tells the window that its monitor is now at `newDpi`, as Windows would
    // when it moves to another monitor: the suggested rectangle is the window's
    // own, scaled about its top-left corner.
    void SendDpiChanged(int newDpi, int oldDpi) {
        SCOPED_TRACE(newDpi);
        RECT bounds = ScreenRect(launcher.MainWindow());
        RECT suggested = {bounds.left, bounds.top,
                          bounds.left + MulDiv(bounds.right - bounds.left, newDpi, oldDpi),
                          bounds.top + MulDiv(bounds.bottom - bounds.top, newDpi, oldDpi)};
        ASSERT_TRUE(ProbeSendDpiChanged(launcher.MainWindow(), newDpi, suggested));
        parts = FindPartsAt(launcher.MainWindow(), newDpi);
    }

    // The parts found by their places at another DPI than the run's.
    static MainParts FindPartsAt(HWND mainWindow, int atDpi) {
        MainParts found;
        found.background = FindWindowExW(mainWindow, nullptr, L"KobachiPicture", nullptr);
        RECT origin = ScreenRect(found.background);
        for (HWND child : ChildWindows(found.background)) {
            RECT rect = ScreenRect(child);
            if (rect.left - origin.left == ScaleFrom96(2, atDpi) &&
                rect.top - origin.top == ScaleFrom96(28, atDpi))
                found.grid = child;
        }
        return found;
    }
};

} // namespace

TEST_F(LauncherAtDpi, TheGridLiesWhollyInsideTheClientArea) {
    for (const wchar_t* grid : {L"", L"ButtonX=4\nButtonY=1\n"}) {
        SCOPED_TRACE(testing::Message() << TestDpi() << " dpi, " << Frame() << "-pixel frames");
        StartWithButtons(grid);
        ASSERT_NE(parts.grid, nullptr);
        const int columns = grid[0] ? 4 : 5;
        const int rows = grid[0] ? 1 : 3;
        RECT gridRect = ScreenRect(parts.grid);
        EXPECT_EQ(gridRect.right - gridRect.left, columns * S(56));
        EXPECT_EQ(gridRect.bottom - gridRect.top, rows * S(56));
        // The grid's sunken frame: two lines above and left, one below and right.
        RECT framed = {gridRect.left - 2 * Line(), gridRect.top - 2 * Line(),
                       gridRect.right + Line(), gridRect.bottom + Line()};
        RECT client = ClientScreenRect(launcher.MainWindow());
        EXPECT_TRUE(Contains(client, framed))
            << "client " << client.right - client.left << " x " << client.bottom - client.top
            << ", grid and frame to " << framed.right - client.left << " x "
            << framed.bottom - client.top;
        for (HWND part : {parts.title, parts.arrows, parts.settings, parts.pin}) {
            ASSERT_NE(part, nullptr);
            EXPECT_TRUE(Contains(client, ScreenRect(part)));
        }
        EXPECT_TRUE(launcher.QuitThroughTrayMenu());
    }
}

TEST_F(LauncherAtDpi, TheTitleStripsTextsLieInsideTheirButtons) {
    StartWithButtons();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (HWND part : {parts.title, parts.settings}) {
        ASSERT_NE(part, nullptr);
        RECT rect = ScreenRect(part);
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        // Inside the thick frame: one line of highlight above and left, two
        // of shadow below and right.
        RECT inside = {Line(), Line(), width - 2 * Line(), height - 2 * Line()};
        // On a loaded machine the strip may not have painted yet, or a window
        // of the start may still lie over it: the text is looked for until it
        // shows.
        RECT ink = {};
        bool inkInside = WaitUntil([&] {
            ScreenCapture capture(rect);
            ink = InkBounds(capture, inside, face);
            return InkInside(capture, inside, face) && ink.bottom - ink.top >= S(8);
        });
        EXPECT_TRUE(inkInside) << "text from " << ink.left << "," << ink.top << " to " << ink.right
                               << "," << ink.bottom << " in " << width << " x " << height;
        EXPECT_GE(ink.bottom - ink.top, S(8)) << "a text of the title font's size";
    }
}

TEST_F(LauncherAtDpi, ACellShowsItsIconFromTheFrameOfItsSize) {
    StartWithButtons();
    ASSERT_TRUE(WaitForIcons()) << "the " << S(32) << "-pixel frame's colour at the centre";
    ScreenCapture icon(IconRect(0, 0));
    // The frame's own black border at both corners: drawn at its own size,
    // not another frame stretched.
    EXPECT_EQ(icon.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(icon.At(S(32) - 1, S(32) - 1), RGB(0, 0, 0));
    EXPECT_EQ(icon.At(1, 1), FrameColour(S(32)));
    EXPECT_EQ(icon.At(S(32) - 2, S(32) - 2), FrameColour(S(32)));
    RECT around = IconRect(0, 0);
    InflateRect(&around, 1, 1);
    ScreenCapture withMargin(around);
    EXPECT_EQ(withMargin.At(0, 1), GetSysColor(COLOR_BTNFACE)) << "nothing beside the icon";
    // The missing target's picture in its cell, once the existence check has
    // answered for it.
    EXPECT_TRUE(WaitUntil([&] {
        return ScreenCapture(IconRect(2, 0)).Contains(RGB(255, 0, 0), 40);
    })) << "the red disc";
}

TEST_F(LauncherAtDpi, TheCacheKeepsAStripPerSizeAndLeavesThe96DpiStripAlone) {
    const int size = S(32);
    // A strip the launcher made at 96 DPI before, which this run must not touch.
    const std::string earlier = MultiFrameIcon(); // any bytes stand for it
    if (size != 32)
        folder.WriteBytes(L"Cache\\00.bmp", earlier);
    StartWithButtons();
    ASSERT_TRUE(WaitForIcons());
    const std::wstring strip =
        size == 32 ? L"Cache\\00.bmp" : L"Cache\\" + std::to_wstring(size) + L"\\00.bmp";
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists(strip); })) << "the strip of its size";
    std::string bytes = folder.ReadBytes(strip);
    ASSERT_GE(bytes.size(), 54u);
    BITMAPINFOHEADER header = {};
    std::memcpy(&header, bytes.data() + 14, sizeof header);
    EXPECT_EQ(header.biWidth, 15 * size) << "a cell of the icon's size for each of 15 slots";
    EXPECT_EQ(std::abs(header.biHeight), size);
    EXPECT_EQ(header.biBitCount, 24);
    if (size != 32) {
        EXPECT_EQ(folder.ReadBytes(L"Cache\\00.bmp"), earlier) << "the 96-DPI strip as it was";
    } else {
        WIN32_FIND_DATAW found = {};
        HANDLE search = FindFirstFileW(folder.PathOf(L"Cache\\*").c_str(), &found);
        int entries = 0;
        if (search != INVALID_HANDLE_VALUE) {
            do
                entries += found.cFileName[0] != L'.';
            while (FindNextFileW(search, &found));
            FindClose(search);
        }
        EXPECT_EQ(entries, 1) << "at 96 DPI the one strip, no folder of another size";
    }
}

TEST_F(LauncherAtDpi, TheMenusDrawTheirTextsInsideTheirItems) {
    StartWithButtons();
    ASSERT_TRUE(WaitForIcons());
    auto checkOpenMenu = [&](const wchar_t* which) {
        SCOPED_TRACE(which);
        std::vector<RECT> items = ProbeOpenMenuItemRects(launcher.MainWindow());
        std::vector<ProbedMenuItem> probed = ProbeOpenMenu(launcher.MainWindow());
        ASSERT_FALSE(items.empty());
        ASSERT_EQ(items.size(), probed.size());
        for (size_t i = 0; i < items.size(); ++i) {
            if (probed[i].separator)
                continue;
            SCOPED_TRACE(probed[i].caption);
            // The item's own background (the menu's colour, or the highlight
            // of a selected item) at its right end; the banner, if the menu
            // has one, up to the first column that shows it.
            COLORREF background = 0;
            RECT inside = {};
            RECT ink = {};
            auto lookAt = [&](const ScreenCapture& item) {
                background = item.At(item.Width() - 1, item.Height() / 2);
                int left = 0;
                while (left < item.Width() && item.At(left, item.Height() / 2) != background)
                    ++left;
                inside = {left, 0, item.Width(), item.Height()};
                ink = InkBounds(item, inside, background);
            };
            // On a loaded machine the menu's window shows before its items
            // are drawn: the item is measured once it shows ink and has
            // stopped changing.
            std::optional<ScreenCapture> shown;
            WaitUntil([&] {
                ScreenCapture now(items[i]);
                const bool steady = shown && SamePixels(*shown, now);
                shown.emplace(now);
                lookAt(now);
                return steady && ink.right > ink.left;
            });
            const ScreenCapture& item = *shown;
            EXPECT_TRUE(InkInside(item, inside, background))
                << "ink from " << ink.left << "," << ink.top << " to " << ink.right << ","
                << ink.bottom << " in " << item.Width() << " x " << item.Height();
            EXPECT_GE(item.Height(), S(16) + 2 * GetSystemMetrics(SM_CYEDGE))
                << "room for a picture of " << S(16);
        }
    };

    // The tray menu opens at the pointer: beside the window, for the picture.
    RECT window = ScreenRect(launcher.MainWindow());
    ASSERT_TRUE(PointerTo({window.right + 8, window.top + 8}));
    ASSERT_NE(launcher.OpenTrayMenu(), nullptr);
    checkOpenMenu(L"tray menu");
    if (std::wstring name = ShotName(L"launcher-tray-menu"); !name.empty()) {
        RECT menu = ScreenRect(OpenPopupMenuWindow());
        EXPECT_TRUE(WaitUntilPainted(launcher.MainWindow()));
        EXPECT_TRUE(WaitUntilPainted(OpenPopupMenuWindow()));
        RECT both = {std::max(std::min(window.left, menu.left) - 8, 0L),
                     std::max(std::min(window.top, menu.top) - 8, 0L),
                     std::min(std::max(window.right, menu.right) + 8,
                              static_cast<LONG>(GetSystemMetrics(SM_CXSCREEN))),
                     std::min(std::max(window.bottom, menu.bottom) + 8,
                              static_cast<LONG>(GetSystemMetrics(SM_CYSCREEN)))};
        SaveScreenshot(ScreenCapture(both), name);
    }
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));

    ASSERT_NE(OpenButtonMenu(1, 0), nullptr);
    checkOpenMenu(L"button menu");
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));
}

// A search's results take the cells of the grid at its DPI: the button found
// in the first cell with its icon from the strip of the cell's size (or the
// missing target's picture), its caption below the icon, and the focus
// rectangle of the selection inside the cell's frame, clear of the icon.
TEST_F(LauncherAtDpi, ASearchsResultsLieInTheirCellsAtTheCellsSize) {
    StartWithButtons();
    ASSERT_TRUE(WaitForIcons());
    ASSERT_TRUE(WaitUntil([&] {
        return ScreenCapture(IconRect(2, 0)).Contains(RGB(255, 0, 0), 40);
    })) << "the missing target's red disc on the page";
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    auto cell = [&](int column) {
        POINT origin = {column * S(56), 0};
        ClientToScreen(parts.grid, &origin);
        return ScreenCapture({origin.x, origin.y, origin.x + S(56), origin.y + S(56)});
    };

    PressKeys({VK_CONTROL, 'F'});
    for (WORD key : {'G', 'O', 'N', 'E'}) // the missing target's file name
        TypeKey(key);
    EXPECT_TRUE(WaitUntil([&] {
        return ScreenCapture(IconRect(0, 0)).Contains(RGB(255, 0, 0), 40) &&
               !cell(2).Contains(RGB(255, 0, 0), 40);
    })) << "the red disc in the first cell, the third one empty";

    // Back on the page, its missing target's picture in the third cell again:
    // from here that cell without it shows results.
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return cell(2).Contains(RGB(255, 0, 0), 40); }))
        << "the page as it was";
    PressKeys({VK_CONTROL, 'F'});
    for (WORD key : {'I', 'C', 'O', 'N'}) // the multi-frame icon's file name
        TypeKey(key);
    ASSERT_TRUE(WaitUntil([&] { return !cell(2).Contains(RGB(255, 0, 0), 40); }))
        << "the results shown";
    ASSERT_TRUE(WaitForIcons()) << "the " << S(32) << "-pixel frame's colour at the centre";
    ScreenCapture icon(IconRect(0, 0));
    EXPECT_EQ(icon.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(icon.At(S(32) - 1, S(32) - 1), RGB(0, 0, 0)) << "an icon of " << S(32) << " pixels";
    EXPECT_EQ(icon.At(S(32) - 2, S(32) - 2), FrameColour(S(32)));

    // The caption centred below the icon (the focus rectangle, drawn over the
    // cell, may cross its ends).
    ScreenCapture first = cell(0);
    const RECT middle = {S(20), S(38), S(36), S(56) - S(4) - 1}; // above the focus line
    EXPECT_LT(InkBounds(first, middle, face).top, InkBounds(first, middle, face).bottom)
        << "the caption's ink below the icon";
    // The focus rectangle's top line, S(4) inside the cell, across the cell's
    // middle above the icon; the row below it is clear.
    int dotted = 0;
    int below = 0;
    for (int x = S(16); x < S(40); ++x) {
        dotted += first.At(x, S(4)) != face;
        below += first.At(x, S(4) + 1) != face;
    }
    EXPECT_GE(dotted, S(24) / 3) << "the focus rectangle at " << S(4);
    EXPECT_EQ(below, 0);
    TypeKey(VK_ESCAPE);
}

// Wine gives every monitor the DPI of the run, so the change is told to the
// window as Windows would tell it: to another DPI and back. Coming back, the
// window shows what it showed after its start at the run's DPI.
TEST_F(LauncherAtDpi, AChangeOfDpiAndBackGivesWhatTheStartGave) {
    StartWithButtons();
    ASSERT_TRUE(WaitForIcons());
    const ScreenCapture started = CaptureClient();
    const RECT startedBounds = ScreenRect(launcher.MainWindow());
    const int other = TestDpi() == 96 ? 144 : 96;

    SendDpiChanged(other, TestDpi());
    ASSERT_NE(parts.grid, nullptr) << "the grid at its place for " << other << " DPI";
    RECT grid = ScreenRect(parts.grid);
    EXPECT_EQ(grid.right - grid.left, 5 * ScaleFrom96(56, other));
    EXPECT_EQ(grid.bottom - grid.top, 3 * ScaleFrom96(56, other));
    // The icon from the frame of that DPI's size, at its place there.
    const int otherSize = ScaleFrom96(32, other);
    EXPECT_TRUE(WaitUntil([&] {
        POINT centre = {ScaleFrom96(12, other) + otherSize / 2,
                        ScaleFrom96(6, other) + otherSize / 2};
        ClientToScreen(parts.grid, &centre);
        ScreenCapture pixel({centre.x, centre.y, centre.x + 1, centre.y + 1});
        return pixel.At(0, 0) == FrameColour(otherSize);
    })) << "the "
        << otherSize << "-pixel frame";
    const int line = LineWidthAt(other);
    RECT framed = {grid.left - 2 * line, grid.top - 2 * line, grid.right + line,
                   grid.bottom + line};
    EXPECT_TRUE(Contains(ClientScreenRect(launcher.MainWindow()), framed))
        << "the grid inside the client area at " << other << " DPI too";

    SendDpiChanged(TestDpi(), other);
    parts = FindParts(launcher.MainWindow());
    ASSERT_NE(parts.background, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return SamePixels(CaptureClient(), started); }))
        << "the picture of the start at " << TestDpi() << " DPI";
    RECT bounds = ScreenRect(launcher.MainWindow());
    EXPECT_EQ(bounds.right - bounds.left, startedBounds.right - startedBounds.left);
    EXPECT_EQ(bounds.bottom - bounds.top, startedBounds.bottom - startedBounds.top);
    EXPECT_EQ(bounds.left, startedBounds.left) << "the place the system suggested";
}
