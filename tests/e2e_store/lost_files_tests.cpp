// Files a crash or a hand left behind, and files a start must leave alone: a
// store that is missing or empty comes back from its backup and the user is
// told; a page list that gives one id to two pages is mended at start, so that
// deleting one of them leaves the other's buttons; a new page starts empty; a
// start that changes nothing writes nothing.

#include "store_fixture.h"

#include "desktop.h"
#include "ini_document.h"

using namespace e2e;
using namespace store;

namespace {
class LostFiles : public StoreTest {};
} // namespace

TEST_F(LostFiles, AMissingOrEmptyStoreComesBackFromItsBackup) {
    Records records;
    records[Section(0, 0)] = MakeRecord(0, 0);
    const std::string backup = StoreBytes(records);
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty" : "missing");
        folder.WriteText(L"Kobachi.ini", SavedSettings());
        folder.WriteBytes(L"ShellData.ini.bak", backup);
        if (empty)
            folder.WriteBytes(L"ShellData.ini", "");
        else
            DeleteFileW(folder.PathOf(L"ShellData.ini").c_str());
        launcher.Start();
        auto box = launcher.WaitForMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->title, L"Kobachi");
        EXPECT_NE(box->text.find(folder.PathOf(L"ShellData.ini.bak")), std::wstring::npos)
            << box->text;
        AnswerMessageBox(*box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return launcher.IsShown(); }));
        EXPECT_EQ(folder.ReadBytes(L"ShellData.ini"), backup);
        EXPECT_EQ(folder.ReadBytes(L"ShellData.ini.bak"), backup);
        ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    }
}

TEST_F(LostFiles, OneIdAtTwoPositionsIsMendedAtStart) {
    Records records;
    for (int slot = 0; slot < 3; ++slot)
        records[Section(0, slot)] = MakeRecord(0, slot);
    Start(L"PageNum=3\nLastPage=0\n"
          L"[PageIndex]\n00=0\n01=0\n02=2\n[PageNames]\n00=Tools\n02=Games\n",
          StoreBytes(records));
    IniDocument settings(folder.ReadBytes(L"Kobachi.ini"));
    std::string second = settings.Value("PageIndex", "01");
    EXPECT_NE(std::atoi(second.c_str()), 0);
    EXPECT_NE(std::atoi(second.c_str()), 2);
    EXPECT_EQ(settings.Value("PageNames", second), "Tools")
        << "the mended page keeps the name it showed";
    // Show the second page and delete it: the first keeps its buttons.
    SetForegroundWindow(launcher.MainWindow());
    TypeKey(VK_RIGHT);
    ChooseFromPageSettingMenu('D');
    auto confirm = launcher.WaitForMessageBox();
    ASSERT_TRUE(confirm.has_value());
    AnswerMessageBox(*confirm, IDYES);
    ASSERT_TRUE(WaitUntil(
        [&] { return folder.IniValue(L"Kobachi.ini", L"Settings", L"PageNum") == L"2"; }));
    IniDocument store(folder.ReadBytes(L"ShellData.ini"));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(store.Value(Section(0, slot), "Name"), records[Section(0, slot)][0]);
}

// A start that changes nothing writes nothing: no file is saved and no backup
// is made, whatever the page shown, the grid or the icon cache.
TEST_F(LostFiles, AStartThatChangesNothingWritesNothing) {
    Records records;
    for (int slot = 0; slot < 4; ++slot)
        records[Section(0, slot)] = MakeRecord(0, slot);
    Start(L"ButtonX=6\nButtonY=2\nPageNum=2\n", StoreBytes(records));
    const std::string settings = folder.ReadBytes(L"Kobachi.ini");
    const std::string store = folder.ReadBytes(L"ShellData.ini");
    EXPECT_TRUE(WaitUntil([&] { return folder.Exists(L"Cache\\00.bmp"); }))
        << "the icon cache is rebuilt";
    ASSERT_TRUE(launcher.Settle()) << "what the start set going is done";
    launcher.Kill();
    EXPECT_EQ(folder.ReadBytes(L"Kobachi.ini"), settings);
    EXPECT_EQ(folder.ReadBytes(L"ShellData.ini"), store);
    EXPECT_FALSE(folder.Exists(L"Kobachi.ini.bak"));
    EXPECT_FALSE(folder.Exists(L"ShellData.ini.bak"));
}

// An older version could leave a deleted page's buttons behind; the page that
// is given its id next starts empty all the same.
TEST_F(LostFiles, ANewPageStartsEmptyWhateverItsIdHeld) {
    Records records;
    records[Section(0, 0)] = MakeRecord(0, 0);
    records[Section(9, 0)] = MakeRecord(9, 0); // left behind under id 9
    records[Section(9, 42)] = MakeRecord(9, 42);
    Start(L"PageNum=9\n", StoreBytes(records));
    ChooseFromPageSettingMenu('A');
    ASSERT_TRUE(
        WaitUntil([&] { return folder.IniValue(L"Kobachi.ini", L"PageIndex", L"09") == L"9"; }));
    IniDocument store(folder.ReadBytes(L"ShellData.ini"));
    EXPECT_EQ(store.SectionNames(), std::vector<std::string>{Section(0, 0)});
}
