// The button menu of a grid cell: its enabled items, and the clipboard
// commands as the store and the clipboard see them.

#include "use_fixture.h"

#include <cstring>

using namespace e2e;
using namespace use;

namespace {

// FindItem compares captions exactly, so the access letter in brackets is part of the text.
const std::wstring Paste = L"貼り付け(&P)";
const std::wstring Property = L"プロパティ(&R)";

class ButtonMenu : public UseTest {
protected:
    // The copy tests wait for CF_TEXT to appear. Starting from an empty clipboard means that text
    // can only have come from the copy under test, not from an earlier one.
    void SetUp() override { EmptyTheClipboard(); }

    // The empty ToolTip and WindowSize 3 differ from MakeButton's defaults (the name, and 1), so a
    // copy that filled in defaults instead of carrying these values would show in the comparison.
    Button editor() const {
        Button button = MakeButton(L"Editor", notepad(), WindowsFolder(), notepad() + L",0");
        button[L"ToolTip"] = L"";
        button[L"WindowSize"] = L"3";
        return button;
    }
    Button other() const {
        std::wstring regedit = WindowsFolder() + L"\\regedit.exe";
        Button button = MakeButton(L"レジストリ", regedit, L"C:\\", regedit + L",0");
        button[L"Parameter"] = L"/s x";
        return button;
    }
    static std::wstring notepad() { return grid::NotepadPath(); }

    // A missing item fails the test and also counts as disabled. Without the EXPECT_NE, a check
    // that an item is disabled would pass on a menu that lacks it or never opened.
    bool enabled(const std::vector<ProbedMenuItem>& items, const std::wstring& caption) {
        const ProbedMenuItem* item = FindItem(items, caption);
        EXPECT_NE(item, nullptr) << caption;
        return item && item->enabled;
    }
};

// The 32 × 32 cell of a 24-bit strip file, row by row from the top; nothing
// for a file that does not hold it whole.
std::string StripCell(const std::string& bytes, int cell) {
    SIZE size = grid::BitmapFileSize(bytes);
    // Cells lie side by side, so cell 2 needs a strip at least 96 pixels wide.
    if (size.cy < 32 || size.cx < (cell + 1) * 32)
        return {};
    // A BMP header stores the position of the pixel data as four bytes at offset 10; memcpy reads
    // them without needing alignment.
    uint32_t offset = 0;
    std::memcpy(&offset, bytes.data() + 10, 4);
    // BMP rows are padded to a multiple of four bytes: 33 pixels take 99 bytes, and (99 + 3) & ~3
    // gives 100.
    size_t stride = (static_cast<size_t>(size.cx) * 3 + 3) & ~size_t{3};
    if (bytes.size() < offset + stride * static_cast<size_t>(size.cy))
        return {}; // read while it was being written
    std::string pixels;
    // Rows are stored bottom-up, so the top row y = 0 is stored row cy - 1. Within a row, cell 2
    // starts 2 * 96 = 192 bytes in. The result is 32 * 96 = 3072 bytes without padding, so cells
    // from strips of different widths compare directly.
    for (int y = 0; y < 32; ++y)
        pixels += bytes.substr(offset + stride * (size.cy - 1 - y) + cell * 32 * 3, 32 * 3);
    return pixels;
}

} // namespace

TEST_F(ButtonMenu, PropertiesAreOfferedOnlyForAButton) {
    StartWith(SectionText(0, 0, editor()));

    // Only slot 0 is filled, so column 1 of row 0 is an empty slot.
    auto onEmpty = OpenButtonMenu(1, 0);
    EXPECT_EQ(Captions(onEmpty),
              (std::vector<std::wstring>{L"切り取り(&T)", L"コピー(&C)", Paste, L"削除(&D)", L"-",
                                         L"ファイル登録(&N)", L"フォルダ登録(&F)", L"直接登録(&K)",
                                         L"-", Property}));
    EXPECT_FALSE(enabled(onEmpty, Property));
    for (const wchar_t* always : {L"切り取り(&T)", L"コピー(&C)", L"削除(&D)"})
        EXPECT_TRUE(enabled(onEmpty, always)) << always;
    CloseMenu();

    auto onButton = OpenButtonMenu(0, 0);
    EXPECT_TRUE(enabled(onButton, Property));
    CloseMenu();
}

TEST_F(ButtonMenu, PasteIsOfferedOnlyForACopiedButton) {
    StartWith(L"");
    struct Case {
        const char* what;
        std::optional<std::string> text; // none: a picture only
        bool offered;
    };
    // Together the cases pin the rule down: the text must begin with the exact format line, case
    // included. Nothing need follow it, and the same line further down does not count.
    const Case cases[] = {
        {"a copied button", "Format=KobachiShellData\r\nVersion=1.00\r\nName=x\r\n", true},
        {"the format line alone", "Format=KobachiShellData", true},
        {"the format line in other letter case", "format=KobachiShellData\r\nName=x\r\n", false},
        {"other text", "Hello\r\nFormat=KobachiShellData\r\n", false},
        {"a picture only", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text)
            SetClipboardBytes(*c.text);
        else
            SetClipboardPictureOnly();
        auto items = OpenButtonMenu(2, 1);
        EXPECT_EQ(enabled(items, Paste), c.offered);
        CloseMenu();
    }
}

TEST_F(ButtonMenu, CopyPutsElevenLinesOnTheClipboard) {
    StartWith(SectionText(0, 3, editor()));
    // Read from the running installation's settings, so the expected text follows the program's
    // version instead of fixing one here.
    std::wstring version = folder.IniValue(L"Kobachi.ini", L"Kobachi", L"Version");

    OpenButtonMenu(3, 0);
    Choose('C');

    // Two header lines, then the nine keys in the order the clipboard uses, which is not the order
    // of the map. Empty values keep their line, and the last line ends in a line break too.
    std::wstring expected = L"Format=KobachiShellData\r\nVersion=" + version +
                            L"\r\nName=Editor\r\nFileName=" + notepad() + L"\r\nFolderPath=" +
                            WindowsFolder() + L"\r\nIcon=" + notepad() +
                            L",0\r\nToolTip=\r\nVerb=open\r\nExistence=True\r\nWindowSize=3\r\n"
                            L"Parameter=\r\n";
    ASSERT_TRUE(WaitUntil([] { return ClipboardTextBytes().has_value(); }));
    EXPECT_EQ(*ClipboardTextBytes(), ToAnsiBytes(expected));
    EXPECT_EQ(StoredButton(0, 3), editor()) << "copying leaves the button";
}

TEST_F(ButtonMenu, PasteOnAnotherPagesButtonReplacesItAndItsCacheCell) {
    StartWith(SectionText(0, 0, editor()) + SectionText(1, 2, other()), L"PageNum=2\n");
    // Page 0's strip supplies the reference cell for the final comparison, so it has to exist
    // before the page is turned.
    ASSERT_TRUE(WaitUntil([&] { return folder.Exists(L"Cache\\00.bmp"); }));

    OpenButtonMenu(0, 0);
    Choose('C');
    ASSERT_TRUE(WaitUntil([] { return ClipboardTextBytes().has_value(); }));
    TypeKey(VK_RIGHT);
    auto items = OpenButtonMenu(2, 0);
    // Slot 2 is empty on page 0, so an enabled property item proves that the page has turned and
    // that the paste will land on page 1.
    ASSERT_TRUE(enabled(items, Property)) << "page 1 with its button in slot 2 is shown";
    ASSERT_TRUE(enabled(items, Paste));
    ASSERT_TRUE(folder.Exists(L"Cache\\01.bmp"));
    // Taken before the paste, because the wait below recognises the rewritten cell by its
    // difference from these pixels.
    std::string otherCell = StripCell(folder.ReadBytes(L"Cache\\01.bmp"), 2);
    Choose('P');

    ExpectStored(1, 2, editor());
    EXPECT_EQ(StoredButton(0, 0), editor());
    std::string pastedCell;
    // The strip may be read halfway through a write. StripCell then returns an empty string, and
    // the wait goes on until a whole, changed cell is there.
    ASSERT_TRUE(WaitUntil([&] {
        pastedCell = StripCell(folder.ReadBytes(L"Cache\\01.bmp"), 2);
        return !pastedCell.empty() && pastedCell != otherCell;
    }));
    EXPECT_EQ(pastedCell, StripCell(folder.ReadBytes(L"Cache\\00.bmp"), 0))
        << "the cell holds the pasted icon and nothing of the one it replaced";
}

TEST_F(ButtonMenu, CutEmptiesTheSlotAndPasteRestoresIt) {
    StartWith(SectionText(0, 4, other()));

    OpenButtonMenu(4, 0);
    Choose('T');
    // Cutting keeps the section and resets its nine keys to those of an empty slot, with Verb,
    // Existence and WindowSize holding values rather than blanks.
    ExpectStored(0, 4,
                 (Button{{L"Name", L""},
                         {L"FolderPath", L""},
                         {L"FileName", L""},
                         {L"ToolTip", L""},
                         {L"Verb", L"open"},
                         {L"Existence", L"False"},
                         {L"WindowSize", L"1"},
                         {L"Parameter", L""},
                         {L"Icon", L""}}));
    // The slot is checked as empty through the menu as well as the store, and the same open menu
    // then takes the paste.
    auto items = OpenButtonMenu(4, 0);
    EXPECT_FALSE(enabled(items, Property));
    Choose('P');

    ExpectStored(0, 4, other());
}
