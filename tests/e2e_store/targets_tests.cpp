// The existence test of the buttons' targets runs after the page is on
// screen and away from the window's thread: a target on a share that does not
// answer must not hold up the window, a button whose target is gone never runs
// without the warning, and the picture ends as the rules give it.

#include "store_fixture.h"

#include "desktop.h"
#include "screen.h"
#include "use_fixture.h"

using namespace e2e;
using namespace store;

namespace {

const COLORREF MissingRed = RGB(220, 0, 0);
const wchar_t* const NotFoundTitle = L"Kobachi - ファイルが見つかりません";

class Targets : public StoreTest {
protected:
    void SetUp() override { folder.AddBuiltFile(L"kobachi_use_target.exe", L"target.exe"); }
    std::wstring target() const { return folder.PathOf(L"target.exe"); }
    std::wstring Button(int slot, const std::wstring& name, const std::wstring& fileName) const {
        return use::SectionText(0, slot,
                                use::MakeButton(name, fileName, folder.Path(), target() + L",0"));
    }
    void StartWithButtons(const std::wstring& store) {
        folder.WriteText(L"ShellData.ini", store);
        folder.WriteText(L"Kobachi.ini", SavedSettings(L"ExistCeck=1\n"));
        StartProgram();
    }
    bool TargetRan() const { return folder.Exists(L"runs.txt"); }
    bool CellShowsTheMissingPicture(int column, int row) const {
        return grid::CaptureCell(parts.grid, column, row).Count(MissingRed, 40) > 200;
    }
    std::optional<MessageBoxInfo> ClickAndWaitForBox(int slot) {
        Click(CellCentre(slot, 0));
        return launcher.WaitForMessageBox();
    }
};

} // namespace

TEST_F(Targets, AButtonOnAShareThatDoesNotAnswerIsReportedAndTheRestStaysUsable) {
    const std::wstring share = L"\\\\nosuchhost\\share\\tool.exe";
    StartWithButtons(Button(0, L"share", share) + Button(1, L"target", target()));
    auto box = ClickAndWaitForBox(0);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->title, NotFoundTitle);
    EXPECT_EQ(box->text, L"\"" + share + L"\" が見つかりません");
    AnswerMessageBox(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_TRUE(launcher.IsShown());
    EXPECT_TRUE(WaitUntil([&] { return CellShowsTheMissingPicture(0, 0); }));
    Click(CellCentre(1, 0));
    EXPECT_TRUE(WaitUntil([&] { return TargetRan(); }));
    EXPECT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
}

TEST_F(Targets, ATargetRemovedAfterThePageWasDrawnIsReportedNotRun) {
    const std::wstring copy = folder.PathOf(L"soon gone.exe");
    CopyFileW(target().c_str(), copy.c_str(), FALSE);
    StartWithButtons(Button(0, L"soon gone", copy));
    // The page is drawn and its target found: its icon, taken from the file
    // once the target is known to be there, goes into the new cache strip.
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists(L"Cache\\00.bmp"); }));
    EXPECT_FALSE(CellShowsTheMissingPicture(0, 0));
    ASSERT_TRUE(DeleteFileW(copy.c_str()));
    auto box = ClickAndWaitForBox(0);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->title, NotFoundTitle);
    AnswerMessageBox(*box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    ASSERT_TRUE(Responds()) << "the click is done with";
    ASSERT_TRUE(WaitUntilNoneRuns(copy));
    EXPECT_FALSE(TargetRan());
    EXPECT_TRUE(launcher.IsShown());
    EXPECT_TRUE(WaitUntil([&] { return CellShowsTheMissingPicture(0, 0); }))
        << "the answer of the click's test is drawn too";
}
