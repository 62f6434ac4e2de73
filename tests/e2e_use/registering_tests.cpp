// Registering buttons: files dropped from another program by real OLE drag
// and drop, a file picked in the open-file dialog, a folder from the folder
// dialog, and a drive root.

#include "drag_drop.h"
#include "text_input.h"
#include "use_fixture.h"
#include "window_shot.h"

#include <shlobj.h>
#include <commctrl.h>

#include <filesystem>

using namespace e2e;
using namespace use;

namespace {

class Registering : public UseTest {
protected:
    std::vector<std::wstring> sections() const { return folder.IniSections(L"ShellData.ini"); }
};

struct RemovedAtEnd {
    std::filesystem::path path;
    ~RemovedAtEnd() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

Button Registered(const std::wstring& name, const std::wstring& fileName,
                  const std::wstring& folderPath) {
    return MakeButton(name, fileName, folderPath, fileName + L",0");
}

} // namespace

TEST_F(Registering, DroppedFilesRegisterTheFirstAtTheDropPoint) {
    std::wstring first = MakeFile(L"drop\\archive.tar.gz");
    std::wstring second = MakeFile(L"drop\\second.txt");
    std::wstring third = MakeFile(L"drop\\third.txt");
    StartWith(L"");

    DragResult drop = DragFilesOnto(CellCentre(2, 1), {first, second, third});

    EXPECT_TRUE(drop.dropped());
    EXPECT_EQ(drop.effect, static_cast<DWORD>(DROPEFFECT_COPY));
    ExpectStored(0, 7, Registered(L"archive", first, folder.PathOf(L"drop")));
    EXPECT_EQ(sections(), std::vector<std::wstring>{L"00_07"}) << "column 2, row 1 of 5 columns";
}

TEST_F(Registering, DroppedTextIsRefused) {
    StartWith(L"");

    DragResult drop = DragTextOnto(CellCentre(0, 0), "C:\\windows\\notepad.exe");

    EXPECT_FALSE(drop.dropped());
    EXPECT_EQ(drop.effect, static_cast<DWORD>(DROPEFFECT_NONE));
    // The drop is over once DoDragDrop returns; the store was not touched.
    EXPECT_TRUE(sections().empty());
}

TEST_F(Registering, DriveRootTakesItsLetterOrLabelAndItsDriveType) {
    ASSERT_EQ(GetDriveTypeW(L"C:\\"), static_cast<UINT>(DRIVE_FIXED));
    wchar_t label[MAX_PATH] = {};
    GetVolumeInformationW(L"C:\\", label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0);
    StartWith(L"");

    ASSERT_TRUE(DragFilesOnto(CellCentre(0, 0), {L"C:\\"}).dropped());

    Button expected = Registered(*label ? label : L"Cドライブ", L"C:\\", L"C:\\");
    expected[L"ToolTip"] = L"ローカル ディスク(C:)";
    ExpectStored(0, 0, expected);
}

TEST_F(Registering, OpenFileDialogRegistersTheTypedPath) {
    std::wstring chosen = MakeFile(L"pick\\chosen.file.txt");
    StartWith(L"");

    OpenButtonMenu(3, 2);
    Choose('N');
    HWND dialog = WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    SetForegroundWindow(dialog);
    TypeText(chosen);
    TypeKey(VK_RETURN);

    ExpectStored(0, 13, Registered(L"chosen", chosen, folder.PathOf(L"pick")));
}

// The picker is modal to the main window: while it is open the grid takes no
// click, and what is picked goes to the slot whose menu opened the picker, not
// to one right-clicked meanwhile.
TEST_F(Registering, OpenFileDialogKeepsTheSlotItWasOpenedFor) {
    std::wstring chosen = MakeFile(L"pick\\kept.txt");
    Button neighbour =
        Registered(L"neighbour", MakeFile(L"pick\\neighbour.txt"), folder.PathOf(L"pick"));
    StartWith(SectionText(0, 1, neighbour));

    OpenButtonMenu(3, 2);
    Choose('N');
    HWND dialog = WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    HWND main = launcher.MainWindow();
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    EXPECT_FALSE(IsWindowEnabled(main));
    // The picker out of the way, so that the click lands on the grid.
    RECT bounds = grid::ScreenRect(main);
    SetWindowPos(dialog, nullptr, 0, bounds.bottom + 8, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(
        WaitUntil([&] { return GetAncestor(WindowFromPoint(CellCentre(1, 0)), GA_ROOT) == main; }));
    ClickCell(1, 0, true);
    if (WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }, 2s)) {
        ADD_FAILURE() << "the grid took a right-click while the picker was open";
        CloseMenu();
    }
    SetForegroundWindow(dialog);
    TypeText(chosen);
    TypeKey(VK_RETURN);

    ExpectStored(0, 13, Registered(L"kept", chosen, folder.PathOf(L"pick")));
    EXPECT_EQ(StoredButton(0, 1), neighbour);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(Registering, FolderDialogRegistersTheChosenFolder) {
    wchar_t desktop[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop), S_OK);
    // A folder on the desktop shows under the dialog's top item, where the
    // user picks it by typing its name.
    std::wstring name = L"KobachiPick" + std::to_wstring(GetCurrentProcessId());
    std::filesystem::path chosen = std::filesystem::path(desktop) / name;
    std::filesystem::create_directories(chosen);
    RemovedAtEnd guard{chosen};
    StartWith(L"");

    OpenButtonMenu(1, 0);
    Choose('F');
    HWND dialog = WaitForDialog();
    ASSERT_NE(dialog, nullptr);
    HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    ASSERT_NE(tree, nullptr);
    // A click on the free space below the items gives the tree the focus
    // without choosing anything; typing then picks the item by its name.
    RECT treeRect = grid::ScreenRect(tree);
    Click({(treeRect.left + treeRect.right) / 2, treeRect.bottom - 8});
    ASSERT_TRUE(WaitUntil([&] {
        GUITHREADINFO gui = {sizeof gui};
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui);
        return gui.hwndFocus == tree;
    }));
    TypeText(name);
    TypeKey(VK_RETURN);

    ExpectStored(0, 1, Registered(name, chosen.wstring(), desktop));
}

// The button store is code page 932. A program whose name that code page
// lacks characters of (é, Korean) goes in by its short name, which the
// prefix's drives give: the button finds and runs its target. Its name is the
// long one as far as the code page can show it.
TEST_F(Registering, NamesOutsideTheCodePageAreRegisteredByTheirShortNames) {
    CreateDirectoryW(folder.PathOf(L"names").c_str(), nullptr);
    const std::wstring resume = folder.PathOf(L"names\\résumé.exe");
    const std::wstring korean = folder.PathOf(L"names\\한글 도구.exe");
    folder.AddBuiltFile(L"kobachi_use_target.exe", L"names\\résumé.exe");
    folder.AddBuiltFile(L"kobachi_use_target.exe", L"names\\한글 도구.exe");
    ASSERT_FALSE(ShortFileNameOf(resume).empty()) << "this volume gives no short names";
    StartWith(L"");

    ASSERT_TRUE(DragFilesOnto(CellCentre(0, 0), {resume}).dropped());
    const std::wstring storedResume = folder.PathOf(L"names\\" + ShortFileNameOf(resume));
    Button expected = Registered(L"resume", storedResume, folder.PathOf(L"names"));
    ExpectStored(0, 0, expected);
    ASSERT_TRUE(DragFilesOnto(CellCentre(1, 0), {korean}).dropped());
    ASSERT_TRUE(WaitUntil([&] { return Stored(0, 1, L"Icon").find(L",0") != std::wstring::npos; }));
    EXPECT_EQ(Stored(0, 1, L"FileName"), folder.PathOf(L"names\\" + ShortFileNameOf(korean)));
    EXPECT_EQ(Stored(0, 1, L"FolderPath"), folder.PathOf(L"names"));

    for (int column : {0, 1}) {
        SCOPED_TRACE(column);
        if (!launcher.IsShown())
            launcher.TrayMouse(WM_LBUTTONDOWN);
        ASSERT_TRUE(WaitUntil([&] { return launcher.IsShown(); }));
        size_t runsBefore =
            folder.Exists(L"names\\runs.txt") ? folder.ReadText(L"names\\runs.txt").size() : 0;
        ClickCell(column, 0);
        EXPECT_TRUE(WaitUntil([&] {
            return folder.Exists(L"names\\runs.txt") &&
                   folder.ReadText(L"names\\runs.txt").size() > runsBefore;
        })) << "the button ran its target";
        EXPECT_FALSE(launcher.HasMessageBox()) << "no target reported missing";
    }
}

// A path that cannot be stored and has no short name (here a file gone
// before it was dropped; the same on a volume without short names) is
// refused with a box naming it, and the store is left alone.
TEST_F(Registering, APathWithoutAStorableFormIsRefused) {
    StartWith(L"");
    const std::wstring gone = folder.PathOf(L"gone\\résumé 한.pdf");

    ASSERT_TRUE(DragFilesOnto(CellCentre(2, 0), {gone}).dropped());

    std::optional<MessageBoxInfo> box = launcher.WaitForMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, L"Kobachi - 登録できません");
    EXPECT_EQ(IconKindOf(*box), BoxIcon::Warning);
    SaveWindowShot(box->window, L"unstorable-path");
    EXPECT_EQ(box->text, L"\"" + gone +
                             L"\" はボタンに登録できません。\r\n"
                             L"名前に設定ファイルに保存できない文字 (é 한) があり、短い名前 (8.3 "
                             L"形式) も使えません。\r\n"
                             L"ファイルやフォルダの名前を変えてから、もう一度登録してください。");
    EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
    AnswerMessageBox(*box, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_TRUE(sections().empty());
}
