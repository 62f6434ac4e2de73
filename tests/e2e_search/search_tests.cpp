// Finding a button by typing: Ctrl+F (or, with page shortcuts off, any
// letter) opens the search line in the page-name box, the grid shows what
// matches on every page, Enter starts the first result, and Esc or an empty
// line brings the page back as it was. Searching writes no file.

#include "search_fixture.h"
#include "window_shot.h"

#include <filesystem>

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
