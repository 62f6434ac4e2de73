// The property dialog in edit mode: its window and controls, closing it with
// and without writing, the window-size list, the working-folder check, the icon
// box and its menu, and a button store that cannot be written.

#include "property_session.h"
#include "window_shot.h"

using namespace e2e;
using namespace property;
using use::Button;
using use::MakeButton;
using use::SectionText;

namespace {

class PropertyDialog : public PropertyTest {
protected:
    // The reference button. Its texts differ from field to field, so a box that shows or saves the
    // wrong field is noticed. It is built anew on each call, and tests change their own copy to
    // describe what they expect.
    Button editor() const {
        Button button = MakeButton(L"エディタ", grid::NotepadPath(), use::WindowsFolder(),
                                   grid::NotepadPath() + L",0");
        button[L"ToolTip"] = L"テキストを書く";
        button[L"Parameter"] = L"/a";
        button[L"Verb"] = L"edit";
        button[L"WindowSize"] = L"3";
        return button;
    }
};

struct Placed {
    const wchar_t* caption;
    RECT place; // client pixels: left, top, right, bottom
};

} // namespace

TEST_F(PropertyDialog, EditModeShowsTheButtonInItsPlaces) {
    StartWith(SectionText(0, 0, editor()));
    HWND main = launcher.MainWindow();

    PropertyWindow dialog = OpenProperties(0, 0);

    ASSERT_TRUE(dialog);
    EXPECT_EQ(WindowText(dialog.window), L"プロパティ");
    LONG style = GetWindowLongW(dialog.window, GWL_STYLE);
    // WS_CAPTION consists of two style bits, so the result is compared with the whole mask; a
    // nonzero test would accept a plain border.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0) << "a fixed frame";
    EXPECT_EQ(GetWindow(dialog.window, GW_OWNER), main) << "owned: no taskbar button";
    EXPECT_EQ(GetWindowLongW(dialog.window, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    EXPECT_FALSE(IsWindowEnabled(main)) << "the main window waits for the dialog";
    SIZE client = grid::ClientSize(dialog.window);
    EXPECT_EQ(client.cx, 363);
    EXPECT_EQ(client.cy, 204);
    RECT outer = grid::ScreenRect(dialog.window);
    RECT owner = grid::ScreenRect(main);
    // Left plus right is twice the centre, which avoids halves. The tolerance of 1 allows for an
    // odd difference in size between the two windows.
    EXPECT_NEAR(outer.left + outer.right, owner.left + owner.right, 1) << "centred on its owner";
    EXPECT_NEAR(outer.top + outer.bottom, owner.top + owner.bottom, 1);

    const Placed labels[] = {
        {L"名前　：", {16, 11, 105, 28}},
        {L"説明　：", {16, 35, 105, 52}},
        {L"ファイル名　：", {16, 59, 105, 76}},
        {L"作業フォルダ　：", {16, 83, 105, 100}},
        {L"コマンドライン　：", {16, 107, 105, 124}},
        {L"実行時の大きさ　：", {8, 131, 105, 148}},
        {L"実行方法　：", {16, 155, 105, 172}},
    };
    // The labels are looked up by caption among the dialog's direct children. One with a different
    // text is reported as not found, before its place is compared.
    for (const Placed& label : labels) {
        HWND found = nullptr;
        for (HWND child = GetWindow(dialog.window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT))
            if (WindowText(child) == label.caption)
                found = child;
        ASSERT_NE(found, nullptr) << label.caption;
        RECT place = ClientPlace(found);
        // A face wider than the one of the layout grows a label to the left.
        EXPECT_LE(place.left, label.place.left) << label.caption;
        EXPECT_GE(place.left, 0) << label.caption;
        EXPECT_EQ(place.top, label.place.top) << label.caption;
        EXPECT_EQ(place.right, label.place.right) << label.caption;
        EXPECT_EQ(place.bottom, label.place.bottom) << label.caption;
        EXPECT_EQ(GetWindowLongW(found, GWL_STYLE) & SS_TYPEMASK, SS_RIGHT) << label.caption;
    }

    // Keys, tops and dialog.text share one order, so an index must mean the same field in all
    // three. The boxes are 24 pixels apart; the step from 104 to 152 leaves room for the
    // window-size list at 128.
    const wchar_t* keys[] = {L"Name",       L"ToolTip",   L"FileName",
                             L"FolderPath", L"Parameter", L"Verb"};
    const int tops[] = {8, 32, 56, 80, 104, 152};
    for (int field = 0; field < 6; ++field) {
        HWND box = dialog.text[static_cast<size_t>(field)];
        ASSERT_NE(box, nullptr) << keys[field];
        RECT place = ClientPlace(box);
        EXPECT_EQ(place.right - place.left, 241) << keys[field];
        EXPECT_EQ(place.bottom - place.top, 20) << keys[field];
        EXPECT_EQ(place.top, tops[field]);
        EXPECT_EQ(TextOf(box), editor()[keys[field]]) << keys[field];
    }
    ASSERT_NE(dialog.combo, nullptr);
    // Place and width only, since a combo box takes the height of its closed part from its font.
    RECT comboPlace = ClientPlace(dialog.combo);
    EXPECT_EQ(comboPlace.left, 112);
    EXPECT_EQ(comboPlace.top, 128);
    EXPECT_EQ(comboPlace.right - comboPlace.left, 241);
    EXPECT_EQ(ComboText(dialog.combo), L"最大化") << "stored 3";
    std::vector<std::wstring> entries;
    for (LRESULT i = 0; i < SendMessageW(dialog.combo, CB_GETCOUNT, 0, 0); ++i) {
        // CB_GETLBTEXT is given no buffer size, so the buffer must be larger than any entry; the
        // longest one expected has 8 characters.
        wchar_t entry[64] = {};
        SendMessageW(dialog.combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(entry));
        entries.push_back(entry);
    }
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"通常のウィンドウ", L"最大化", L"最小化"}));

    const Placed buttons[] = {{L"O    K", {168, 176, 257, 201}},
                              {L"キャンセル", {264, 176, 353, 201}}};
    for (const Placed& button : buttons) {
        // The caption is turned into a string first, because comparing the two literals directly
        // would compare addresses.
        HWND found = std::wstring(button.caption) == L"O    K" ? dialog.ok : dialog.cancel;
        ASSERT_NE(found, nullptr) << button.caption;
        RECT place = ClientPlace(found);
        EXPECT_TRUE(EqualRect(&place, &button.place)) << button.caption;
        // The type bits are compared as a whole, so a default push button fails.
        // ClosingWithoutOkWritesNothing relies on this when it presses Enter.
        EXPECT_EQ(GetWindowLongW(found, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON)
            << button.caption << ": no default button";
    }

    ASSERT_NE(dialog.iconBox, nullptr);
    RECT iconPlace = ClientPlace(dialog.iconBox);
    EXPECT_EQ(iconPlace.left, 12);
    EXPECT_EQ(iconPlace.top, 8);
    EXPECT_EQ(iconPlace.right - iconPlace.left, 45);
    EXPECT_EQ(iconPlace.bottom - iconPlace.top, 45);
    // The capture below reads the frame as well as the icon, so the box has to be painted in its
    // raised state first.
    ASSERT_TRUE(WaitUntilIconBoxRaised(dialog));
    ScreenCapture box = CaptureIconBox(dialog);
    int iconPixels = 0;
    // The 32 by 32 pixels of the icon, from 6 to 37 in a box of 45. The test does not compare the
    // picture, only whether more than 100 of the 1024 pixels differ from the background.
    for (int y = 6; y < 38; ++y)
        for (int x = 6; x < 38; ++x)
            iconPixels += box.At(x, y) != grid::ButtonFace ? 1 : 0;
    EXPECT_GT(iconPixels, 100) << "the button's icon from the page's strip";
    // The last pixel at the bottom right of the 45-pixel box, on the dark outer edge of the raised
    // frame.
    EXPECT_EQ(box.At(44, 44), GetSysColor(COLOR_3DDKSHADOW)) << "a thick raised frame";

    SaveWindowShot(dialog.window, L"property-dialog-edit");
}

TEST_F(PropertyDialog, ClosingWithoutOkWritesNothing) {
    StartWith(SectionText(0, 0, editor()));
    std::string before = StoreBytes();
    struct Way {
        const char* name;
        std::function<void(const PropertyWindow&)> close;
    } ways[] = {
        {"Esc", [](const PropertyWindow&) { TypeKey(VK_ESCAPE); }},
        {"the cancel button", [&](const PropertyWindow& d) { ClickControl(d.cancel); }},
        {"the close box", [](const PropertyWindow& d) { Click(CloseBoxOf(d.window)); }},
    };
    // A new dialog is opened for each way, but the store is not reset in between: `before` is
    // valid for all rounds because none of them may write.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        PropertyWindow dialog = OpenProperties(0, 0);
        ASSERT_TRUE(dialog);
        // The name is changed before closing, so that a way of closing that saved would show in
        // the store's bytes.
        Retype(dialog.text[Name], L"変えた名前");
        TypeKey(VK_RETURN);
        TypeText(L"x");
        ASSERT_TRUE(WaitUntil([&] { return TextOf(dialog.text[Name]) == L"変えた名前x"; }))
            << "Enter did not press OK: the dialog takes the next key";
        EXPECT_TRUE(IsWindowVisible(dialog.window));

        way.close(dialog);

        EXPECT_TRUE(WaitUntilGone(dialog.window));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(launcher.MainWindow()) != FALSE; }));
        EXPECT_EQ(StoreBytes(), before);
    }
}

TEST_F(PropertyDialog, OkWritesEveryFieldEmptyOnesIncluded) {
    StartWith(SectionText(0, 0, editor()));
    PropertyWindow dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);

    // FileName, FolderPath and WindowSize are left alone and must be written back as they were.
    // The folder is the existing Windows folder, so OK closes the dialog without the question
    // about a missing one.
    Retype(dialog.text[Name], L"新しい名前");
    // An emptied box is stored as empty here, unlike in direct entry, where an empty box keeps
    // what registration made.
    Retype(dialog.text[ToolTip], L"");
    // Quotes, backslashes and spaces have to come back from the store exactly as typed.
    Retype(dialog.text[Parameter], L"/b \"C:\\My Files\"");
    Retype(dialog.text[Verb], L"");
    ClickControl(dialog.ok);

    ASSERT_TRUE(WaitUntilGone(dialog.window));
    Button expected = editor();
    expected[L"Name"] = L"新しい名前";
    expected[L"ToolTip"] = L"";
    expected[L"Parameter"] = L"/b \"C:\\My Files\"";
    expected[L"Verb"] = L"";
    ExpectStored(0, 0, expected);
    EXPECT_TRUE(IsWindowEnabled(launcher.MainWindow()));
}

TEST_F(PropertyDialog, WindowSizeListShowsTheStoredSizeAndStoresTheChosenOne) {
    // One row per slot: the stored value, the entry shown for it, what is done to the list, and
    // the value that OK then writes.
    struct Case {
        const wchar_t* stored;
        const wchar_t* shown;
        std::function<void(HWND)> choose;
        const wchar_t* written;
    };
    auto keep = [](HWND) {};
    auto next = [this](HWND combo) {
        ClickControl(combo);
        TypeKey(VK_DOWN); // the next entry, without opening the list
    };
    auto type = [this](HWND combo) {
        // An editable combo box has an inner Edit control that takes the text. Without one, the
        // keys go to the combo box itself, which must not take the unknown text as a choice.
        HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
        Retype(edit ? edit : combo, L"大きめ");
    };
    // The entries are stored as 1, 3 and 6, in the order of the list. A stored 2 is shown as the
    // first entry and becomes 1 on OK even if nothing is touched. One step down leads from 1 to 3
    // and from 3 to 6, and a typed text that is no entry leads to 1.
    const Case cases[] = {
        {L"2", L"通常のウィンドウ", keep, L"1"},
        {L"3", L"最大化", next, L"6"},
        {L"1", L"通常のウィンドウ", next, L"3"},
        {L"6", L"最小化", type, L"1"},
    };
    std::wstring store;
    // The cases lie side by side in the first row of the grid, so the slot number is also the
    // column for OpenProperties, and one start of the launcher serves them all.
    for (int slot = 0; slot < 4; ++slot) {
        Button button = editor();
        button[L"WindowSize"] = cases[slot].stored;
        store += SectionText(0, slot, button);
    }
    StartWith(store);

    for (int slot = 0; slot < 4; ++slot) {
        const Case& c = cases[slot];
        SCOPED_TRACE(testing::Message() << "stored " << ToAnsiBytes(c.stored));
        PropertyWindow dialog = OpenProperties(slot, 0);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(ComboText(dialog.combo), c.shown);
        c.choose(dialog.combo);
        // Checked before OK is clicked, so that a key which closed the dialog is reported as such
        // and not as a failed save.
        if (IsWindowVisible(dialog.window) == FALSE)
            FAIL() << "the dialog closed while choosing";
        ClickControl(dialog.ok);
        ASSERT_TRUE(WaitUntilGone(dialog.window));
        EXPECT_EQ(Stored(0, slot, L"WindowSize"), c.written);
    }
}

TEST_F(PropertyDialog, AMissingWorkingFolderIsOfferedForCorrection) {
    // Also creates the Tools folder, which retry is expected to find as the folder of the target.
    std::wstring target = MakeFile(L"Tools\\edit.exe");
    const std::wstring missing = L"C:\\NoSuchFolder";
    const std::wstring warning =
        L"作業フォルダに指定されたフォルダが正しくない可能性があります。\r\n\r\n"
        L"「中止」  フォルダの指定を訂正します。\r\n"
        L"「再試行」  プログラムが適切なフォルダを選択します。\r\n"
        L"「無視」  そのまま登録します。";
    // Retry takes the folder of the target. A drive root has no folder above it, so there the root
    // itself is expected. Abort is the one answer that leaves the dialog open.
    struct Case {
        const char* answer;
        int button;
        const wchar_t* target; // nullptr: the file made above
        std::wstring folderAfter;
        bool staysOpen;
    } cases[] = {
        {"retry", IDRETRY, nullptr, folder.PathOf(L"Tools"), false},
        {"retry on a drive root", IDRETRY, L"C:\\", L"C:\\", false},
        {"ignore", IDIGNORE, nullptr, missing, false},
        {"abort", IDABORT, nullptr, missing, true},
    };
    std::wstring store;
    for (int slot = 0; slot < 4; ++slot)
        store += SectionText(
            0, slot,
            MakeButton(L"x", cases[slot].target ? cases[slot].target : target, L"C:\\", L""));
    StartWith(store);

    for (int slot = 0; slot < 4; ++slot) {
        const Case& c = cases[slot];
        SCOPED_TRACE(c.answer);
        PropertyWindow dialog = OpenProperties(slot, 0);
        ASSERT_TRUE(dialog);
        Retype(dialog.text[FolderPath], missing);
        ClickControl(dialog.ok);

        MessageBoxInfo box = WaitForBox(L"警告");
        ASSERT_NE(box.window, nullptr);
        EXPECT_EQ(box.text, warning);
        EXPECT_EQ(IconKindOf(box), BoxIcon::Warning);
        EXPECT_EQ(box.buttons, (std::vector<int>{IDABORT, IDRETRY, IDIGNORE}));
        // All answers start from the missing folder already being stored: ignore leaves it, retry
        // replaces it, and abort leaves it until the next OK.
        EXPECT_EQ(Stored(0, slot, L"FolderPath"), missing) << "written before the question";
        AnswerMessageBox(box, c.button);

        if (c.staysOpen) {
            ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
            EXPECT_TRUE(IsWindowVisible(dialog.window));
            EXPECT_FALSE(IsWindowEnabled(launcher.MainWindow()));
            EXPECT_EQ(TextOf(dialog.text[FolderPath]), missing) << "ready to be corrected";
            // The test's own folder exists, so this OK closes the dialog without asking again.
            Retype(dialog.text[FolderPath], folder.Path());
            ClickControl(dialog.ok);
            ASSERT_TRUE(WaitUntilGone(dialog.window));
            EXPECT_EQ(Stored(0, slot, L"FolderPath"), folder.Path());
            continue;
        }
        ASSERT_TRUE(WaitUntilGone(dialog.window));
        EXPECT_EQ(Stored(0, slot, L"FolderPath"), c.folderAfter);
    }
}

TEST_F(PropertyDialog, IconBoxOpensTheChooserOnlyForAReleaseInsideIt) {
    StartWith(SectionText(0, 0, editor()));
    PropertyWindow dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);
    RECT box = grid::ScreenRect(dialog.iconBox);

    MovePointerTo({box.left + 20, box.top + 20});
    // Press and release are sent separately, so that the pointer can leave the box in between.
    PressMouse(true);
    ASSERT_TRUE(WaitUntil([&] {
        return CaptureIconBox(dialog).At(10, 0) == GetSysColor(COLOR_WINDOWFRAME);
    })) << "pressed: the focus frame";
    // 30 pixels to the right of the box and at the same height: the release falls outside it and
    // must not count as a click.
    MovePointerTo({box.right + 30, box.top + 20});
    PressMouse(false);
    ASSERT_TRUE(WaitUntilIconBoxRaised(dialog));
    // Anything sent now is handled after the release; a chooser would be up by then.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(dialog.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
    EXPECT_TRUE(TopLevelWindows(launcher.ProcessId(), L"KobachiIconSelect").empty());

    ClickControl(dialog.iconBox, true);
    ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
    EXPECT_EQ(Captions(ProbeOpenMenu(launcher.MainWindow())),
              (std::vector<std::wstring>{L"アイコンの変更(&C)", L"アイコンの更新(&R)",
                                         L"アイコンの初期化(&I)", L"-", L"キャンセル"}));
    // An open menu captures mouse and keyboard, so it has to close before the next click is meant
    // for the icon box.
    CloseMenu();

    // The counterpart to the release outside: the same box does open the chooser, so the empty
    // list above was not due to a box that never reacts.
    ChooserWindow chooser = OpenChooser(dialog);
    ASSERT_TRUE(chooser) << "a press and release inside";
    Press(chooser, chooser.cancel);
    TypeKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntilGone(dialog.window));
}

TEST_F(PropertyDialog, ResetAndRefreshTakeTheIconFromTheStoredButton) {
    std::wstring library = IconLibrary(12);
    StartWithButton(library, library + L",5");
    PropertyWindow dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) == IconFill(library, 5); }));
    // Keeps the possible sources apart: the stored Icon is number 5, the first icon of the stored
    // FileName is number 0, and the edit box now names Notepad. The colour in the icon box tells
    // which one was used.
    Retype(dialog.text[FileName], grid::NotepadPath());

    // Waits for the menu before sending the letter, which would otherwise go to the dialog. A
    // failed ASSERT in here ends the lambda, not the test.
    auto chooseInMenu = [&](WORD letter) {
        ClickControl(dialog.iconBox, true);
        ASSERT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }));
        Choose(letter);
    };
    chooseInMenu('I');
    EXPECT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) == IconFill(library, 0); }))
        << "reset: the stored FileName's first icon, not the edited box's";
    // Refresh follows a reset so that there is a change to see, from icon 0 back to 5. It also
    // shows that the reset had not touched the stored Icon.
    chooseInMenu('R');
    EXPECT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) == IconFill(library, 5); }))
        << "refresh: the stored Icon";
    // Reset once more, so that OK has a changed icon to save: 0 in place of the stored 5.
    chooseInMenu('I');
    ASSERT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) == IconFill(library, 0); }));
    ClickControl(dialog.ok);

    ASSERT_TRUE(WaitUntilGone(dialog.window));
    // The icon from the box and the retyped FileName are saved together, although they now name
    // different files.
    EXPECT_EQ(Stored(0, 0, L"Icon"), library + L",0");
    EXPECT_EQ(Stored(0, 0, L"FileName"), grid::NotepadPath());
}

TEST_F(PropertyDialog, AStoreThatCannotBeWrittenIsReportedAndNothingTypedIsLost) {
    StartWith(SectionText(0, 0, editor()));
    std::string before = StoreBytes();
    PropertyWindow dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);
    Retype(dialog.text[Name], L"保存したい名前");
    // Held from before the first OK until the message has been answered, so the attempt to save
    // cannot succeed in between.
    ScopedFileHandle held = HoldStoreAgainstWriting();
    ASSERT_TRUE(held);

    ClickControl(dialog.ok);

    MessageBoxInfo box = WaitForBox(L"Kobachi - 保存できませんでした");
    ASSERT_NE(box.window, nullptr);
    // The message is searched for the two things the user needs, what failed and which file it
    // was; the rest of the wording is left open.
    EXPECT_NE(box.text.find(L"ボタンの設定を保存できませんでした。"), std::wstring::npos)
        << ToAnsiBytes(box.text);
    EXPECT_NE(box.text.find(folder.PathOf(L"ShellData.ini")), std::wstring::npos);
    EXPECT_EQ(IconKindOf(box), BoxIcon::Warning);
    AnswerMessageBox(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_TRUE(IsWindowVisible(dialog.window)) << "the dialog stays with what was typed";
    EXPECT_EQ(TextOf(dialog.text[Name]), L"保存したい名前");
    // Released before the second OK, which would fail like the first one otherwise.
    held.Reset();
    EXPECT_EQ(StoreBytes(), before) << "what was saved before is kept";

    // Nothing is typed again: the same dialog has to save what it kept, which shows that the
    // failed attempt left it usable.
    ClickControl(dialog.ok);
    ASSERT_TRUE(WaitUntilGone(dialog.window));
    EXPECT_EQ(Stored(0, 0, L"Name"), L"保存したい名前");
}

// The button store is code page 932. Typed texts that it cannot hold as typed
// are named, with the characters they would lose, before anything is saved,
// and the dialog stays open; a typed folder that has such characters goes in
// by its short name.
TEST_F(PropertyDialog, TypedTextsTheStoreCannotHoldAreNamedBeforeAnythingIsSaved) {
    StartWith(SectionText(0, 0, editor()));
    // The file is there for the sake of its folder, which has to exist: a short name can be looked
    // up only for an existing folder, and a missing one would raise the working-folder question.
    MakeFile(L"café\\x.txt");
    const std::wstring cafe = folder.PathOf(L"café");
    const std::string storeBefore = StoreBytes();
    PropertyWindow dialog = OpenProperties(0, 0);
    ASSERT_TRUE(dialog);

    Retype(dialog.text[Name], L"résumé");
    Retype(dialog.text[ToolTip], L"한글 설명");
    Retype(dialog.text[FolderPath], cafe);
    ClickControl(dialog.ok);

    MessageBoxInfo box = WaitForBox(L"Kobachi - 保存できない文字");
    // The folder is not listed although it contains é, because its short name can stand in for it.
    // A lost character is named once, so résumé gives a single é, and the space between the Korean
    // words is not named because the store can hold it.
    EXPECT_EQ(box.text, L"次の欄には、設定ファイルに保存できない文字があります。\r\n\r\n"
                        L"名前： é\r\n説明： 한 글 설 명\r\n\r\n"
                        L"別の文字に直してから、もう一度 OK を押してください。");
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(IconKindOf(box), BoxIcon::Warning);
    SaveWindowShot(box.window, L"unstorable-texts");
    AnswerMessageBox(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !launcher.HasMessageBox(); }));
    EXPECT_TRUE(IsWindowVisible(dialog.window)) << "the dialog stays open";
    EXPECT_EQ(StoreBytes(), storeBefore) << "nothing saved";
    // The short name must not appear in the box: a refused OK leaves the typed path as it was.
    EXPECT_EQ(TextOf(dialog.text[FolderPath]), cafe) << "nothing changed";

    // Only the two named fields are corrected. The folder keeps its é, so this OK has to save it
    // by the short name.
    Retype(dialog.text[Name], L"resume");
    Retype(dialog.text[ToolTip], L"説明");
    ClickControl(dialog.ok);
    ASSERT_TRUE(WaitUntilGone(dialog.window));
    Button expected = editor();
    expected[L"Name"] = L"resume";
    expected[L"ToolTip"] = L"説明";
    // Only the last part of the path is replaced by its short name; the test folder in front of it
    // stays as it is.
    expected[L"FolderPath"] = folder.PathOf(use::ShortFileNameOf(cafe));
    ExpectStored(0, 0, expected);
}
