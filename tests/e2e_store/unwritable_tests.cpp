// Saves that cannot be made: a store another program holds open without
// write sharing, a read-only store (which Wine running as root would write
// anyway; the launcher respects the attribute as Windows does), a read-only
// settings file. One message box names the file and what was not saved, the
// change is not claimed, nothing saved before is lost, and once the obstacle
// is gone saving works again.

#include "store_fixture.h"

#include "desktop.h"
#include "use_fixture.h"

using namespace e2e;
using namespace store;

namespace {

const wchar_t* const FailureTitle = L"Kobachi - 保存できませんでした";

class Unwritable : public StoreTest {
protected:
    // The box the failed save shows, answered.
    MessageBoxInfo ExpectFailureBox() {
        auto box = launcher.WaitForMessageBox();
        EXPECT_TRUE(box.has_value());
        if (!box)
            return {};
        EXPECT_EQ(box->title, FailureTitle);
        EXPECT_TRUE(box->hasIcon);
        EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
        AnswerMessageBox(*box, IDOK);
        WaitUntil([&] { return !launcher.HasMessageBox(); });
        EXPECT_FALSE(launcher.HasMessageBox()) << "one box, not two";
        return *box;
    }
    bool SlotIsOccupied(int column, int row) {
        Click(CellCentre(column, row), true);
        if (!WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }))
            return false;
        auto items = ProbeOpenMenu(launcher.MainWindow());
        TypeKey(VK_ESCAPE);
        WaitUntil([] { return OpenPopupMenuWindow() == nullptr; });
        const ProbedMenuItem* property = use::FindItem(items, L"プロパティ(&R)");
        return property && property->enabled;
    }
};

struct Obstacle {
    const char* what;
    const wchar_t* reason;
    HANDLE (*put)(const std::wstring& path);
    void (*remove)(const std::wstring& path, HANDLE held);
};

const Obstacle StoreObstacles[] = {
    {"held open without write sharing", L"ほかのプログラムがファイルを使用中です。",
     [](const std::wstring& path) {
         return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
     },
     [](const std::wstring&, HANDLE held) { CloseHandle(held); }},
    {"read-only", L"ファイルが読み取り専用か、書き込みが許可されていません。",
     [](const std::wstring& path) {
         SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
         return INVALID_HANDLE_VALUE;
     },
     [](const std::wstring& path, HANDLE) {
         SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
     }},
};

} // namespace

TEST_F(Unwritable, APasteIntoAStoreThatCannotBeWrittenIsRefusedAndLosesNothing) {
    Records records;
    records[Section(0, 0)] = MakeRecord(0, 0);
    records[Section(0, 1)] = MakeRecord(0, 1);
    Start(L"", StoreBytes(records));
    const std::wstring store = folder.PathOf(L"ShellData.ini");
    for (const Obstacle& obstacle : StoreObstacles) {
        SCOPED_TRACE(obstacle.what);
        const std::string saved = folder.ReadBytes(L"ShellData.ini");
        HANDLE held = obstacle.put(store);
        use::SetClipboardBytes(ClipboardText(MakeRecord(0, 2, obstacle.what)));
        ChooseFromButtonMenu(2, 0, 'P');
        MessageBoxInfo box = ExpectFailureBox();
        EXPECT_NE(box.text.find(L"ボタンの変更を保存できませんでした。"), std::wstring::npos)
            << box.text;
        EXPECT_NE(box.text.find(store), std::wstring::npos) << box.text;
        EXPECT_NE(box.text.find(obstacle.reason), std::wstring::npos) << box.text;
        EXPECT_FALSE(SlotIsOccupied(2, 0)) << "the refused button is not claimed";
        EXPECT_TRUE(SlotIsOccupied(1, 0)) << "the saved ones stay";
        obstacle.remove(store, held);
        EXPECT_EQ(folder.ReadBytes(L"ShellData.ini"), saved);
        EXPECT_FALSE(folder.Exists(L"ShellData.ini.tmp"));

        ChooseFromButtonMenu(2, 0, 'P'); // and now it is saved
        EXPECT_TRUE(WaitUntil([&] { return folder.ReadBytes(L"ShellData.ini") != saved; }));
        EXPECT_FALSE(launcher.HasMessageBox());
        EXPECT_TRUE(SlotIsOccupied(2, 0));
        const std::string pasted = folder.ReadBytes(L"ShellData.ini");
        ChooseFromButtonMenu(2, 0, 'D');
        // The deletion's save is in place before the next obstacle is put on
        // the file (a save replaces the file, and a read-only mark with it).
        EXPECT_TRUE(WaitUntil([&] { return folder.ReadBytes(L"ShellData.ini") != pasted; }));
    }
}

TEST_F(Unwritable, APageMoveInASettingsFileThatCannotBeWrittenKeepsTheOrder) {
    Start(L"PageNum=3\n", "");
    const std::string saved = folder.ReadBytes(L"Kobachi.ini");
    SetFileAttributesW(folder.PathOf(L"Kobachi.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    ChooseFromPageSettingMenu('B'); // one back
    MessageBoxInfo box = ExpectFailureBox();
    EXPECT_NE(box.text.find(L"ページの変更を保存できませんでした。"), std::wstring::npos)
        << box.text;
    EXPECT_NE(box.text.find(L"Kobachi.ini"), std::wstring::npos);
    // The page shown is still first: moving it to the top is not offered.
    RECT title = grid::ScreenRect(parts.title);
    Click(POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2}, true);
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    auto items = ProbeOpenMenu(launcher.MainWindow());
    TypeKey(VK_ESCAPE);
    const ProbedMenuItem* top = use::FindItem(items, L"リストの最初へ(&T)");
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->enabled);
    SetFileAttributesW(folder.PathOf(L"Kobachi.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder.ReadBytes(L"Kobachi.ini"), saved);
}
