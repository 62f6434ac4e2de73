// The page-settings menu of the title strip: adding, deleting, renaming,
// shortcuts and moves, as the settings file and the page menu show them.

#include "fixtures.h"
#include "title_session.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace e2e;
using title::CheckedItems;
using title::FirstPageCommand;
using title::ItemIds;
using title::Session;

namespace {

using Texts = std::vector<std::wstring>;

// Pads to two digits, so 3 gives "03" and 10 gives "10". The settings file uses this form for its
// position keys, and the moves below write page ids in it too.
std::wstring TwoDigits(int n) {
    wchar_t text[8];
    wsprintfW(text, L"%02d", n);
    return text;
}

// The values of keys 00 to count - 1 of a section.
Texts PositionValues(const Session& session, const std::wstring& section, int count) {
    // A key that is not in the file reads as "<absent>" instead of being skipped, so position i of
    // the result is always key i. Asking for one position more than the list should have therefore
    // proves that it was shortened.
    Texts values;
    for (int position = 0; position < count; ++position)
        values.push_back(session.Setting(section, TwoDigits(position)));
    return values;
}

// Turns page ids, given in the order the menu should list them, into command ids: page 3 becomes
// 41000 + 3 = 41003. A command names the page and not its position, so comparing ids shows the
// order.
std::vector<UINT> PageItemIds(const std::vector<int>& ids) {
    std::vector<UINT> items;
    for (int id : ids)
        items.push_back(FirstPageCommand + static_cast<UINT>(id));
    return items;
}

// The menu ends in two items that are not pages: nine pages make eleven items, and nine ids are
// returned. The size test keeps end() - 2 from reaching before begin(); a menu that did not open
// stays an empty list and fails the comparison.
std::vector<UINT> PageIdsOfMenu(const std::vector<ProbedMenuItem>& items) {
    std::vector<UINT> ids = ItemIds(items);
    return ids.size() >= 2 ? std::vector<UINT>(ids.begin(), ids.end() - 2) : ids;
}

// GoogleTest makes a new fixture for each test, so each starts with its own folder. A Session
// declared in a test body keeps a reference to this folder and is destroyed before it.
class PageCommands : public ::testing::Test {
protected:
    InstallFolder folder;
};

} // namespace

TEST_F(PageCommands, DeletingThePageShownFreesItsIdForTheNextPageAdded) {
    std::wstring store;
    for (int slot : {0, 7, 14, 20})
        store +=
            grid::ButtonSection(3, slot, L"B", grid::NotepadPath(), grid::NotepadPath() + L",0");
    // A button on the neighbouring page, which must survive when the sections starting with 03_
    // are removed.
    store += grid::ButtonSection(4, 0, L"Kept", grid::NotepadPath(), grid::NotepadPath() + L",0");
    // Two bytes are enough, as the test only asks whether the file is still there after the
    // deletion.
    folder.WriteBytes(L"Cache\\03.bmp", "BM");
    Session session(folder, SavedSettings(L"LastPage=3\n"), store);

    session.ChoosePageSetting('D');
    auto box = session.Program().WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"ページの削除");
    EXPECT_EQ(box->text,
              L"ページを削除すると、登録されていたボタンも削除されます。\r\n\r\nよろしいですか？");
    EXPECT_EQ(IconKindOf(*box), BoxIcon::Question);
    EXPECT_EQ(box->buttons, (std::vector<int>{IDYES, IDNO}));
    AnswerMessageBox(*box, IDNO);
    // Reading the position first opens the page menu, so the program has dealt with the answer
    // before the files are checked for changes.
    EXPECT_EQ(session.ShownPosition(), 3) << "No keeps the page";
    EXPECT_EQ(session.Setting(L"Settings", L"PageNum"), L"<absent>");
    EXPECT_EQ(folder.IniValue(L"ShellData.ini", L"03_07", L"Name"), L"B");

    session.ChoosePageSetting('D');
    box = session.Program().WaitForMessageBox();
    ASSERT_TRUE(box);
    AnswerMessageBox(*box, IDYES);
    ASSERT_TRUE(WaitUntil([&] { return session.Setting(L"Settings", L"PageNum") == L"8"; }));
    // Key 00 counts the freed ids and the keys after it hold them: one freed id, 03. Once a new
    // page has taken that id, the count is back to 0 and key 01 is gone.
    EXPECT_EQ(session.Setting(L"DeletePage", L"00"), L"1");
    EXPECT_EQ(session.Setting(L"DeletePage", L"01"), L"03");
    // The later pages close the gap, so position 3 now holds page 04, and the former last key 08
    // has to disappear. The shortcuts close up in the same way: d goes with its page and the
    // others keep their letters.
    EXPECT_EQ(PositionValues(session, L"PageIndex", 9),
              (Texts{L"00", L"01", L"02", L"04", L"05", L"06", L"07", L"08", L"<absent>"}));
    EXPECT_EQ(PositionValues(session, L"PageShortcut", 9),
              (Texts{L"a", L"b", L"c", L"e", L"f", L"g", L"h", L"i", L"<absent>"}));
    EXPECT_EQ(session.Setting(L"PageNames", L"03"), L"<absent>");
    Texts sections = folder.IniSections(L"ShellData.ini");
    EXPECT_EQ(std::count_if(sections.begin(), sections.end(),
                            [](const std::wstring& s) { return s.starts_with(L"03_"); }),
              0)
        << "every slot section of the page goes, also one beyond the grid";
    EXPECT_EQ(folder.IniValue(L"ShellData.ini", L"04_00", L"Name"), L"Kept");
    EXPECT_FALSE(folder.Exists(L"Cache\\03.bmp"));
    auto menu = session.PageMenu();
    EXPECT_EQ(PageIdsOfMenu(menu), PageItemIds({0, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(CheckedItems(menu), std::vector<size_t>{3}) << "the page that followed is shown";

    session.ChoosePageSetting('A');
    ASSERT_TRUE(WaitUntil([&] { return session.Setting(L"Settings", L"PageNum") == L"9"; }));
    // The freed id 3 is used again, but at the end of the list, position 8. Here it is written
    // without padding, as "3".
    EXPECT_EQ(session.Setting(L"PageIndex", L"08"), L"3");
    EXPECT_EQ(session.Setting(L"PageNames", L"03"), L"NewPage!");
    // The new page's letter follows from its position: a + 8 is i. The page before it already has
    // i, so letters may occur twice.
    EXPECT_EQ(session.Setting(L"PageShortcut", L"08"), L"i");
    EXPECT_EQ(session.Setting(L"DeletePage", L"00"), L"0");
    EXPECT_EQ(session.Setting(L"DeletePage", L"01"), L"<absent>");
    menu = session.PageMenu();
    EXPECT_EQ(PageIdsOfMenu(menu), PageItemIds({0, 1, 2, 4, 5, 6, 7, 8, 3}));
    // Nine pages and the two trailing items. This has to be an ASSERT, since the next line indexes
    // the menu.
    ASSERT_EQ(menu.size(), 11u);
    EXPECT_EQ(menu[8].caption, L"NewPage!");
    EXPECT_EQ(CheckedItems(menu), std::vector<size_t>{8});
    ASSERT_TRUE(session.Program().QuitThroughTrayMenu());
    // LastPage holds the page's id and not its position: the page shown is at position 8, yet 3 is
    // stored. It is read after the program has quit.
    EXPECT_EQ(session.Setting(L"Settings", L"LastPage"), L"3");
}

// The nine pages have the ids 0 to 8, so the tenth gets id 9, position 9 and the letter a + 9 = j.
// With UsePageShortcut=1 the menu caption carries the letter as an access key.
TEST_F(PageCommands, WithNoFreedIdANewPageTakesTheNumberOfPages) {
    Session session(folder, SavedSettings(L"UsePageShortcut=1\n"));
    session.ChoosePageSetting('A');
    ASSERT_TRUE(WaitUntil([&] { return session.Setting(L"Settings", L"PageNum") == L"10"; }));
    EXPECT_EQ(session.Setting(L"PageIndex", L"09"), L"9");
    EXPECT_EQ(session.Setting(L"PageNames", L"09"), L"NewPage!");
    EXPECT_EQ(session.Setting(L"PageShortcut", L"09"), L"j");
    auto menu = session.PageMenu();
    ASSERT_EQ(menu.size(), 12u);
    EXPECT_EQ(menu[9].caption, L"NewPage!(&J)");
    EXPECT_EQ(menu[9].id, FirstPageCommand + 9);
    EXPECT_EQ(CheckedItems(menu), std::vector<size_t>{9});
}

TEST_F(PageCommands, MovesRewriteEveryPositionAndShortcutsTravelWithTheirPages) {
    Session session(folder, SavedSettings(L"LastPage=2\n") +
                                L"[PageNames]\n02=Tools\n[PageShortcut]\n00=x\n01=y\n02=z\n");
    // The steps build on each other: page 2 stays the one shown, and each move starts from the
    // order the step before left. It goes from position 2 to 0, then 1, 8 and 7. Neither rows nor
    // their order can be changed alone.
    struct Step {
        WORD key;
        int position;
        std::vector<int> ids;
        Texts shortcuts;
    } steps[] = {
        {'T',
         0,
         {2, 0, 1, 3, 4, 5, 6, 7, 8},
         {L"z", L"x", L"y", L"d", L"e", L"f", L"g", L"h", L"i"}},
        {'B',
         1,
         {0, 2, 1, 3, 4, 5, 6, 7, 8},
         {L"x", L"z", L"y", L"d", L"e", L"f", L"g", L"h", L"i"}},
        {'L',
         8,
         {0, 1, 3, 4, 5, 6, 7, 8, 2},
         {L"x", L"y", L"d", L"e", L"f", L"g", L"h", L"i", L"z"}},
        {'F',
         7,
         {0, 1, 3, 4, 5, 6, 7, 2, 8},
         {L"x", L"y", L"d", L"e", L"f", L"g", L"h", L"z", L"i"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, static_cast<char>(step.key)));
        session.ChoosePageSetting(step.key);
        Texts index;
        for (int id : step.ids)
            index.push_back(TwoDigits(id));
        // The list is written key by key; wait until the whole of it is there.
        ASSERT_TRUE(WaitUntil([&] {
            // Both lists must match in the same poll, or the test could go on while the shortcuts
            // are still being written.
            return PositionValues(session, L"PageIndex", 9) == index &&
                   PositionValues(session, L"PageShortcut", 9) == step.shortcuts;
        })) << "the list never reached its expected state";
        EXPECT_EQ(PositionValues(session, L"PageIndex", 9), index);
        EXPECT_EQ(PositionValues(session, L"PageShortcut", 9), step.shortcuts);
        auto menu = session.PageMenu();
        EXPECT_EQ(PageIdsOfMenu(menu), PageItemIds(step.ids));
        // The check mark has to follow the moved page to its new position.
        EXPECT_EQ(CheckedItems(menu), std::vector<size_t>{static_cast<size_t>(step.position)});
    }
    // Names are stored by page id, so Tools stays under 02 wherever the page stands. Page 8 was
    // given no name in the settings above, and its default name is in the file after the moves.
    EXPECT_EQ(session.Setting(L"PageNames", L"02"), L"Tools");
    EXPECT_EQ(session.Setting(L"PageNames", L"08"), L"Page08");
}

TEST_F(PageCommands, ThePageSettingMenuOffersWhatTheListAllows) {
    const Texts captions = {L"ショートカット設定(&S)",
                            L"-",
                            L"ページ名の変更(&C)",
                            L"ページの追加(&A)",
                            L"ページの削除(&D)",
                            L"-",
                            L"リストの最初へ(&T)",
                            L"一つ前へ(&F)",
                            L"一つ後ろへ(&B)",
                            L"リストの最後へ(&L)",
                            L"-",
                            L"キャンセル"};
    // The cases are the limits of the list: a single page can be neither deleted nor moved, 100
    // pages allow no further one, and the first and last positions each lose the two moves that
    // lead beyond them. LastPage=4 is in the middle, where everything is offered.
    struct Case {
        const wchar_t* settings;
        // shortcut, rename, add, delete, to the top, forward, back, to the end
        std::vector<bool> enabled;
    } cases[] = {
        {L"PageNum=1\n", {true, true, true, false, false, false, false, false}},
        {L"PageNum=100\nLastPage=99\n", {true, true, false, true, true, true, false, false}},
        {L"LastPage=4\n", {true, true, true, true, true, true, true, true}},
        {L"", {true, true, true, true, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings);
        InstallFolder caseFolder;
        Session session(caseFolder, SavedSettings(c.settings));
        auto items = session.PageSettingMenu();
        EXPECT_EQ(Captions(items), captions);
        std::vector<bool> enabled;
        // Leaving out the three separators and the cancel item reduces the twelve items to the
        // eight flags of a case, in the same order.
        for (const ProbedMenuItem& item : items)
            if (!item.separator && item.caption != L"キャンセル")
                enabled.push_back(item.enabled);
        EXPECT_EQ(enabled, c.enabled);
        ASSERT_TRUE(session.Program().QuitThroughTrayMenu());
    }
}

TEST_F(PageCommands, RenamingAndShortcutsGoThroughInputBoxesAndAnEmptyAnswerKeepsAll) {
    Session session(folder, SavedSettings(L"UsePageShortcut=1\n"));
    // Opens the page menu afresh on each call, so it shows what the program holds now, not what
    // the file says. The input box must be closed before it is called.
    auto firstCaption = [&] {
        auto menu = session.PageMenu();
        return menu.empty() ? std::wstring() : menu.front().caption;
    };

    session.ChoosePageSetting('C');
    HWND box = session.WaitForDialog(L"ページ名の変更");
    ASSERT_TRUE(box);
    EXPECT_EQ(title::DialogItemText(box, 100),
              L"現在表示中のページ名を変更します。\r\nページ名を入力してください。");
    EXPECT_EQ(title::DialogItemText(box, 101), L"Page00");
    session.AnswerInputBox(box, L"");
    EXPECT_EQ(firstCaption(), L"Page00(&A)");
    session.ChoosePageSetting('C');
    box = session.WaitForDialog(L"ページ名の変更");
    ASSERT_TRUE(box);
    session.CancelInputBox(box);
    EXPECT_EQ(firstCaption(), L"Page00(&A)");
    // Page00 is thus a default that the program supplies: neither the empty answer nor the
    // cancelled box stored it.
    EXPECT_EQ(session.Setting(L"PageNames", L"00"), L"<absent>") << "nothing was written";

    session.ChoosePageSetting('C');
    box = session.WaitForDialog(L"ページ名の変更");
    ASSERT_TRUE(box);
    session.AnswerInputBox(box, L"ツール");
    EXPECT_EQ(firstCaption(), L"ツール(&A)");
    EXPECT_EQ(session.Setting(L"PageNames", L"00"), L"ツール");

    session.ChoosePageSetting('S');
    box = session.WaitForDialog(L"ショートカットの設定");
    ASSERT_TRUE(box);
    EXPECT_EQ(title::DialogItemText(box, 100),
              L"現在表示中のページのショートカットキーを変更します。\r\n"
              L"ショートカットキーを入力してください。");
    EXPECT_EQ(title::DialogItemText(box, 101), L"a");
    // Only the first character counts: it is stored in lower case as x and shown in the caption as
    // X.
    session.AnswerInputBox(box, L"Xyz");
    EXPECT_EQ(firstCaption(), L"ツール(&X)");
    EXPECT_EQ(session.Setting(L"PageShortcut", L"00"), L"x");

    session.ChoosePageSetting('S');
    box = session.WaitForDialog(L"ショートカットの設定");
    ASSERT_TRUE(box);
    session.AnswerInputBox(box, L"");
    EXPECT_EQ(firstCaption(), L"ツール(&X)");
    EXPECT_EQ(session.Setting(L"PageShortcut", L"00"), L"x");
}
