// The page menu built at start from the page list, the page shown first, and
// a damaged button store that the launcher reads without harm.

#include "fixtures.h"
#include "launcher.h"
#include "menu_probe.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Drives the real launcher by mouse and keyboard and compares its page menu with the ini files it
// was given. A test writes Kobachi.ini, and in one case ShellData.ini, into its own install folder
// before the launcher starts, since the expected menu rests on those lines. PageMenu opens the
// popup, reads it and closes it again; Ids and Checked then reduce the items to what a test
// compares. Values that must outlast the run are read from the folder after the launcher has quit.
constexpr UINT FirstPageCommand = 41000; // + the page id
constexpr UINT CancelCommand = 40100;

// The page menu as the user sees it: a left press on the page title opens it.
std::vector<ProbedMenuItem> PageMenu(Launcher& launcher) {
    HWND main = launcher.MainWindow();
    HWND background = FindWindowExW(main, nullptr, L"KobachiPicture", nullptr);
    HWND title = nullptr;
    RECT origin = {};
    GetWindowRect(background, &origin);
    for (HWND child = GetWindow(background, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect = {};
        GetWindowRect(child, &rect);
        // The title is recognised by its place alone, 2 pixels right of and 3 below the corner of
        // the background window. Moving it in the layout makes PageMenu return an empty list.
        if (rect.left - origin.left == 2 && rect.top - origin.top == 3)
            title = child;
    }
    if (!title)
        return {};
    RECT rect = {};
    GetWindowRect(title, &rect);
    Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    if (!WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }))
        return {};
    std::vector<ProbedMenuItem> items = ProbeOpenMenu(main);
    // Escape closes the menu without choosing a page, and the wait keeps the open popup from
    // taking the input that follows.
    TypeKey(VK_ESCAPE);
    WaitUntil([] { return OpenPopupMenuWindow() == nullptr; });
    return items;
}

std::vector<UINT> Ids(const std::vector<ProbedMenuItem>& items) {
    std::vector<UINT> ids;
    for (const ProbedMenuItem& item : items)
        ids.push_back(item.id);
    return ids;
}

std::vector<size_t> Checked(const std::vector<ProbedMenuItem>& items) {
    std::vector<size_t> checked;
    // Collects positions in the menu, not page ids: a check at position 4 may belong to page 0.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].checked)
            checked.push_back(i);
    return checked;
}

class Pages : public ::testing::Test {
protected:
    InstallFolder folder;
};

} // namespace

TEST_F(Pages, ThePageMenuListsThePagesInListOrderByTheirIds) {
    // The index puts page 4 at position 0 and page 0 at position 4, while positions 1 to 3 keep
    // their own numbers. Only page 4 has a name, so the others show "Page" and their two-digit id.
    folder.WriteText(L"Kobachi.ini", SavedSettings(L"PageNum=5\n") +
                                         L"[PageIndex]\n00=4\n04=0\n[PageNames]\n04=ツール\n");
    Launcher launcher(folder);
    launcher.StartAndDismissGreeting();

    auto items = PageMenu(launcher);
    EXPECT_EQ(Captions(items),
              (std::vector<std::wstring>{L"ツール", L"Page01", L"Page02", L"Page03", L"Page00",
                                         L"-", L"キャンセル"}));
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(Ids(items),
              (std::vector<UINT>{FirstPageCommand + 4, FirstPageCommand + 1, FirstPageCommand + 2,
                                 FirstPageCommand + 3, FirstPageCommand + 0, 0, CancelCommand}));
    EXPECT_EQ(Checked(items), std::vector<size_t>{4}) << "page 0, shown first, is at position 4";
    EXPECT_TRUE(launcher.QuitThroughTrayMenu());
}

TEST_F(Pages, ShortcutsBecomeAccessKeysWhenUsed) {
    // Page 0 has the shortcut x, shown as a capital X. Pages 1 and 2 have none and get B and C.
    folder.WriteText(L"Kobachi.ini", SavedSettings(L"UsePageShortcut=1\nPageNum=3\n") +
                                         L"[PageNames]\n00=Tools\n[PageShortcut]\n00=x\n");
    Launcher launcher(folder);
    launcher.StartAndDismissGreeting();
    EXPECT_EQ(Captions(PageMenu(launcher)),
              (std::vector<std::wstring>{L"Tools(&X)", L"Page01(&B)", L"Page02(&C)", L"-",
                                         L"キャンセル"}));
    EXPECT_TRUE(launcher.QuitThroughTrayMenu());
}

TEST_F(Pages, ALastPageThatNamesNoPageShowsTheFirstPage) {
    // The list order is 2, 1, 0. LastPage=50 names none of these, so position 0 is shown, which is
    // page 2; that is why 2 and not 0 is stored at exit.
    folder.WriteText(L"Kobachi.ini",
                     SavedSettings(L"PageNum=3\nLastPage=50\n") + L"[PageIndex]\n00=2\n02=0\n");
    Launcher launcher(folder);
    launcher.StartAndDismissGreeting();
    EXPECT_EQ(Checked(PageMenu(launcher)), std::vector<size_t>{0});
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"LastPage"), L"2");
}

TEST_F(Pages, ADamagedButtonStoreIsReadWithoutHarm) {
    folder.WriteText(L"Kobachi.ini", SavedSettings(L"LastPage=1\n"));
    const std::wstring store = L"[01_00]\nFileName=C:\\windows\\notepad.exe\nExistence=maybe\n"
                               L"WindowSize=99999999999999\n"
                               L"[01_03]\nExistence=True\nWindowSize=-5\nVerb=\n"
                               L"[01_07]\nName\n=odd\n[01_99]\nExistence=1\n"
                               L"[garbage\n";
    folder.WriteText(L"ShellData.ini", store);
    // Compared as bytes on the disk after the exit, so a save while quitting would show too.
    std::string before = folder.ReadBytes(L"ShellData.ini");
    Launcher launcher(folder);
    launcher.StartAndDismissGreeting();
    EXPECT_TRUE(launcher.IsShown());
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    EXPECT_EQ(folder.ReadBytes(L"ShellData.ini"), before) << "loading a page writes nothing";
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"LastPage"), L"1");
}
