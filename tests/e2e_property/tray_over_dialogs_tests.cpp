// The tray icon while a window of the launcher is open over the main window:
// a click brings that window forward, as a click on its disabled owner would,
// and opens no tray menu, so that nothing typed there is thrown away by a
// quit or an update started from under it.

#include "property_session.h"

using namespace e2e;
using namespace property;
using use::MakeButton;
using use::SectionText;

namespace {

// A window as the failure messages name it: its class and its title.
std::wstring Describe(HWND window) {
    return window ? ClassName(window) + L" \"" + WindowText(window) + L"\"" : L"no window";
}

class TrayOverDialogs : public PropertyTest {
protected:
    void SetUp() override {
        other_ = CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(other_, SW_SHOW);
    }
    void TearDown() override {
        DestroyWindow(other_);
        PropertyTest::TearDown();
    }

    // Another program comes to the front; then each tray click brings the
    // launcher's window back instead of toggling the launcher or opening the
    // tray menu.
    void ExpectTrayBringsForward(HWND window) {
        // The window is shown a moment before it takes the foreground: another
        // program brought forward in between would lose it to the window's own
        // opening, not to a tray press. So the opening is waited out first.
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }))
            << "the window came forward as it opened; in front instead: "
            << Describe(GetForegroundWindow());
        ASSERT_TRUE(Responds(window));
        for (UINT press : {WM_RBUTTONDOWN, WM_LBUTTONDOWN}) {
            SCOPED_TRACE(press == WM_RBUTTONDOWN ? "right press" : "left press");
            SetForegroundWindow(other_);
            ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other_; }))
                << "in front instead: " << Describe(GetForegroundWindow());
            launcher.TrayMouse(press);
            EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window; }))
                << "brought forward; in front instead: " << Describe(GetForegroundWindow());
            EXPECT_EQ(OpenPopupMenuWindow(), nullptr) << "no tray menu";
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_TRUE(launcher.IsShown());
        }
        EXPECT_TRUE(launcher.IsRunning());
    }

    HWND other_ = nullptr;
};

HWND VisibleDialogTitled(DWORD processId, const std::wstring& title) {
    for (HWND window : TopLevelWindows(processId, L"#32770"))
        if (IsWindowVisible(window) && WindowText(window) == title)
            return window;
    return nullptr;
}

} // namespace

TEST_F(TrayOverDialogs, ThePropertyDialogAndTheIconChooserOverIt) {
    StartWith(SectionText(0, 0,
                          MakeButton(L"メモ帳", grid::NotepadPath(), use::WindowsFolder(),
                                     grid::NotepadPath() + L",0")));
    PropertyWindow dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);
    Retype(dialog.text[Name], L"まだ保存していない名前");
    ExpectTrayBringsForward(dialog.window);

    ChooserWindow chooser = OpenChooser(dialog);
    ASSERT_TRUE(chooser);
    ExpectTrayBringsForward(chooser.window);
    Press(chooser, chooser.cancel);

    EXPECT_EQ(TextOf(dialog.text[Name]), L"まだ保存していない名前") << "what was typed stays";
    ClickControl(dialog.cancel);
    ASSERT_TRUE(WaitUntilGone(dialog.window));
}

TEST_F(TrayOverDialogs, AnInputBoxAPickerAndAMessageBox) {
    StartWith(SectionText(0, 1, MakeButton(L"gone", folder.PathOf(L"gone.exe"), L"", L"")));

    Click(CentreOf(parts.title), true);
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    TypeKey('C'); // ページ名の変更(&C)
    HWND inputBox = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (inputBox = VisibleDialogTitled(launcher.ProcessId(), L"ページ名の変更")) != nullptr;
    }));
    ExpectTrayBringsForward(inputBox);
    PostMessageW(inputBox, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(inputBox); }));

    OpenButtonMenu(3, 0);
    Choose('N');
    HWND picker = WaitForDialog();
    ASSERT_NE(picker, nullptr);
    ExpectTrayBringsForward(picker);
    PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); }));

    ClickCell(1, 0);
    MessageBoxInfo box = WaitForBox(L"Kobachi - ファイルが見つかりません");
    ASSERT_NE(box.window, nullptr);
    ExpectTrayBringsForward(box.window);
    AnswerMessageBox(box, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box.window); }));
}
