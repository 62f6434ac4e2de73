// The clipboard text of a copied button: written, recognised and read back.

#include "button_clipboard.h"

#include <gtest/gtest.h>

#include <ostream>

// Checks that a ShellData record survives the trip through clipboard text: ButtonClipboardText
// writes it, IsButtonClipboardText recognises it by its first line, and ParseButtonClipboardText
// reads it back. The tests start from the record that Editor builds or from EmptyShellData and
// compare whole records. GoogleTest calls PrintTo to show a record when such a comparison fails,
// and it finds the function by the argument's type, so it stands outside the unnamed namespace.
void PrintTo(const ShellData& r, std::ostream* out) {
    for (wchar_t c : ButtonClipboardText(r, L""))
        if (c == L'\r')
            *out << "|";
        else if (c < 0x80 && c != L'\n')
            *out << static_cast<char>(c);
        else if (c != L'\n')
            *out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
}

namespace {

// ToolTip and Parameter are not set here; the first test expects them as lines with nothing after
// the equals sign.
ShellData Editor() {
    ShellData r;
    r.Name = L"Editor";
    r.FileName = L"C:\\Tools\\edit.exe";
    r.FolderPath = L"C:\\Tools";
    r.Icon = L"C:\\Tools\\edit.exe,0";
    r.Verb = L"open";
    r.WindowSize = 3;
    r.Existence = true;
    return r;
}

} // namespace

TEST(ButtonClipboard, TextIsElevenLinesEachEndedByCrLf) {
    EXPECT_EQ(ButtonClipboardText(Editor(), L"1.20"), L"Format=KobachiShellData\r\n"
                                                      L"Version=1.20\r\n"
                                                      L"Name=Editor\r\n"
                                                      L"FileName=C:\\Tools\\edit.exe\r\n"
                                                      L"FolderPath=C:\\Tools\r\n"
                                                      L"Icon=C:\\Tools\\edit.exe,0\r\n"
                                                      L"ToolTip=\r\n"
                                                      L"Verb=open\r\n"
                                                      L"Existence=True\r\n"
                                                      L"WindowSize=3\r\n"
                                                      L"Parameter=\r\n");
}

TEST(ButtonClipboard, ReadingTheTextGivesTheSameRecord) {
    ShellData japanese = Editor();
    japanese.Name = L"メモ帳";
    // The equals sign inside the value must not be taken for the one that ends the key.
    japanese.ToolTip = L"テキスト = 編集";
    japanese.Parameter = L"/a \"b c\"";
    japanese.Verb = L"edit";
    // EmptyShellData is included so that an empty slot also comes back equal. The version passed
    // below is not part of the record and does not affect the comparison.
    for (const ShellData& record : {Editor(), japanese, EmptyShellData}) {
        std::wstring text = ButtonClipboardText(record, L"1.00");
        ASSERT_TRUE(IsButtonClipboardText(text));
        EXPECT_EQ(ParseButtonClipboardText(text), record) << text;
    }
}

TEST(ButtonClipboard, OnlyAnExactFirstLineIsACopiedButton) {
    struct Case {
        const wchar_t* text;
        bool recognised;
    };
    // The first line must match in case and spacing and must end at CR LF or at the end of the
    // text. A lone line feed does not end it, so the text with "\nName=x" is refused.
    const Case cases[] = {
        {L"Format=KobachiShellData\r\nVersion=1.00\r\n", true},
        {L"Format=KobachiShellData", true},
        {L"Format=KobachiShellData\r\n", true},
        {L"format=KobachiShellData\r\nVersion=1.00\r\n", false},
        {L"FORMAT=KOBACHISHELLDATA\r\n", false},
        {L"Format=KobachiShellData \r\n", false},
        {L" Format=KobachiShellData\r\n", false},
        {L"Format=KobachiShellDataX\r\n", false},
        {L"Format=KobachiShellData\nName=x\n", false},
        {L"Name=Editor\r\nFormat=KobachiShellData\r\n", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsButtonClipboardText(c.text), c.recognised) << c.text;
}

// Text from an older or damaged copy: what is there is read, everything else
// is the empty slot's default, so a paste always writes a whole record.
TEST(ButtonClipboard, MissingLinesAndUnreadableNumbersTakeDefaults) {
    // Each expected record copies the one before and adds the fields that the next longer text
    // contains; everything not added keeps the value from EmptyShellData.
    ShellData onlyName = EmptyShellData;
    onlyName.Name = L"Editor";
    ShellData upToFolder = onlyName;
    upToFolder.FileName = L"C:\\a.exe";
    upToFolder.FolderPath = L"C:\\";
    ShellData noVerb = upToFolder;
    noVerb.Icon = L"C:\\a.exe,0";
    noVerb.ToolTip = L"tip";
    // A verb line that is present but too short gives an empty verb, whereas a missing one keeps
    // the default, so this case has to clear the field.
    ShellData shortLines = EmptyShellData;
    shortLines.Verb = L"";

    struct Case {
        const wchar_t* text;
        ShellData expected;
    };
    // Fields go by the position of the line, not by its key: in the last text both the second and
    // the eighth line are just "V", and the eighth is read as the verb. A second line without a
    // version does not stop the reading either.
    const Case cases[] = {
        {L"Format=KobachiShellData", EmptyShellData},
        {L"Format=KobachiShellData\r\nVersion=1.00\r\nName=Editor", onlyName},
        {L"Format=KobachiShellData\r\nVersion=1.00\r\nName=Editor\r\n", onlyName},
        {L"Format=KobachiShellData\r\nV\r\nName=Editor\r\nFileName=C:\\a.exe\r\nFolderPath=C:\\",
         upToFolder},
        {L"Format=KobachiShellData\r\nV\r\nName=Editor\r\nFileName=C:\\a.exe\r\nFolderPath=C:\\\r\n"
         L"Icon=C:\\a.exe,0\r\nToolTip=tip\r\n",
         noVerb},
        // a line shorter than its key gives an empty field
        {L"Format=KobachiShellData\r\nV\r\nN\r\nF\r\nF\r\nI\r\nT\r\nV\r\nE\r\nW\r\nP\r\n",
         shortLines},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseButtonClipboardText(c.text), c.expected) << c.text;
}

TEST(ButtonClipboard, ExistenceAndWindowSizeAreReadAsValues) {
    struct Case {
        const wchar_t* existence;
        const wchar_t* windowSize;
        bool expectedExistence;
        int expectedWindowSize;
    };
    // True, 1 and -1 count as true; False, 0, yes and an empty value count as false. A window size
    // that is empty, not a number or too large for an int, such as 99999999999, becomes 1, while
    // -2 is kept because reading applies no range.
    const Case cases[] = {
        {L"True", L"3", true, 3},        {L"False", L"7", false, 7}, {L"1", L"0", true, 0},
        {L"0", L"-2", false, -2},        {L"-1", L"", true, 1},      {L"yes", L"abc", false, 1},
        {L"", L"99999999999", false, 1},
    };
    for (const Case& c : cases) {
        std::wstring text = std::wstring(L"Format=KobachiShellData\r\nVersion=1.00\r\nName=n\r\n") +
                            L"FileName=f\r\nFolderPath=d\r\nIcon=i\r\nToolTip=t\r\nVerb=open\r\n" +
                            L"Existence=" + c.existence + L"\r\nWindowSize=" + c.windowSize +
                            L"\r\nParameter=p\r\n";
        ShellData record = ParseButtonClipboardText(text);
        EXPECT_EQ(record.Existence, c.expectedExistence) << c.existence;
        EXPECT_EQ(record.WindowSize, c.expectedWindowSize) << c.windowSize;
        // The parameter line comes after both values, so this shows that an unreadable one does
        // not disturb what follows.
        EXPECT_EQ(record.Parameter, L"p");
    }
}
