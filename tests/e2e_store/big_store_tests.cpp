// Big stores: deleting a page of a store of 9,000 sections removes every one
// of its sections; a store of 50 MB and one of 1 MB lines start, answer and
// quit without harm, and the start changes neither.

#include "store_fixture.h"

#include "desktop.h"
#include "ini_document.h"

using namespace e2e;
using namespace store;

namespace {

class BigStore : public StoreTest {
protected:
    // The page shown moves one on with the arrow key, and the program still
    // answers; quitting saves the page shown and leaves the store as it was.
    void ExpectUsableAndUnchanged(const std::string& storeBytes) {
        EXPECT_TRUE(Responds());
        RECT title = grid::ScreenRect(parts.title);
        const e2e::ScreenCapture firstPage(title);
        SetForegroundWindow(launcher.MainWindow());
        TypeKey(VK_RIGHT);
        EXPECT_TRUE(WaitUntil([&] { return !SamePixels(e2e::ScreenCapture(title), firstPage); }))
            << "the title strip names the next page";
        EXPECT_TRUE(Responds());
        ASSERT_TRUE(launcher.QuitThroughTrayMenu());
        EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Settings", L"LastPage"), L"1");
        EXPECT_TRUE(folder.ReadBytes(L"ShellData.ini") == storeBytes) << "the store was changed";
    }
};

} // namespace

TEST_F(BigStore, DeletingAPageOfA9000SectionStoreRemovesAllItsSections) {
    Records records = FullStore(90, 100);
    Start(L"PageNum=90\nLastPage=5\n", StoreBytes(records));
    ChooseFromPageSettingMenu('D');
    auto confirm = launcher.WaitForMessageBox();
    ASSERT_TRUE(confirm.has_value());
    EXPECT_EQ(confirm->title, L"ページの削除");
    AnswerMessageBox(*confirm, IDYES);
    ASSERT_TRUE(WaitUntil(
        [&] { return folder.IniValue(L"Kobachi.ini", L"Settings", L"PageNum") == L"89"; }));
    IniDocument document(folder.ReadBytes(L"ShellData.ini"));
    std::vector<std::string> sections = document.SectionNames();
    EXPECT_EQ(sections.size(), 8900u);
    for (const std::string& section : sections)
        ASSERT_NE(section.substr(0, 3), "05_") << section;
    EXPECT_EQ(document.Value("06_99", "Name"), records["06_99"][0]);
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"DeletePage", L"01"), L"05");
}

TEST_F(BigStore, AFiftyMegabyteStoreStartsAnswersAndQuits) {
    Records records = FullStore(100, 100);
    for (auto& [section, record] : records)
        record[3] += std::string(4700, 't'); // descriptions of about 5 KB
    const std::string bytes = StoreBytes(records);
    ASSERT_GT(bytes.size(), 50u << 20);
    Start(L"ButtonX=10\nButtonY=10\nPageNum=100\n", bytes);
    ExpectUsableAndUnchanged(bytes);
}

TEST_F(BigStore, LinesOfAMegabyteStartAnswerAndQuit) {
    const std::string megabyte(1 << 20, 'm');
    std::string bytes = "; " + megabyte + "\r\n[" + megabyte + "]\r\nName=" + megabyte + "\r\n";
    Records records = FullStore(2, 5);
    records[Section(0, 1)][0] = megabyte;                     // a caption
    records[Section(0, 2)][2] = "C:\\" + megabyte;            // a target
    records[Section(1, 0)][7] = megabyte;                     // parameters
    bytes += StoreBytes(records) + megabyte + "=" + megabyte; // no line end at the end
    Start(L"", bytes);
    ExpectUsableAndUnchanged(bytes);
}
