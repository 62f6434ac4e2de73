// Direct entry: a path typed into the empty property dialog is checked,
// registered, and the typed fields are laid over what registration made.

#include "property_session.h"

using namespace e2e;
using namespace property;
using use::Button;
using use::MakeButton;

namespace {

// The text expected in the FileName box when the empty dialog opens; its length doubles as the
// expected end of the selection.
const std::wstring Hint = L"ここ以外は、特に入力しなくてもOKです。";

class DirectEntry : public PropertyTest {};

} // namespace

// Runs the refusals in one open dialog and compares the bytes of store and strip after each, so a
// half-done registration shows up as well as a complete one.
TEST_F(DirectEntry, StartsEmptyWithTheHintSelectedAndRefusesWhatIsNoFile) {
    // A button in the first cell gives the store and the page's strip some content, and waiting
    // for the strip file keeps the snapshots below from being taken too early.
    StartWith(use::SectionText(0, 0, MakeButton(L"x", grid::NotepadPath(), L"C:\\", L"")));
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists(L"Cache\\00.bmp"); }));
    std::string store = StoreBytes();
    std::string strip = folder.ReadBytes(L"Cache\\00.bmp");

    PropertyWindow dialog = OpenDirectEntry(2, 0);
    ASSERT_TRUE(dialog);
    for (Field field : {Name, ToolTip, FolderPath, Parameter, Verb})
        EXPECT_EQ(TextOf(dialog.text[field]), L"") << field;
    EXPECT_EQ(ComboText(dialog.combo), L"通常のウィンドウ");
    EXPECT_EQ(TextOf(dialog.text[FileName]), Hint);
    // GetFocus answers only for the calling thread, so the focus is asked of the thread that owns
    // the dialog. The size member must be set or the call fails.
    GUITHREADINFO gui = {sizeof gui};
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog.window, nullptr), &gui);
    EXPECT_EQ(gui.hwndFocus, dialog.text[FileName]);
    // With null pointers EM_GETSEL answers through its return value: the start in the low word,
    // the end in the high word.
    LRESULT selection = SendMessageW(dialog.text[FileName], EM_GETSEL, 0, 0);
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), Hint.size()) << "typing replaces the hint";
    ASSERT_TRUE(WaitUntilIconBoxRaised(dialog));
    EXPECT_EQ(IconBoxCentre(dialog), grid::ButtonFace) << "no icon yet";

    // The order matters: the hint comes first, while it is still in the box, because the later
    // cases retype it in the same dialog.
    struct Case {
        const char* what;
        std::wstring typed;
        bool retype; // false: the hint is left as it is
    } cases[] = {{"the hint left", Hint, false},
                 {"nothing", L"", true},
                 {"a missing file", folder.PathOf(L"missing.exe"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.retype)
            Retype(dialog.text[FileName], c.typed);
        ClickControl(dialog.ok);
        MessageBoxInfo box = WaitForBox(L"エラー");
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.text, L"ファイルが見つかりません");
        EXPECT_EQ(IconKindOf(box), BoxIcon::None);
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
        AnswerMessageBox(box, IDOK);
        // The next round looks for a box with the same title, so this one has to be gone first.
        ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
        EXPECT_TRUE(IsWindowVisible(dialog.window));
        EXPECT_EQ(StoreBytes(), store) << "nothing written";
        EXPECT_EQ(folder.ReadBytes(L"Cache\\00.bmp"), strip);
    }
    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntilGone(dialog.window));
    EXPECT_EQ(StoreBytes(), store);
}

TEST_F(DirectEntry, ADriveLetterBecomesTheDriveRoot) {
    wchar_t label[MAX_PATH] = {};
    // The expected name depends on the machine. The buffer starts zeroed, so a failed call counts
    // as a volume without a label and the fallback name below applies.
    GetVolumeInformationW(L"C:\\", label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0);
    StartWith(L"");
    PropertyWindow dialog = OpenDirectEntry(1, 1);
    ASSERT_TRUE(dialog);
    TypeText(L"C"); // replaces the selected hint
    // A working folder that does not exist holds the dialog open at the
    // question, where the completed target can be seen.
    Retype(dialog.text[FolderPath], L"C:\\NoSuchFolder");
    ClickControl(dialog.ok);

    MessageBoxInfo box = WaitForBox(L"警告");
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(TextOf(dialog.text[FileName]), L"C:\\");
    AnswerMessageBox(box, IDRETRY);

    ASSERT_TRUE(WaitUntilGone(dialog.window));
    Button expected = MakeButton(*label ? label : L"Cドライブ", L"C:\\", L"C:\\", L"C:\\,0");
    expected[L"ToolTip"] = L"ローカル ディスク(C:)";
    // Cells are numbered along the rows, five to a row: column 1 of row 1 is 1 * 5 + 1 = 6.
    ExpectStored(0, 6, expected);
}

TEST_F(DirectEntry, FieldsLeftEmptyKeepWhatRegistrationMade) {
    std::wstring target = MakeFile(L"Tools\\edit.exe");
    StartWith(L"");
    PropertyWindow dialog = OpenDirectEntry(3, 0);
    ASSERT_TRUE(dialog);
    TypeText(target);
    Retype(dialog.text[Name], L"メモ");
    ClickControl(dialog.ok);

    ASSERT_TRUE(WaitUntilGone(dialog.window));
    // The typed name wins over the registered one. Folder, icon and tooltip come from the target:
    // its directory, its first icon, and edit from edit.exe.
    Button expected = MakeButton(L"メモ", target, folder.PathOf(L"Tools"), target + L",0");
    expected[L"ToolTip"] = L"edit";
    ExpectStored(0, 3, expected);
    EXPECT_TRUE(IsWindowEnabled(launcher.MainWindow()));
}

TEST_F(DirectEntry, AnIconChosenByBrowsingBecomesTheButtonsIcon) {
    std::wstring library = IconLibrary(12);
    StartWith(L"");
    PropertyWindow dialog = OpenDirectEntry(0, 0);
    ASSERT_TRUE(dialog);
    TypeText(grid::NotepadPath());

    ChooserWindow chooser = OpenChooser(dialog);
    ASSERT_TRUE(chooser);
    EXPECT_EQ(TextOf(chooser.text), L"アイコンを選択してください") << "nothing to start with";
    ClickControl(chooser.browse);
    HWND open = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        // #32770 is the system's dialog class. Hidden windows of that class are skipped.
        for (HWND window : TopLevelWindows(launcher.ProcessId(), L"#32770"))
            if (IsWindowVisible(window))
                open = window;
        return open != nullptr;
    }));
    // Typed keys go to the window in front, so typing has to wait until the open dialog is there.
    SetForegroundWindow(open);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == open; }));
    TypeText(library);
    TypeKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(library, 0); }));
    Click(ChooserCell(chooser, 3, 0));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(library, 3); }));
    Press(chooser, chooser.ok);
    // The choice reaches the dialog's icon box first and the store with the dialog's OK. Waiting
    // here keeps that OK from coming before the dialog has taken the icon.
    ASSERT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) == IconFill(library, 3); }));
    ClickControl(dialog.ok);

    ASSERT_TRUE(WaitUntilGone(dialog.window));
    EXPECT_EQ(Stored(0, 0, L"Icon"), library + L",3");
    EXPECT_EQ(Stored(0, 0, L"FileName"), grid::NotepadPath());
    EXPECT_TRUE(WaitUntil([&] {
        // The 32-pixel icon starts at (12, 6) in the cell, so the pixel compared is its centre,
        // (28, 22).
        return grid::CaptureCell(parts.grid, 0, 0).At(12 + 16, 6 + 16) == IconFill(library, 3);
    })) << "the grid shows the chosen icon from the saved strip";
}

TEST_F(DirectEntry, AStoreThatCannotBeWrittenRegistersNothing) {
    std::wstring target = MakeFile(L"Tools\\edit.exe");
    // This section is the one of the cell opened below, 1 * 5 + 4 = 9, so the final comparison
    // also catches a change to an entry that was already there.
    StartWith(L"[00_09]\nName=\n");
    std::string before = StoreBytes();
    PropertyWindow dialog = OpenDirectEntry(4, 1);
    ASSERT_TRUE(dialog);
    TypeText(target);
    ScopedFileHandle held = HoldStoreAgainstWriting();
    ASSERT_TRUE(held);

    ClickControl(dialog.ok);

    MessageBoxInfo box = WaitForBox(L"Kobachi - 保存できませんでした");
    ASSERT_NE(box.window, nullptr);
    AnswerMessageBox(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_TRUE(IsWindowVisible(dialog.window));
    EXPECT_EQ(TextOf(dialog.text[FileName]), target);
    // Released only after the message is answered, so that the whole attempt to save ran against
    // the held store.
    held.Reset();
    EXPECT_EQ(StoreBytes(), before);
    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntilGone(dialog.window));
}
