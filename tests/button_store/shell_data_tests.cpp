// Button records in ShellData.ini: the key order they are written in, the
// defaults they read with, and values that must come back as they went in.

#include "ini_fixture.h"
#include "scoped_handle.h"
#include "shell_data.h"

#include <gtest/gtest.h>

// Readable failures: the fields of a record instead of its bytes.
void PrintTo(const ShellData& r, std::ostream* out) {
    *out << "{Name=" << ToAnsi(r.Name) << " FolderPath=" << ToAnsi(r.FolderPath)
         << " FileName=" << ToAnsi(r.FileName) << " ToolTip=" << ToAnsi(r.ToolTip)
         << " Verb=" << ToAnsi(r.Verb) << " Existence=" << r.Existence
         << " WindowSize=" << r.WindowSize << " Parameter=" << ToAnsi(r.Parameter)
         << " Icon=" << ToAnsi(r.Icon) << "}";
}

namespace {

using Lines = std::vector<std::wstring>;

class ButtonStore : public ::testing::Test {
protected:
    IniFixture file;
};

ShellData Editor() {
    ShellData record;
    record.Name = L"エディタ";
    record.FileName = L"C:\\Tools\\edit.exe";
    record.FolderPath = L"C:\\Tools";
    record.Icon = L"C:\\Tools\\edit.exe,0";
    record.ToolTip = L"テキストを書く";
    record.WindowSize = 3;
    record.Parameter = L"/n";
    record.Existence = true;
    return record;
}

} // namespace

TEST(ShellDataNames, SectionsAreTwoDigitPageIdAndSlot) {
    EXPECT_EQ(ShellDataSection(3, 11), L"03_11");
    EXPECT_EQ(ShellDataSection(0, 0), L"00_00");
    EXPECT_EQ(ShellDataSection(12, 7), L"12_07");
}

TEST(ShellDataNames, AnEmptySlotHoldsTheDefaults) {
    EXPECT_EQ(EmptyShellData.Verb, L"open");
    EXPECT_EQ(EmptyShellData.WindowSize, 1);
    EXPECT_FALSE(EmptyShellData.Existence);
    EXPECT_TRUE(EmptyShellData.FileName.empty() && EmptyShellData.Name.empty() &&
                EmptyShellData.Icon.empty() && EmptyShellData.Parameter.empty());
}

TEST_F(ButtonStore, WritesTheNineKeysInTheStoresOrder) {
    EXPECT_TRUE(WriteShellData(file.ini, L"03_11", Editor()));
    EXPECT_EQ(file.SectionLines(L"03_11"),
              (Lines{L"Name=エディタ", L"FolderPath=C:\\Tools", L"FileName=C:\\Tools\\edit.exe",
                     L"ToolTip=テキストを書く", L"Verb=open", L"Existence=True", L"WindowSize=3",
                     L"Parameter=/n", L"Icon=C:\\Tools\\edit.exe,0"}));
    EXPECT_EQ(ReadShellData(file.ini, L"03_11"), Editor());
}

TEST_F(ButtonStore, AnEmptiedSlotKeepsItsSectionWithTheEmptyValues) {
    WriteShellData(file.ini, L"00_04", Editor());
    WriteShellData(file.ini, L"00_04", EmptyShellData);
    EXPECT_EQ(file.SectionLines(L"00_04"),
              (Lines{L"Name=", L"FolderPath=", L"FileName=", L"ToolTip=", L"Verb=open",
                     L"Existence=False", L"WindowSize=1", L"Parameter=", L"Icon="}));
    EXPECT_EQ(ReadShellData(file.ini, L"00_04"), EmptyShellData);
}

TEST_F(ButtonStore, MissingKeysAndSectionsReadAsTheirDefaults) {
    file.Write(L"[00_00]\nFileName=C:\\Windows\\notepad.exe\nExistence=True\n");
    ShellData expected = EmptyShellData;
    expected.FileName = L"C:\\Windows\\notepad.exe";
    expected.Existence = true;
    EXPECT_EQ(ReadShellData(file.ini, L"00_00"), expected);
    EXPECT_EQ(ReadShellData(file.ini, L"00_01"), EmptyShellData);

    IniFixture absent;
    EXPECT_EQ(ReadShellData(absent.ini, L"00_00"), EmptyShellData) << "no store at all";
}

struct StoredValue {
    const wchar_t* text;
    bool existence;
    int windowSize;
};

class OddValues : public ::testing::TestWithParam<StoredValue> {};

// Hand-edited or damaged values read as something sound and stay in the file.
TEST_P(OddValues, ReadSoundlyAndLeaveTheFileAsItWas) {
    IniFixture file;
    std::wstring value = GetParam().text;
    file.Write(L"[01_02]\nFileName=C:\\a.exe\nExistence=" + value + L"\nWindowSize=" + value +
               L"\n");
    std::string before = file.Bytes();
    ShellData record = ReadShellData(file.ini, L"01_02");
    EXPECT_EQ(record.Existence, GetParam().existence);
    EXPECT_EQ(record.WindowSize, GetParam().windowSize);
    EXPECT_EQ(record.FileName, L"C:\\a.exe");
    EXPECT_EQ(file.Bytes(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OddValues,
    ::testing::Values(StoredValue{L"True", true, 1}, StoredValue{L"False", false, 1},
                      StoredValue{L"true", true, 1}, StoredValue{L"FALSE", false, 1},
                      StoredValue{L"0", false, 0}, StoredValue{L"6", true, 6},
                      StoredValue{L"3.0", true, 3}, StoredValue{L"-1", true, 1},
                      StoredValue{L"12", true, 1}, StoredValue{L"99999999999", true, 1},
                      StoredValue{L"yes", false, 1}, StoredValue{L"", false, 1},
                      StoredValue{L"はい", false, 1}));

TEST_F(ButtonStore, TextsComeBackAsTheyWentIn) {
    // The profile routines drop blanks around a value and one pair of quotes;
    // a quoted parameter is the usual way to pass a path with spaces.
    ShellData record = Editor();
    record.Parameter = L"\"C:\\My Documents\\memo.txt\"";
    record.Name = L"  indented ";
    record.ToolTip = L"'quoted'";
    record.FolderPath = L"C:\\a=b;c";
    record.Icon = L"C:\\Program Files (x86)\\app,1.exe,2";
    WriteShellData(file.ini, L"02_00", record);
    EXPECT_EQ(ReadShellData(file.ini, L"02_00"), record);
    EXPECT_EQ(file.ini.GetSetting(L"02_00", L"Verb"), L"open") << "plain values stay plain";
}

// A text with a line break in it (pasted from the clipboard) must not add
// keys of its own to the record.
TEST_F(ButtonStore, ALineBreakInATextAddsNoKeys) {
    ShellData record = Editor();
    record.Name = L"name\r\nFileName=C:\\evil.exe";
    record.ToolTip = L"tip\nExistence=False";
    WriteShellData(file.ini, L"02_01", record);
    ShellData read = ReadShellData(file.ini, L"02_01");
    EXPECT_EQ(read.FileName, Editor().FileName);
    EXPECT_TRUE(read.Existence);
    EXPECT_EQ(read.Name, L"name  FileName=C:\\evil.exe");
    EXPECT_EQ(file.SectionLines(L"02_01").size(), 9u);
}

TEST_F(ButtonStore, AWriteThatFailsIsReportedAndLeavesTheSectionAsItWas) {
    WriteShellData(file.ini, L"00_01", Editor());
    std::string before = file.Bytes();
    // Another program holds the store open without letting anyone write
    // (Wine as root ignores the read-only attribute, so that is no test).
    ScopedFileHandle held(CreateFileW(file.ini.IniFileName().c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);

    EXPECT_FALSE(WriteShellData(file.ini, L"00_01", EmptyShellData));

    held.Reset();
    EXPECT_EQ(file.Bytes(), before);
    EXPECT_TRUE(WriteShellData(file.ini, L"00_01", EmptyShellData)) << "once the file is free";
    EXPECT_EQ(ReadShellData(file.ini, L"00_01"), EmptyShellData);
}

// 90 pages of 100 slots, one section of page 3 repeated by a hand edit: every
// section of page 3 goes, by name, and nothing else does.
TEST_F(ButtonStore, DeletingAPageRemovesAllItsSectionsFromABigStore) {
    std::wstring text;
    for (int page = 0; page < 90; ++page)
        for (int slot = 0; slot < 100; ++slot)
            text += L"[" + ShellDataSection(page, slot) + L"]\nName=b" + std::to_wstring(slot) +
                    L"\nExistence=True\n";
    text += L"[03_07]\nName=copy\n";
    file.Write(text);
    EXPECT_TRUE(DeletePageSections(file.ini, 3));
    std::vector<std::wstring> sections = file.ini.GetSections();
    EXPECT_EQ(sections.size(), 8900u);
    for (const std::wstring& section : sections)
        EXPECT_NE(section.substr(0, 3), L"03_") << section;
    EXPECT_EQ(ReadShellData(file.ini, L"04_99").Name, L"b99");
}
