// Finding a button by typing: Ctrl+F (or, with page shortcuts off, any
// letter) opens the search line in the page-name box, the grid shows what
// matches on every page, Enter starts the first result, and Esc or an empty
// line brings the page back as it was. Searching writes no file.

#include "process_probe.h"
#include "search_fixture.h"
#include "text_input.h"
#include "window_shot.h"

#include <filesystem>
#include <map>

using namespace e2e;
using namespace use;
using search::SearchTest;

namespace {

class Search : public SearchTest {
protected:
    // The files a search must leave alone, with their bytes.
    std::map<std::wstring, std::string> StoredFiles() const {
        std::map<std::wstring, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            std::wstring name = entry.path().filename().wstring();
            if (entry.is_regular_file() && name != L"marker.exe" && name != L"Kobachi.exe")
                files[entry.path().wstring()] = ReadFileBytes(entry.path().wstring());
        }
        return files;
    }
};

} // namespace

TEST_F(Search, CtrlFAndAFewLettersThenEnterStartTheButtonFoundAndHideTheWindow) {
    // Captions wider than a cell reach into the next one: every other slot is empty.
    StartOn(SectionText(0, 0, Marker(L"Mail", L"mail")) +
                SectionText(0, 2, Marker(L"A mark", L"word")) +
                SectionText(0, 4, Marker(L"Marker", L"marker")) +
                SectionText(0, 10, Marker(L"Notes", L"notes")),
            L"HideRun=1\nExistCeck=0\n");
    ASSERT_FALSE(launcher.IsShown());
    struct Case {
        std::vector<WORD> enter;
        std::vector<WORD> before; // keys between the letters and Enter
        const wchar_t* started;
    } cases[] = {
        {{VK_RETURN}, {}, L"marker"},             // the name that starts with the letters
        {{VK_CONTROL, VK_RETURN}, {}, L"marker"}, // as administrator
        {{VK_RETURN}, {VK_RIGHT}, L"word"},       // then the word that starts with them
        {{VK_RETURN}, {VK_RIGHT, VK_LEFT}, L"marker"},
    };
    size_t runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        ShowThroughTray();
        ScreenCapture page = SettledClient();
        ScreenCapture marker = CellInside(4, 0);
        PressCtrlF();
        TypeKeys("mark");
        ASSERT_TRUE(WaitForCellInside(0, 0, marker)) << "the best match comes first";
        for (WORD key : c.before)
            TypeKey(key);
        PressKeys(c.enter);
        ASSERT_TRUE(WaitForRuns(++runs));
        EXPECT_EQ(Runs().back(), c.started);
        EXPECT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
        ShowThroughTray();
        EXPECT_TRUE(WaitUntil([&] { return SamePixels(Client(), page); }))
            << "the window comes back with the page, the search closed";
        launcher.TrayMouse(WM_LBUTTONDOWN);
        ASSERT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
    }
    EXPECT_EQ(Runs().size(), runs) << "each Enter started one program";
}

TEST_F(Search, EscOrAnEmptiedLineShowsThePageAsItWasAndNothingIsWritten) {
    std::wstring notepad = grid::NotepadPath();
    std::wstring regedit = WindowsFolder() + L"\\regedit.exe";
    StartWith(SectionText(0, 0, MakeButton(L"Notepad", notepad, WindowsFolder(), notepad + L",0")) +
              SectionText(0, 1, MakeButton(L"Registry", regedit, L"C:\\", regedit + L",0")) +
              SectionText(0, 6, MakeButton(L"Gone", folder.PathOf(L"gone.exe"), L"C:\\", L"")) +
              SectionText(1, 0, MakeButton(L"Notes", notepad, WindowsFolder(), notepad + L",0")));
    ScreenCapture page = SettledClient();
    ScreenCapture registry = CellInside(1, 0);
    const auto files = StoredFiles();
    struct Case {
        const char* what;
        std::vector<WORD> open;
        std::vector<WORD> close;
    } cases[] = {
        {"Ctrl+F, then Esc", {VK_CONTROL, 'F'}, {VK_ESCAPE}},
        {"a letter, then Esc", {}, {VK_ESCAPE}},
        {"Ctrl+F, then Backspace to an empty line", {VK_CONTROL, 'F'}, {VK_BACK, VK_BACK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.open.empty())
            PressKeys(c.open);
        TypeKeys("no");
        ASSERT_TRUE(WaitUntil([&] { return !SamePixels(CellInside(1, 0), registry); }))
            << "Notes of the next page shows second";
        SettledClient();
        SaveWindowShot(launcher.MainWindow(), L"search-results");
        for (WORD key : c.close)
            TypeKey(key);
        EXPECT_TRUE(WaitUntil([&] { return SamePixels(Client(), page); }));
    }
    EXPECT_EQ(StoredFiles(), files) << "neither the store nor the icon cache is written";
}

TEST_F(Search, EachResultIsDrawnAsItsOwnPageDrawsIt) {
    std::wstring notepad = grid::NotepadPath();
    std::wstring regedit = WindowsFolder() + L"\\regedit.exe";
    StartWith(SectionText(0, 0, MakeButton(L"Notepad", notepad, WindowsFolder(), notepad + L",0")) +
                  SectionText(0, 2, MakeButton(L"Gone", folder.PathOf(L"gone.exe"), L"C:\\", L"")) +
                  SectionText(2, 4, MakeButton(L"Registry", regedit, L"C:\\", regedit + L",0")),
              L"PageNum=3\n"); // the existence check on: a missing target has its picture
    SettledClient();
    const ScreenCapture notepadLook = CellInside(0, 0);
    const ScreenCapture goneLook = CellInside(2, 0);
    const ScreenCapture empty = CellInside(4, 0);
    TypeKey(VK_RIGHT);
    TypeKey(VK_RIGHT);
    ASSERT_TRUE(WaitUntil([&] { return !SamePixels(CellInside(4, 0), empty); }));
    SettledClient();
    const ScreenCapture registryLook = CellInside(4, 0);
    TypeKey(VK_LEFT);
    TypeKey(VK_LEFT);
    ASSERT_TRUE(WaitForCellInside(0, 0, notepadLook));

    PressCtrlF();
    TypeKeys("e"); // in each name, none at its start
    ASSERT_TRUE(WaitForStatus(L"3件"));
    EXPECT_TRUE(WaitForCellInside(0, 0, notepadLook));
    EXPECT_TRUE(WaitForCellInside(1, 0, goneLook));
    EXPECT_TRUE(WaitForCellInside(2, 0, registryLook)) << "its icon from the strip of page 2";
}

TEST_F(Search, FindsAButtonThreePagesAwayAndItsTooltipNamesItsPage) {
    StartWith(SectionText(0, 0, Marker(L"Near", L"near")) +
                  SectionText(3, 4, Marker(L"Faraway", L"far")),
              L"PageNum=5\nExistCeck=0\n[PageNames]\n03=道具\n");
    SettledClient();
    const ScreenCapture empty = CellInside(4, 0);
    for (int step = 0; step < 3; ++step)
        TypeKey(VK_RIGHT);
    ASSERT_TRUE(WaitUntil([&] { return !SamePixels(CellInside(4, 0), empty); }));
    SettledClient();
    const ScreenCapture faraway = CellInside(4, 0); // as its own page shows it
    for (int step = 0; step < 3; ++step)
        TypeKey(VK_LEFT);
    ASSERT_TRUE(WaitForCellInside(4, 0, empty));

    PressCtrlF();
    TypeKeys("far");
    ASSERT_TRUE(WaitForCellInside(0, 0, faraway));
    EXPECT_TRUE(WaitForStatus(L"1件"));
    PointTo(CellCentre(0, 0));
    EXPECT_EQ(WaitForTooltip(), L"[道具] Faraway");
    TypeKey(VK_RETURN);
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_EQ(Runs(), std::vector<std::wstring>{L"far"});
}

TEST_F(Search, KanaAndWidthsFindEachOther) {
    StartWith(SectionText(0, 0, Marker(L"ｶﾞｲﾄﾞ", L"guide")) +
                  SectionText(0, 2, Marker(L"メモ帳", L"memo")) +
                  SectionText(0, 4, Marker(L"ＷｉｎＭｅｒｇｅ", L"merge")),
              L"ExistCeck=0\n");
    struct Case {
        const wchar_t* typed;
        const wchar_t* started;
    } cases[] = {
        {L"がいど", L"guide"}, // hiragana finds half-width katakana with its voiced marks
        {L"ﾒﾓ", L"memo"},
        {L"merge", L"merge"}, // ASCII finds full width, at the start of a word
    };
    size_t runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        if (!launcher.IsShown())
            ShowThroughTray();
        PressCtrlF();
        TypeText(c.typed);
        ASSERT_TRUE(WaitForStatus(L"1件"));
        TypeKey(VK_RETURN);
        ASSERT_TRUE(WaitForRuns(++runs));
        EXPECT_EQ(Runs().back(), c.started);
        ASSERT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
    }
}

TEST_F(Search, NoMatchShowsAnEmptyGridAndSaysSo) {
    StartWith(SectionText(0, 0, Marker(L"Alpha", L"alpha")), L"PageNum=2\nExistCeck=0\n");
    // The page as it stays, not a picture of it still being drawn on a
    // loaded machine.
    const ScreenCapture alpha = SettledGrid();
    TypeKey(VK_RIGHT);
    ASSERT_TRUE(WaitUntil([&] { return !SamePixels(Grid(), alpha); }));
    const ScreenCapture emptyPage = Grid();
    TypeKey(VK_LEFT);
    ASSERT_TRUE(WaitUntil([&] { return SamePixels(Grid(), alpha); }));

    PressCtrlF();
    TypeKeys("al");
    ASSERT_TRUE(WaitForStatus(L"1件"));
    PointTo(CellCentre(0, 0));
    EXPECT_EQ(WaitForTooltip(), L"[Page00] Alpha");
    TypeKeys("z"); // the tip of the result under the pointer goes with it
    EXPECT_TRUE(WaitForStatus(L"該当なし"));
    EXPECT_TRUE(WaitUntil([&] { return SamePixels(Grid(), emptyPage); }));
    SaveWindowShot(launcher.MainWindow(), L"search-no-match");
    TypeKey(VK_RETURN); // nothing is selected
    TypeKey(VK_BACK);
    EXPECT_TRUE(WaitForStatus(L"1件"));
    EXPECT_TRUE(Runs().empty());
}

// The page arrows and the page menu stay usable during a search: each shows
// its page as it does without one, and the search is over. (The arrows
// themselves are drawn afresh by a click, so the page is the grid and its
// name.)
TEST_F(Search, ThePageArrowsAndThePageMenuLeaveTheSearch) {
    StartWith(SectionText(0, 0, Marker(L"Alpha", L"alpha")) +
                  SectionText(1, 2, Marker(L"Bravo", L"bravo")),
              L"PageNum=2\nExistCeck=0\n");
    struct Look {
        ScreenCapture grid, name;
    };
    auto look = [&] { return Look{Grid(), ScreenCapture(grid::ScreenRect(parts.title))}; };
    auto shows = [&](const Look& page) {
        Look now = look();
        return SamePixels(now.grid, page.grid) && SamePixels(now.name, page.name);
    };
    SettledClient();
    const Look first = look();
    TypeKey(VK_RIGHT);
    ASSERT_TRUE(WaitUntil([&] { return !shows(first); }));
    SettledClient();
    const Look second = look();
    TypeKey(VK_LEFT);
    ASSERT_TRUE(WaitUntil([&] { return shows(first); }));

    PressCtrlF();
    TypeKeys("bravo");
    ASSERT_TRUE(WaitForStatus(L"1件"));
    const RECT arrows = grid::ScreenRect(parts.arrows);
    Click(POINT{arrows.left + 24, (arrows.top + arrows.bottom) / 2}); // the right arrow
    EXPECT_TRUE(WaitUntil([&] { return shows(second); }))
        << "the page after the one shown before the search";

    PressCtrlF();
    TypeKeys("al");
    ASSERT_TRUE(WaitForStatus(L"1件"));
    const RECT title = grid::ScreenRect(parts.title);
    Click(POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2});
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    const std::vector<RECT> items = ProbeOpenMenuItemRects(launcher.MainWindow());
    ASSERT_GE(items.size(), 2u);
    Click(POINT{(items[0].left + items[0].right) / 2, (items[0].top + items[0].bottom) / 2});
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));
    MoveMouseAndWait({0, 0}); // no tooltip of the grid over the page
    EXPECT_TRUE(WaitUntil([&] { return shows(first); })) << "the page chosen";
    TypeKey(VK_RIGHT); // the arrow keys step pages again
    EXPECT_TRUE(WaitUntil([&] { return shows(second); }));
}

TEST_F(Search, FollowsAnEditByHandAndTheCommandsOnItsResults) {
    const std::wstring store = SectionText(0, 0, Marker(L"Alpha", L"alpha"));
    StartWith(store, L"PageNum=3\nExistCeck=0\n");
    PressCtrlF();
    TypeKeys("xy");
    ASSERT_TRUE(WaitForStatus(L"該当なし"));
    TypeKey(VK_ESCAPE);

    folder.WriteText(L"ShellData.ini", store + SectionText(2, 7, Marker(L"Xylophone", L"xylo")));
    PressCtrlF();
    TypeKeys("xy");
    ASSERT_TRUE(WaitForStatus(L"1件")) << "the button added by hand";
    PressKeys({VK_SHIFT, VK_F10});
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    Choose('D'); // 削除(&D)
    EXPECT_TRUE(WaitUntil([&] { return Stored(2, 7, L"Existence") == L"False"; }))
        << "the result's own page and slot";
    EXPECT_TRUE(WaitForStatus(L"該当なし")) << "the search shows the store as it is now";
    EXPECT_EQ(Stored(0, 0, L"Name"), L"Alpha");
}

TEST_F(Search, WithPageShortcutsOnLettersStillJumpAndCtrlFStillSearches) {
    StartWith(SectionText(0, 0, Marker(L"Bravo1", L"b1")) +
                  SectionText(1, 2, Marker(L"Bravo2", L"b2")) +
                  SectionText(2, 4, Marker(L"Charlie", L"c")),
              L"PageNum=3\nUsePageShortcut=1\nExistCeck=0\n"); // shortcuts a, b and c
    SettledClient();
    const ScreenCapture bravo1 = CellInside(0, 0);
    const ScreenCapture empty = CellInside(2, 0);
    TypeKeys("b");
    ASSERT_TRUE(WaitUntil([&] { return !SamePixels(CellInside(2, 0), empty); })) << "page b";
    SettledClient();
    const ScreenCapture bravo2 = CellInside(2, 0);

    PressCtrlF();
    TypeKeys("b");
    ASSERT_TRUE(WaitForStatus(L"2件")) << "the letter went into the search line";
    EXPECT_TRUE(WaitForCellInside(0, 0, bravo1));
    EXPECT_TRUE(WaitForCellInside(1, 0, bravo2));
    TypeKeys("c"); // no jump to page c while searching
    EXPECT_TRUE(WaitForStatus(L"該当なし"));
    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(WaitForCellInside(2, 0, bravo2)) << "back on page b";
    TypeKeys("c");
    EXPECT_TRUE(WaitUntil([&] { return !SamePixels(CellInside(4, 0), empty); })) << "page c";
}
