// The INI file access class on real files, as the profile routines read them.

#include "ini_file_manager.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <sstream>

namespace {

// Runs the INI class against a real file in the temp folder, with a path made from the process id
// and the test's name so that tests do not meet in one file. SetUp builds the path, removes
// leftovers and then points ini at it, so a test begins with no file. Tests write and read through
// ini, and use WriteRaw and ReadRaw where the exact bytes on disk matter.
class IniFile : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // Test names are C++ identifiers in plain ASCII here, so widening them character by
        // character is enough.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = std::wstring(temp) + L"kobachi-ini-" + std::to_wstring(GetCurrentProcessId()) +
               L"-" + std::wstring(name.begin(), name.end()) + L".ini";
        // An earlier run that broke off may have left files under the same process id. The path
        // must be set before this call, which deletes by it.
        TearDown();
        ini.IniFileName(path);
    }
    // A save leaves the file before it as <file>.bak.
    void TearDown() override {
        // Deleting a file that is not there merely fails, and the result is ignored, so this also
        // serves before the first save.
        for (const std::wstring& file : {path, path + L".bak"})
            DeleteFileW(file.c_str());
    }

    void WriteRaw(const std::string& bytes) {
        // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
        // statement, so the bytes are in the file before the class reads it.
        std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
    }
    // Binary mode shows the "\r\n" pairs as they are stored. A missing file reads as an empty
    // string.
    std::string ReadRaw() {
        std::ifstream file(std::filesystem::path(path), std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }

    std::wstring path;
    clsIniFileManager ini;
};

} // namespace

TEST_F(IniFile, MissingValuesReadAsTheDefault) {
    EXPECT_EQ(ini.GetSetting(L"S", L"K", L"fallback"), L"fallback") << "no file";
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"");
    EXPECT_TRUE(ini.GetSections().empty());
    EXPECT_TRUE(ini.GetEntries(L"S").empty());
    // This creates the file and section S, so the next checks fail to find just the key, and then
    // just the section.
    ini.SaveSetting(L"S", L"Other", L"1");
    EXPECT_EQ(ini.GetSetting(L"S", L"K", L"fallback"), L"fallback") << "no key";
    EXPECT_EQ(ini.GetSetting(L"T", L"K", L"fallback"), L"fallback") << "no section";
    EXPECT_TRUE(ini.GetEntries(L"T").empty());
}

TEST_F(IniFile, EmptyValueIsNotTheDefault) {
    ini.SaveSetting(L"S", L"K", L"");
    EXPECT_EQ(ini.GetSetting(L"S", L"K", L"fallback"), L"");
}

TEST_F(IniFile, WritesAppendInOrderAndReplaceInPlace) {
    ini.SaveSetting(L"First", L"B", L"1");
    ini.SaveSetting(L"First", L"A", L"2");
    ini.SaveSetting(L"Second", L"C", L"3");
    ini.SaveSetting(L"first", L"b", L"changed"); // names match without regard to case
    EXPECT_EQ(ini.GetSections(), (std::vector<std::wstring>{L"First", L"Second"}));
    EXPECT_EQ(ini.GetEntries(L"FIRST"), (std::vector<std::wstring>{L"B", L"A"}));
    EXPECT_EQ(ini.GetSetting(L"First", L"B"), L"changed");
    // The change made as "first" and "b" kept the spelling and the place of the original names,
    // and no second section appeared.
    EXPECT_EQ(ReadRaw(), "[First]\r\nB=changed\r\nA=2\r\n[Second]\r\nC=3\r\n");
}

TEST_F(IniFile, TextIsStoredInTheAnsiCodePage) {
    ini.SaveSetting(L"ページ", L"名前", L"ｺﾊﾞﾁ 小鉢");
    EXPECT_EQ(ini.GetSetting(L"ページ", L"名前"), L"ｺﾊﾞﾁ 小鉢");
    // 小 is 0x8FAC in Shift_JIS, half-width ｺ is 0xBA.
    EXPECT_NE(ReadRaw().find("\xBA\xCA\xDE\xC1 \x8F\xAC"), std::string::npos);
}

TEST_F(IniFile, LongValuesAreCutAt1023Bytes) {
    struct Case {
        size_t storedBytes;
        size_t readBytes;
    } cases[] = {{1022, 1022}, {1023, 1023}, {1024, 1023}, {3000, 1023}};
    for (const Case& c : cases) {
        // An x is one byte in the code page, so the number of characters read equals the number of
        // bytes.
        ini.SaveSetting(L"S", L"K", std::wstring(c.storedBytes, L'x'));
        EXPECT_EQ(ini.GetSetting(L"S", L"K").size(), c.readBytes) << c.storedBytes;
    }
}

TEST_F(IniFile, DeletingKeysAndSections) {
    ini.SaveSetting(L"S", L"A", L"1");
    ini.SaveSetting(L"S", L"B", L"2");
    ini.SaveSetting(L"T", L"C", L"3");
    // Section S keeps its other key; it goes as a whole only with DelSection, and T is untouched
    // by both.
    ini.DelEntry(L"S", L"A");
    EXPECT_EQ(ini.GetEntries(L"S"), std::vector<std::wstring>{L"B"});
    ini.DelSection(L"S");
    EXPECT_EQ(ini.GetSetting(L"S", L"B", L"gone"), L"gone");
    EXPECT_EQ(ini.GetSections(), std::vector<std::wstring>{L"T"});
}

// The profile routines cut a list at their 1024-byte buffer, so that a
// caller working through the sections of a big file missed some of them.
TEST_F(IniFile, NameListsAreWhole) {
    std::vector<std::wstring> written;
    for (int i = 0; i < 100; ++i) {
        wchar_t name[32];
        // A name has 3 + 17 = 20 characters. A hundred of them with a terminator each come to
        // 2100, about twice the 1024 of the old buffer.
        wsprintfW(name, L"Key%017d", i);
        written.push_back(name);
    }
    clsIniFileManager::Batch batch(ini);
    for (const std::wstring& name : written) {
        ini.SaveSetting(L"S", name, L"1");
        ini.SaveSetting(name, L"K", L"1");
    }
    // The batch has to be saved before the lists are read; if that fails, comparing them would
    // tell nothing.
    ASSERT_TRUE(batch.Save());
    EXPECT_EQ(ini.GetEntries(L"S"), written);
    std::vector<std::wstring> sections = ini.GetSections();
    ASSERT_EQ(sections.size(), 101u);
    // S was written first and so leads the list. The other 100 sections follow in the order of
    // their saves.
    EXPECT_EQ(std::vector<std::wstring>(sections.begin() + 1, sections.end()), written);
}

TEST_F(IniFile, ListsAreTrimmedAsAWhole) {
    // Written raw, because the blanks inside the brackets are the point. They must not cost the
    // list its second name.
    WriteRaw("[ Padded ]\r\nk=1\r\n[Second]\r\n");
    std::vector<std::wstring> sections = ini.GetSections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1], L"Second");
}

TEST_F(IniFile, TwoInstancesSeeEachOthersWrites) {
    clsIniFileManager other(path);
    ini.SaveSetting(L"S", L"K", L"1");
    EXPECT_EQ(other.GetSetting(L"S", L"K"), L"1");
    other.SaveSetting(L"S", L"K", L"2");
    // ini wrote 1 itself, so reading 2 shows that it does not hold on to its own last value.
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"2");
}
