// The file and folder pickers, run on a worker thread of this process while
// the test answers them the way a user would.

#include "common_dialog.h"
#include "desktop.h"
#include "folder_select_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>

using namespace e2e;

namespace {

// Runs the modal file and folder pickers on worker threads while the test thread plays the user. A
// test starts a picker with std::async, finds its window with WaitForDialog, optionally enters
// names, and lets Answer press a button and collect the result. The files offered lie in a
// temporary folder made for this process. Dialogs are recognised only by window class and
// visibility, so each has to be answered before the next one is opened.
class Pickers : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 (L"kobachi-pickers-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(folder);
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"ノート.txt", L"résumé 한.txt"})
            std::ofstream(folder / name) << "x";
    }
    void TearDown() override {
        // The open-file dialog makes the chosen folder the current one.
        SetCurrentDirectoryW(std::filesystem::temp_directory_path().c_str());
        // Windows does not remove a folder that is a process's current directory, so the change
        // above has to come first. The error code keeps a failed removal from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The picker that the worker thread opened.
    static HWND WaitForDialog() {
        // Stays null when no dialog shows up in time, which is why many tests assert on the result
        // before using it.
        HWND dialog = nullptr;
        WaitUntil([&] {
            for (HWND window : TopLevelWindows(GetCurrentProcessId(), L"#32770")) {
                if (IsWindowVisible(window))
                    dialog = window;
            }
            return dialog != nullptr;
        });
        return dialog;
    }

    // The text of the item selected in the folder dialog's tree.
    static std::wstring SelectedFolderName(HWND dialog) {
        // Searches direct children of the dialog only. No tree, no selection and an unreadable
        // item all give an empty text, so a caller can simply keep polling.
        HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
        if (!tree)
            return {};
        auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        wchar_t text[MAX_PATH] = {};
        TVITEMW info = {};
        info.mask = TVIF_TEXT;
        info.hItem = item;
        // The tree writes into this local buffer through the pointer, which works because the
        // dialog belongs to this same process.
        info.pszText = text;
        info.cchTextMax = MAX_PATH;
        if (!item || !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info)))
            return {};
        return text;
    }

    // Types into the file name box (Explorer style, or the old style's edit).
    static void EnterFileName(HWND dialog, const std::wstring& text) {
        // Setting the text fails when the dialog has no control with that id, and then the plain
        // edit field is tried.
        if (!SetDlgItemTextW(dialog, cmb13, text.c_str()))
            SetDlgItemTextW(dialog, edt1, text.c_str());
    }

    // Presses a dialog button and returns what the worker's call gave back. The future is used up
    // by this, so a dialog can be answered only once.
    template <typename Result>
    static Result Answer(std::future<Result>& pending, HWND dialog, int button) {
        // Posted rather than sent, so that this thread does not wait inside the dialog's own
        // handling of the click.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        EXPECT_TRUE(WaitUntil([&] {
            return pending.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
        }));
        return pending.get();
    }

    std::future<std::wstring> OpenFolderDialog() {
        return std::async(std::launch::async, [&] {
            // OLE is set up per thread, so the worker does it itself, around the call that needs
            // it.
            OleInitialize(nullptr);
            std::wstring chosen =
                mdlFolderSelectDialog::ShowFolderSelectDialog(nullptr, L"", folder.wstring(), 0);
            OleUninitialize();
            return chosen;
        });
    }

    std::filesystem::path folder;
};

} // namespace

TEST_F(Pickers, OpenOneReturnsTheChosenFile) {
    // The worker uses this object by reference. The future is declared after it and is therefore
    // destroyed first, and the destructor of a future from std::async waits for the worker, so the
    // object outlives its use even when an assertion ends the test early.
    clsCommonDialog dialog;
    auto pending = std::async(std::launch::async, [&] { return dialog.ShowOpenOne(); });
    HWND window = WaitForDialog();
    ASSERT_NE(window, nullptr);
    // A full path makes the result independent of the folder in which the dialog happens to open.
    std::wstring chosen = (folder / L"ノート.txt").wstring();
    EnterFileName(window, chosen);
    EXPECT_EQ(Answer(pending, window, IDOK), chosen);
}

// Names that the ANSI code page cannot hold come back as the file system
// names them; whoever stores them decides what to do about that.
TEST_F(Pickers, ANameOutsideTheCodePageComesBackWhole) {
    clsCommonDialog dialog;
    auto pending = std::async(std::launch::async, [&] { return dialog.ShowOpenOne(); });
    HWND window = WaitForDialog();
    ASSERT_NE(window, nullptr);
    std::wstring chosen = (folder / L"résumé 한.txt").wstring();
    EnterFileName(window, chosen);
    EXPECT_EQ(Answer(pending, window, IDOK), chosen);
}

// Both pickers are modal to the window they are given: it takes no input
// while they are open.
TEST_F(Pickers, TheOwnerIsDisabledWhileAPickerIsOpen) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    ShowWindow(owner, SW_SHOW);
    clsCommonDialog dialog;
    dialog.Owner = owner;
    auto file = std::async(std::launch::async, [&] { return dialog.ShowOpenOne(); });
    HWND window = WaitForDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(Answer(file, window, IDCANCEL), L"");
    // Answer returns only after ShowOpenOne has finished, so by now the owner must be enabled
    // again; the folder picker below starts from that state.
    EXPECT_TRUE(IsWindowEnabled(owner));

    auto folderPicked = std::async(std::launch::async, [&] {
        OleInitialize(nullptr);
        std::wstring chosen = mdlFolderSelectDialog::ShowFolderSelectDialog(owner, L"", L"", 0);
        OleUninitialize();
        return chosen;
    });
    window = WaitForDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    EXPECT_EQ(Answer(folderPicked, window, IDCANCEL), L"");
    DestroyWindow(owner);
}

TEST_F(Pickers, CancelledOpenGivesEmptyResults) {
    clsCommonDialog dialog;
    auto one = std::async(std::launch::async, [&] { return dialog.ShowOpenOne(); });
    EXPECT_EQ(Answer(one, WaitForDialog(), IDCANCEL), L"");
    auto many = std::async(std::launch::async, [&] { return dialog.ShowOpen(); });
    // A cancelled multiple choice is a list with one empty string, not an empty list.
    EXPECT_EQ(Answer(many, WaitForDialog(), IDCANCEL), std::vector<std::wstring>{L""});
    // The same object serves all three calls in turn; each worker has finished before the next one
    // starts.
    auto save = std::async(std::launch::async, [&] { return dialog.ShowSave(); });
    EXPECT_EQ(Answer(save, WaitForDialog(), IDCANCEL), L"");
}

TEST_F(Pickers, MultiSelectReturnsEveryChosenPath) {
    clsCommonDialog dialog;
    dialog.MultiSelect = true;
    dialog.InitialDir = folder.wstring();
    auto pending = std::async(std::launch::async, [&] { return dialog.ShowOpen(); });
    HWND window = WaitForDialog();
    // Several names are entered in quotes, separated by spaces. They carry no folder, so they
    // depend on the initial folder set above.
    EnterFileName(window, L"\"a.txt\" \"b.txt\" \"c.txt\"");
    std::vector<std::wstring> paths = Answer(pending, window, IDOK);
    // Three results, with each expected path found among them, leave no room for extra entries;
    // their order is left open.
    ASSERT_EQ(paths.size(), 3u);
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
        EXPECT_NE(std::find(paths.begin(), paths.end(), folder.wstring() + L"\\" + name),
                  paths.end())
            << name;
}

TEST_F(Pickers, MultiSelectWithOneFileGivesItsFullPath) {
    clsCommonDialog dialog;
    dialog.MultiSelect = true;
    dialog.InitialDir = folder.wstring();
    auto pending = std::async(std::launch::async, [&] { return dialog.ShowOpen(); });
    HWND window = WaitForDialog();
    EnterFileName(window, L"b.txt");
    // With multiple choice on, a single file must still come back as one entry with folder and
    // name joined, not as two separate entries.
    EXPECT_EQ(Answer(pending, window, IDOK),
              std::vector<std::wstring>{folder.wstring() + L"\\b.txt"});
}

TEST_F(Pickers, AStartNameTooLongForTheBufferIsNotUsed) {
    clsCommonDialog dialog;
    // 300 characters exceed MAX_PATH, which is 260. The dialog must open all the same, and
    // cancelling must give the empty text instead of this name.
    dialog.FileName = std::wstring(300, L'n');
    auto pending = std::async(std::launch::async, [&] { return dialog.ShowOpenOne(); });
    HWND window = WaitForDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Answer(pending, window, IDCANCEL), L"");
}

TEST_F(Pickers, FolderDialogOpensAtTheStartFolder) {
    auto pending = OpenFolderDialog();
    HWND window = WaitForDialog();
    ASSERT_NE(window, nullptr);
    // The dialog fills its tree after it appears; wait until the start folder
    // is the selected item before confirming.
    EXPECT_TRUE(WaitUntil([&] {
        // The tree shows only the last part of the path, so the comparison uses the folder's own
        // name; the full path is checked after OK.
        return SelectedFolderName(window) == folder.filename().wstring();
    })) << "selected: "
        << std::string(SelectedFolderName(window).begin(), SelectedFolderName(window).end());
    EXPECT_EQ(Answer(pending, window, IDOK), folder.wstring());
}

TEST_F(Pickers, CancelledFolderDialogGivesTheEmptyString) {
    auto pending = OpenFolderDialog();
    // The start folder was selected for the user, but cancelling must not return it.
    EXPECT_EQ(Answer(pending, WaitForDialog(), IDCANCEL), L"");
}
