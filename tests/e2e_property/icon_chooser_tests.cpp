// The icon chooser, opened from the property dialog's icon box: its window,
// the highlighted default, clicks and double-clicks on every row, scrolling
// through files with more rows than it shows, browsing, and cancelling.

#include "property_session.h"
#include "window_shot.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace e2e;
using namespace property;
using use::Button;
using use::MakeButton;
using use::SectionText;

namespace {

// The chooser's bare background. A cell whose centre has this colour counts as empty.
const COLORREF Window = GetSysColor(COLOR_WINDOW);

// OpenFor fills `dialog` and `chooser`, which the other helpers read, so a test calls it before
// them. A test that opens the chooser again assigns the new window to `chooser`, or the helpers
// would go on using the closed one. A failed ASSERT in a helper ends that helper, not the test.
class IconChooser : public PropertyTest {
protected:
    // Starts with a button whose icon is `icon`, opens its properties and the
    // chooser.
    void OpenFor(const std::wstring& fileName, const std::wstring& icon,
                 const std::wstring& more = L"") {
        // `more` is further store text, such as the section of a second button.
        StartWithButton(fileName, icon, more);
        dialog = OpenProperties(0, 0);
        ASSERT_TRUE(dialog);
        chooser = OpenChooser(dialog);
        ASSERT_TRUE(chooser);
    }
    // Whether every shown cell holds what it should: the file's icon (tinted
    // for the highlighted one) or the window colour where there is none.
    bool ShowsCells(const std::wstring& file, int count, int topRow, int highlighted) {
        // Four rows of ten cells are visible. With top row 1, the cell in column 4 of row 3 holds
        // index (1 + 3) * 10 + 4 = 44, the last icon of a file with 45.
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 10; ++column) {
                int index = (topRow + row) * 10 + column;
                COLORREF expected = Window;
                if (index < count)
                    expected = index == highlighted ? Highlighted(IconFill(file, index))
                                                    : IconFill(file, index);
                // One centre pixel stands for the cell, and the first mismatch ends the pass;
                // ExpectCells then tries again with fresh captures.
                if (ChooserCellCentre(chooser, column, row) != expected)
                    return false;
            }
        }
        return true;
    }
    void ExpectCells(const std::wstring& file, int count, int topRow, int highlighted) {
        // Polled because the launcher repaints some time after the input; the expectation fails
        // only once the wait has run out.
        EXPECT_TRUE(WaitUntil([&] { return ShowsCells(file, count, topRow, highlighted); }))
            << "top row " << topRow << ", highlighted " << highlighted;
    }
    int ScrollPosition() const {
        DWORD_PTR position = 0;
        // The message has a time limit, so a launcher that hangs cannot block the run; the
        // position then reads as 0.
        SendMessageTimeoutW(chooser.scrollBar, SBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 2000, &position);
        return static_cast<int>(position);
    }
    // Closes the chooser by OK and then the dialog by OK; the stored icon.
    std::wstring ConfirmBoth() {
        // The chooser goes first because it is modal over the dialog. The icon is stored by the
        // dialog's OK, so the store is read after the dialog has gone.
        Press(chooser, chooser.ok);
        ClickControl(dialog.ok);
        EXPECT_TRUE(WaitUntilGone(dialog.window));
        return Stored(0, 0, L"Icon");
    }
    HWND WaitForOpenFileDialog() {
        // Null means that no dialog came up. Otherwise it is brought to the front, since the
        // callers go on by typing.
        HWND open = WaitForDialog();
        if (open) {
            SetForegroundWindow(open);
            WaitUntil([&] { return GetForegroundWindow() == open; });
        }
        return open;
    }
    // Returns right after Enter, without waiting for the chooser to load the file; callers wait
    // for its text or its cells to change.
    void Browse(const std::wstring& file) {
        ClickControl(chooser.browse);
        ASSERT_NE(WaitForOpenFileDialog(), nullptr);
        TypeText(file);
        TypeKey(VK_RETURN);
    }

    PropertyWindow dialog;
    ChooserWindow chooser;
};

// Positive notches scroll down, which Windows expresses as a negative delta: Wheel(3) sends -3 *
// 120 = -360, cast because mouseData is unsigned. Place the pointer over the window to be scrolled
// first.
void Wheel(int notches) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD>(-notches * WHEEL_DELTA);
    SendInput(1, &input, sizeof input);
}

// A cache strip whose cells are red squares in a dark frame: a picture that no
// icon of the tests draws.
std::string RedStrip(int cells) {
    int width = cells * 32;
    // Bitmap rows are padded to a multiple of four bytes. Fifteen cells are 480 pixels or 1440
    // bytes wide, which needs no padding.
    int stride = (width * 3 + 3) & ~3;
    std::string bytes(54 + static_cast<size_t>(stride) * 32, '\0');
    // Copies the low `size` bytes of the value. Bitmap headers are little-endian, as is the memory
    // of the machines Windows runs on, so the bytes need no swapping.
    auto put = [&](size_t at, uint32_t value, size_t size) {
        std::memcpy(&bytes[at], &value, size);
    };
    // A 14-byte file header and a 40-byte info header put the first pixel at offset 54. Header
    // fields that are not set stay zero, which for the compression field means plain uncompressed
    // pixels.
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(width), 4);
    put(22, 32, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<uint32_t>(stride * 32), 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dark in the first two columns of a cell and in the two rows at its top and bottom.
            // Bitmap rows run from the bottom up, but the pattern is the same both ways.
            bool edge = x % 32 < 2 || y < 2 || y > 29;
            size_t at = 54 + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
            // Pixels are stored as blue, green, red, so offset 2 is red and the other two stay 0:
            // RGB(230, 0, 0) inside, RGB(40, 0, 0) on the edge.
            bytes[at + 2] = static_cast<char>(edge ? 40 : 230);
        }
    }
    return bytes;
}

} // namespace

TEST_F(IconChooser, ShowsTheDefaultHighlightedAndOkReturnsIt) {
    std::wstring library = IconLibrary(12);
    OpenFor(library, library + L",2");

    EXPECT_EQ(WindowText(chooser.window), L"アイコンの選択");
    LONG style = GetWindowLongW(chooser.window, GWL_STYLE);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(GetWindow(chooser.window, GW_OWNER), dialog.window) << "no taskbar button";
    EXPECT_FALSE(IsWindowEnabled(dialog.window)) << "modal over the dialog";
    SIZE client = grid::ClientSize(chooser.window);
    EXPECT_EQ(client.cx, 413);
    EXPECT_EQ(client.cy, 222);
    // Client pixels. The picture is 405 - 4 = 401 wide and 189 - 28 = 161 high: ten columns and
    // four rows of 40 pixels, plus one.
    struct Placed {
        HWND control;
        RECT place;
    } placed[] = {{chooser.text, {64, 4, 349, 22}},
                  {chooser.browse, {356, 4, 405, 25}},
                  {chooser.picture, {4, 28, 405, 189}},
                  {chooser.ok, {236, 196, 317, 217}},
                  {chooser.cancel, {324, 196, 405, 217}}};
    for (const Placed& p : placed) {
        ASSERT_NE(p.control, nullptr);
        RECT place = ClientPlace(p.control);
        EXPECT_TRUE(EqualRect(&place, &p.place))
            << ToAnsiBytes(WindowText(p.control)) << " at " << place.left << "," << place.top << " "
            << place.right << "," << place.bottom;
    }
    // Twelve icons take two of the four rows. A bar that does not exist passes as well as a hidden
    // one.
    EXPECT_FALSE(chooser.scrollBar && IsWindowVisible(chooser.scrollBar)) << "two rows fit";
    EXPECT_NE(GetWindowLongW(chooser.text, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(TextOf(chooser.text), ChoiceText(library, 2));
    ExpectCells(library, 12, 0, 2);

    // The steps of ConfirmBoth are taken singly here, so that the state between the two OKs can be
    // checked.
    Press(chooser, chooser.ok);
    EXPECT_TRUE(IsWindowEnabled(dialog.window));
    EXPECT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) == IconFill(library, 2); }));
    ClickControl(dialog.ok);
    ASSERT_TRUE(WaitUntilGone(dialog.window));
    EXPECT_EQ(Stored(0, 0, L"Icon"), library + L",2");
}

TEST_F(IconChooser, APressChoosesTheIconDrawnUnderItOnEveryRow) {
    std::wstring library = IconLibrary(12);
    OpenFor(library, library + L",0");
    ExpectCells(library, 12, 0, 0);

    // The steps build on each other: a press on a blank cell has to leave the previous choice,
    // hence the repeated 11. Column 1 of row 1 is 1 * 10 + 1 = 11, while column 5 would be 15,
    // past the last of twelve icons.
    struct Step {
        const char* what;
        int column;
        int row;
        bool rightButton;
        int chosen; // the choice afterwards
    } steps[] = {
        {"the last icon, on the second row", 1, 1, false, 11},
        {"beside the last icon: nothing", 5, 1, false, 11},
        {"below the icons: nothing", 0, 3, false, 11},
        {"the tenth icon, by the right button", 9, 0, true, 9},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Click(ChooserCell(chooser, step.column, step.row), step.rightButton);
        EXPECT_TRUE(
            WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(library, step.chosen); }));
        ExpectCells(library, 12, 0, step.chosen);
    }
    EXPECT_EQ(ConfirmBoth(), library + L",9");
}

TEST_F(IconChooser, MoreRowsThanShownScrollByWholeRows) {
    // 45 icons need five rows and four are shown, so the top row can be 0 or 1. Icon 43 lies in
    // row 4, which is visible only from top row 1.
    std::wstring library = IconLibrary(45);
    OpenFor(library, library + L",43");

    ASSERT_NE(chooser.scrollBar, nullptr);
    EXPECT_TRUE(IsWindowVisible(chooser.scrollBar));
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The bar widens the window instead of covering cells: the picture keeps its 401 pixels and
    // the buttons move right by the bar's width.
    EXPECT_EQ(grid::ClientSize(chooser.window).cx, 413 + bar) << "ten whole columns beside the bar";
    RECT picture = ClientPlace(chooser.picture);
    EXPECT_EQ(picture.right - picture.left, 401);
    EXPECT_EQ(ClientPlace(chooser.scrollBar).left, picture.right);
    EXPECT_EQ(ClientPlace(chooser.ok).left, 236 + bar);
    EXPECT_EQ(ScrollPosition(), 1) << "scrolled to show the default";
    ExpectCells(library, 45, 1, 43);

    RECT scroll = grid::ScreenRect(chooser.scrollBar);
    Click({(scroll.left + scroll.right) / 2, scroll.top + bar / 2}); // the up arrow
    ASSERT_TRUE(WaitUntil([&] { return ScrollPosition() == 0; }));
    ExpectCells(library, 45, 0, 43);

    MovePointerTo(ChooserCell(chooser, 5, 2));
    Wheel(3);
    ASSERT_TRUE(WaitUntil([&] { return ScrollPosition() == 1; })) << "no further than the end";
    ExpectCells(library, 45, 1, 43);
    // The scrolled rows have to be counted in: without them, column 4 of row 3 would be icon 34
    // instead of 44.
    Click(ChooserCell(chooser, 4, 3));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(library, 44); }));
    ExpectCells(library, 45, 1, 44);
    EXPECT_EQ(ConfirmBoth(), library + L",44");
}

TEST_F(IconChooser, ADoubleClickReturnsThatIcon) {
    std::wstring library = IconLibrary(12);
    OpenFor(library, library + L",0");
    POINT cell = ChooserCell(chooser, 1, 0);
    MovePointerTo(cell);

    // The chooser's OK is not pressed; the double-click alone has to choose the icon and close the
    // window.
    DoubleClick(cell);

    ASSERT_TRUE(WaitUntilGone(chooser.window));
    EXPECT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) == IconFill(library, 1); }));
    ClickControl(dialog.ok);
    ASSERT_TRUE(WaitUntilGone(dialog.window));
    EXPECT_EQ(Stored(0, 0, L"Icon"), library + L",1");
}

TEST_F(IconChooser, CancelReturnsNoChoice) {
    std::wstring library = IconLibrary(12);
    OpenFor(library, library + L",0");
    // The dialog is disabled while a chooser is open, so this one has to close before the loop can
    // click the icon box again.
    Press(chooser, chooser.cancel); // the first one opened by OpenFor
    // The functions read the member `chooser` when they are called, so they act on the window
    // opened in the current round.
    struct Way {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"the cancel button", [&] { ClickControl(chooser.cancel); }},
        {"Esc", [] { TypeKey(VK_ESCAPE); }},
        {"the close box", [&] { Click(CloseBoxOf(chooser.window)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        chooser = OpenChooser(dialog);
        ASSERT_TRUE(chooser);
        // Another icon is chosen before closing; without that, a cancel that wrongly returned the
        // choice would look the same as a correct one.
        Click(ChooserCell(chooser, 4, 0));
        ASSERT_TRUE(WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(library, 4); }));
        way.close();
        ASSERT_TRUE(WaitUntilGone(chooser.window));
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(dialog.window) != FALSE; }));
        EXPECT_EQ(IconBoxCentre(dialog), IconFill(library, 0));
    }
    ClickControl(dialog.ok);
    ASSERT_TRUE(WaitUntilGone(dialog.window));
    EXPECT_EQ(Stored(0, 0, L"Icon"), library + L",0");
}

TEST_F(IconChooser, ADocumentWithoutIconsOffersItsDefaultAndByBrowsingItsAssociatedIcon) {
    std::filesystem::path readme(folder.PathOf(L"Docs\\readme.txt"));
    std::filesystem::create_directories(readme.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the launcher starts.
    std::ofstream(readme) << "hello";
    // Written before the launcher starts. Red can come from this strip alone, so a box that is no
    // longer red has been drawn from the icon itself.
    folder.WriteBytes(L"Cache\\00.bmp", RedStrip(15));
    OpenFor(readme.wstring(), readme.wstring() + L",0", L"");
    const COLORREF red = RGB(230, 0, 0);
    EXPECT_EQ(IconBoxCentre(dialog), red) << "the cell of the page's strip";

    EXPECT_EQ(TextOf(chooser.text), ChoiceText(readme.wstring(), 0));
    // With a count of 0 no index passes in ShowsCells, so the forty cells must all show the
    // background; -1 highlights none.
    EXPECT_TRUE(WaitUntil([&] { return ShowsCells(readme.wstring(), 0, 0, -1); }))
        << "no icon is drawn";
    Press(chooser, chooser.ok);
    EXPECT_TRUE(WaitUntil([&] { return IconBoxCentre(dialog) != red; }))
        << "OK returned the default, which the box now draws";

    chooser = OpenChooser(dialog);
    ASSERT_TRUE(chooser);
    Browse(readme.wstring());
    EXPECT_TRUE(WaitUntil([&] {
        POINT origin = {0, 0};
        ClientToScreen(chooser.picture, &origin);
        // The associated icon depends on the system, so its pixels cannot be predicted. Pixels
        // that differ from the background are counted in the first two cells instead: more than 50
        // of 1600 in the first and none in the second mean a single icon.
        ScreenCapture cells({origin.x, origin.y, origin.x + 80, origin.y + 40});
        int first = 0;
        int second = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                first += cells.At(x, y) != Window ? 1 : 0;
                second += cells.At(40 + x, y) != Window ? 1 : 0;
            }
        return first > 50 && second == 0;
    })) << "its associated icon in the first cell, and nothing beside it";
    EXPECT_EQ(TextOf(chooser.text), ChoiceText(readme.wstring(), 0));
    EXPECT_EQ(ConfirmBoth(), readme.wstring() + L",0");
}

TEST_F(IconChooser, BrowsingShowsTheChosenFilesIconsWithTheFirstHighlighted) {
    std::wstring twelve = IconLibrary(12);
    std::wstring three = IconLibrary(3);
    OpenFor(twelve, twelve + L",5");

    // Done by hand, because Browse would type a file and confirm it.
    ClickControl(chooser.browse);
    ASSERT_NE(WaitForOpenFileDialog(), nullptr);
    TypeKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == chooser.window; }));
    EXPECT_EQ(TextOf(chooser.text), ChoiceText(twelve, 5)) << "a cancelled browse changes nothing";
    ExpectCells(twelve, 12, 0, 5);

    // The new file has fewer icons than the old one, so any left over from the old file would show
    // in cells 3 to 11.
    Browse(three);
    EXPECT_TRUE(WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(three, 0); }));
    ExpectCells(three, 3, 0, 0);
    EXPECT_EQ(ConfirmBoth(), three + L",0");
}

TEST_F(IconChooser, ASystemFileWithHundredsOfIconsCanBeScrolledToItsLastIcon) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    std::wstring shell = std::wstring(system) + L"\\shell32.dll";
    // With index -1 and no arrays to fill, the call returns the number of icons in the file.
    int count = static_cast<int>(ExtractIconExW(shell.c_str(), -1, nullptr, nullptr, 0));
    ASSERT_GT(count, 40) << "more rows than the chooser shows";
    OpenFor(shell, shell + L",0");
    Click(ChooserCell(chooser, 2, 1));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(shell, 12); }));
    SaveWindowShot(chooser.window, L"icon-chooser");

    // The highest possible top row: the rows, rounded up, less the four shown. With 101 icons it
    // is (101 + 9) / 10 - 4 = 7.
    int last = (count + 9) / 10 - 4;
    RECT scroll = grid::ScreenRect(chooser.scrollBar);
    // Above the down arrow, which is about as high as the bar is wide; a click there scrolls by a
    // page.
    POINT trough = {(scroll.left + scroll.right) / 2,
                    scroll.bottom - 2 * GetSystemMetrics(SM_CXVSCROLL)};
    // A click has to move the position by at least one row, so `last` clicks are enough to reach
    // the end from the top.
    for (int page = 0; page < last && ScrollPosition() < last; ++page) {
        int before = ScrollPosition();
        Click(trough);
        ASSERT_TRUE(WaitUntil([&] { return ScrollPosition() > before; }));
    }
    ASSERT_EQ(ScrollPosition(), last);
    int lastIndex = count - 1;
    // At the end of the scrolling the last icon is in the bottom row. With 101 icons its index is
    // 100: column 0, row 10 - 7 = 3.
    Click(ChooserCell(chooser, lastIndex % 10, lastIndex / 10 - last));
    EXPECT_TRUE(WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(shell, lastIndex); }));
    EXPECT_EQ(ConfirmBoth(), shell + L"," + std::to_wstring(lastIndex));
}

TEST_F(IconChooser, AfterOkTheGridShowsTheNewNameAndIcon) {
    std::wstring library = IconLibrary(12);
    // This button already has the name that the edited one will get. Its caption is the reference
    // picture, so the test needs no font or text measurements.
    Button other =
        MakeButton(L"新しい名前", grid::NotepadPath(), L"C:\\", grid::NotepadPath() + L",0");
    OpenFor(library, library + L",0", SectionText(0, 1, other));
    Click(ChooserCell(chooser, 7, 0));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(chooser.text) == ChoiceText(library, 7); }));
    Press(chooser, chooser.ok);
    Retype(dialog.text[Name], L"新しい名前");
    ClickControl(dialog.ok);
    ASSERT_TRUE(WaitUntilGone(dialog.window));

    EXPECT_TRUE(WaitUntil([&] {
        return grid::CaptureCell(parts.grid, 0, 0).At(12 + 16, 6 + 16) == IconFill(library, 7);
    })) << "the chosen icon";
    // Captured after the new icon has appeared, so that the cell's old picture is not the one
    // compared.
    ScreenCapture edited = grid::CaptureCell(parts.grid, 0, 0);
    ScreenCapture named = grid::CaptureCell(parts.grid, 1, 0);
    int differing = 0;
    int drawn = 0;
    // The band of the caption only: the icon ends at row 6 + 32 = 38, and the icons of the two
    // buttons differ.
    for (int y = 40; y < 54; ++y) {
        for (int x = 2; x < 54; ++x) {
            differing += edited.At(x, y) != named.At(x, y) ? 1 : 0;
            drawn += edited.At(x, y) != grid::ButtonFace ? 1 : 0;
        }
    }
    // Two blank captions would match as well, so some pixels must differ from the button face.
    EXPECT_GT(drawn, 10) << "a caption is drawn";
    EXPECT_EQ(differing, 0) << "the same caption as a button of that name";
}
