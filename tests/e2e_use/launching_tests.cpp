// A left click on a button runs its target through the shell and hides the
// window; a click that ends elsewhere runs nothing; a missing target is
// reported and the window stays.

#include "use_fixture.h"

#include <filesystem>

using namespace e2e;
using namespace use;

namespace {

class Launching : public UseTest {
protected:
    void SetUp() override {
        folder.AddBuiltFile(L"kobachi_use_target.exe", L"target.exe");
        std::filesystem::create_directories(std::filesystem::path(workFolder()));
    }
    std::wstring target() const { return folder.PathOf(L"target.exe"); }
    std::wstring workFolder() const { return folder.PathOf(L"work here"); }
    // A button for the target program, with parameters and a working folder.
    Button targetButton() const {
        Button button = MakeButton(L"target", target(), workFolder(), target() + L",0");
        button[L"Parameter"] = L"one \"two three\"";
        return button;
    }
    // One line per run of the target: its command line, a tab, its folder.
    std::vector<std::wstring> runs() const {
        if (!folder.Exists(L"runs.txt"))
            return {};
        std::wstring text = folder.ReadText(L"runs.txt");
        std::vector<std::wstring> lines;
        for (size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos;
             start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
};

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST_F(Launching, ClickRunsTheTargetWithItsParametersAndFolderThenHides) {
    StartWith(SectionText(0, 6, targetButton()));

    ClickCell(1, 1);

    ASSERT_TRUE(WaitUntil([&] { return runs().size() == 1; }));
    std::wstring run = runs()[0];
    size_t tab = run.find(L'\t');
    ASSERT_NE(tab, std::wstring::npos);
    EXPECT_TRUE(EndsWith(run.substr(0, tab), L" one \"two three\"")) << run;
    EXPECT_EQ(_wcsicmp(run.substr(tab + 1).c_str(), workFolder().c_str()), 0) << run;
    EXPECT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
}

TEST_F(Launching, PressOnOneCellAndReleaseOnAnotherRunsNothingAndRaisesBoth) {
    StartWith(SectionText(0, 0, targetButton()) + SectionText(0, 1, targetButton()));
    ASSERT_TRUE(WaitUntil([&] {
        return grid::CaptureCell(parts.grid, 0, 0).At(1, 1) ==
               grid::CaptureCell(parts.grid, 1, 0).At(1, 1);
    }));
    ScreenCapture raised = grid::CaptureCell(parts.grid, 0, 0);
    COLORREF raisedCorner = raised.At(1, 1);

    PointTo(CellCentre(0, 0));
    PressMouse(true);
    ASSERT_TRUE(WaitUntil([&] {
        return grid::CaptureCell(parts.grid, 0, 0).At(1, 1) != raisedCorner;
    })) << "the pressed look; " << DescribeInput();
    PointTo(CellCentre(1, 0));
    PressMouse(false);

    EXPECT_TRUE(
        WaitUntil([&] { return grid::CaptureCell(parts.grid, 0, 0).At(1, 1) == raisedCorner; }));
    EXPECT_EQ(grid::CaptureCell(parts.grid, 1, 0).At(1, 1), raisedCorner);
    // A proper click afterwards shows that the first release ran nothing.
    ClickCell(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return !runs().empty(); }));
    ASSERT_TRUE(WaitUntil([&] { return !launcher.IsShown(); }));
    EXPECT_EQ(runs().size(), 1u);
}

TEST_F(Launching, MissingTargetIsReportedAndTheWindowStays) {
    struct Case {
        const wchar_t* what;
        std::wstring fileName;
    };
    const Case cases[] = {
        {L"a deleted file", folder.PathOf(L"gone.exe")},
        // the shell would find it on the search path, but it names no file here
        {L"a bare command name", L"notepad"},
    };
    std::wstring store;
    for (int slot = 0; slot < 2; ++slot)
        store += SectionText(0, slot, MakeButton(L"x", cases[slot].fileName, L"C:\\", L""));
    StartWith(store);

    for (int slot = 0; slot < 2; ++slot) {
        SCOPED_TRACE(cases[slot].what);
        ClickCell(slot, 0);
        auto box = launcher.WaitForMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->title, L"Kobachi - ファイルが見つかりません");
        EXPECT_EQ(box->text, L"\"" + cases[slot].fileName + L"\" が見つかりません");
        EXPECT_EQ(IconKindOf(*box), BoxIcon::Warning);
        EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
        AnswerMessageBox(*box, IDOK);
        EXPECT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
        EXPECT_TRUE(launcher.IsShown());
    }
}

namespace {

// While a test runs, the shell opens folders and drives with the button's
// verb through the target program, which records how it was started; the
// key is removed again afterwards.
class FolderVerb {
public:
    static constexpr const wchar_t* Verb = L"kobachitest";
    explicit FolderVerb(const std::wstring& program) {
        std::wstring command = L"\"" + program + L"\" \"%1\"";
        RegSetKeyValueW(HKEY_CLASSES_ROOT, Key().c_str(), nullptr, REG_SZ, command.c_str(),
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
    ~FolderVerb() {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"Folder\\shell\\") + Verb).c_str());
    }
    FolderVerb(const FolderVerb&) = delete;
    FolderVerb& operator=(const FolderVerb&) = delete;

private:
    static std::wstring Key() { return std::wstring(L"Folder\\shell\\") + Verb + L"\\command"; }
};

} // namespace

// A button for a folder or for a drive root runs it with its verb through the
// shell (the folder's target is tested as a folder, the drive's as a drive
// root) and the window hides.
TEST_F(Launching, FolderAndDriveButtonsOpenWithTheirVerbAndHide) {
    FolderVerb verb(target());
    const std::wstring docs = folder.PathOf(L"docs");
    std::filesystem::create_directories(std::filesystem::path(docs));
    Button folderButton = MakeButton(L"docs", docs, folder.Path(), docs + L",0");
    Button driveButton = MakeButton(L"Cドライブ", L"C:\\", L"C:\\", L"C:\\,0");
    folderButton[L"Verb"] = FolderVerb::Verb;
    driveButton[L"Verb"] = FolderVerb::Verb;
    StartWith(SectionText(0, 0, folderButton) + SectionText(0, 1, driveButton));

    struct Case {
        int column;
        std::wstring opened;
    } cases[] = {{0, docs}, {1, L"C:\\"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        if (!launcher.IsShown())
            launcher.TrayMouse(WM_LBUTTONDOWN);
        ASSERT_TRUE(WaitUntil([&] { return launcher.IsShown(); }));
        size_t before = runs().size();
        ClickCell(c.column, 0);
        ASSERT_TRUE(WaitUntil([&] { return runs().size() == before + 1; }))
            << "the shell ran the verb";
        std::wstring run = runs().back();
        std::wstring arguments = run.substr(0, run.find(L'\t'));
        EXPECT_TRUE(EndsWith(arguments, L"\"" + c.opened + L"\"") ||
                    EndsWith(arguments, L" " + c.opened))
            << arguments;
        EXPECT_TRUE(WaitUntil([&] { return !launcher.IsShown(); })) << "the window hides";
        EXPECT_FALSE(launcher.HasMessageBox());
    }
}
