// Registering buttons: files dropped from another program by real OLE drag
// and drop, a file picked in the open-file dialog, a folder from the folder
// dialog, and a drive root.

#include "drag_drop.h"
#include "use_fixture.h"

#include <shlobj.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>

using namespace e2e;
using namespace use;

namespace {

class Registering : public UseTest {
protected:
    std::wstring makeFile(const std::wstring& relative) {
        std::filesystem::path path(folder.PathOf(relative));
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.wstring();
    }
    std::vector<std::wstring> sections() const { return folder.IniSections(L"ShellData.ini"); }

    // Types text into the focused control of the foreground window.
    static void TypeText(const std::wstring& text) {
        for (wchar_t character : text) {
            INPUT input[2] = {};
            for (INPUT& key : input) {
                key.type = INPUT_KEYBOARD;
                key.ki.wScan = character;
                key.ki.dwFlags = KEYEVENTF_UNICODE;
            }
            input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
            SendInput(2, input, sizeof(INPUT));
        }
    }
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
    std::wstring first = makeFile(L"drop\\archive.tar.gz");
    std::wstring second = makeFile(L"drop\\second.txt");
    std::wstring third = makeFile(L"drop\\third.txt");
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
    std::wstring chosen = makeFile(L"pick\\chosen.file.txt");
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
