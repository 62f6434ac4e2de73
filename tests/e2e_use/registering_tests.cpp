// Registering buttons: files dropped from another program by real OLE drag
// and drop, a file picked in the open-file dialog, a folder from the folder
// dialog, and a drive root.

#include "drag_drop.h"
#include "text_input.h"
#include "use_fixture.h"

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
