// The portable zip: what it holds, and a copy unpacked into a new folder that
// starts as on a first run and quits.

#include "install_folder.h"
#include "launcher.h"
#include "release_files.h"
#include "zip_archive.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace release;
using namespace e2e;

namespace {

// Compared with the greeting as a whole, the CR LF between its two lines included, so a change of
// the program's text has to be made here too.
const std::wstring FirstRunText = L"初めての起動だね！\r\nこれからよろしくぅ(^o^)丿";

// Reads the archive anew for each test. The tests use the list for order and completeness and the
// map to reach one member by its name.
class PortableArchive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FileExists(release::PortableZip())) << "tools/package makes it";
        members = ReadZip(ReadFileBytes(release::PortableZip()));
        ASSERT_FALSE(members.empty()) << "the archive reads back";
        for (const ZipMember& member : members)
            byName[member.name] = &member;
    }
    std::vector<ZipMember> members;
    // Points into members, which must therefore not grow or be reassigned once SetUp has filled
    // this map.
    std::map<std::string, const ZipMember*> byName;
};

// Text as Windows on a Japanese system reads it: code page 932 throughout and
// every line ending in CR LF.
bool IsWindowsText(const std::string& bytes) {
    // Without an output buffer the call only counts characters. The flag makes it return 0 for
    // bytes that are not valid in the code page; it also returns 0 for a length of 0, so an empty
    // text is refused here.
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                            nullptr, 0) == 0)
        return false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Looks at each half of a pair from its own side: "a\r\n" passes, "a\n" fails here at
        // index 1, and "a\r" fails in the check below because nothing follows.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
    }
    // The last line must be ended as well: "abc" gets through the loop and fails here.
    return !bytes.empty() && bytes.back() == '\n';
}

} // namespace

TEST_F(PortableArchive, HoldsTheProgramAnEmptyCacheTheUpdaterAndTheTexts) {
    std::vector<std::string> names;
    for (const ZipMember& member : members)
        names.push_back(member.name);
    // The order inside the archive is free. Sorting goes by byte value, so capitals come first and
    // "update/UnLHA32.dll" stands before "update/irf.dll". A member stored twice would show up in
    // this list, though not in the map.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Cache/", "Kobachi.exe", "License.txt", "Readme.txt",
                                               "update/", "update/UnLHA32.dll", "update/irf.dll",
                                               "update/update.exe", "update/update.udi"}));
    // The programs are the ones just built.
    const std::wstring built = TestProgramFolder() + L"\\";
    for (auto [member, file] : {std::pair{"Kobachi.exe", L"Kobachi.exe"},
                                {"update/update.exe", L"update.exe"},
                                {"update/UnLHA32.dll", L"UnLHA32.dll"},
                                {"update/irf.dll", L"irf.dll"}}) {
        // Has to come before byName[member], which would insert a null pointer for a missing name
        // and then follow it.
        ASSERT_TRUE(byName.count(member)) << member;
        EXPECT_TRUE(byName[member]->data == ReadFileBytes(built + file)) << member;
    }
    for (const char* text : {"Readme.txt", "License.txt", "update/update.udi"}) {
        ASSERT_TRUE(byName.count(text)) << text;
        EXPECT_TRUE(IsWindowsText(byName[text]->data)) << text;
    }
    std::wstring readme = FromAnsiBytes(byName["Readme.txt"]->data);
    EXPECT_NE(readme.find(L"コバチ (Kobachi) " KOBACHI_VERSION_TEXT_W L"\r\n"), std::wstring::npos);
}

TEST_F(PortableArchive, UnpackedIntoANewFolderItGreetsAsOnAFirstRunAndQuits) {
    InstallFolder folder(L"");
    ASSERT_TRUE(UnpackZip(members, folder.Path()));
    // The folder is empty in the archive, so it exists only if unpacking honours the bare "Cache/"
    // entry.
    ASSERT_TRUE(folder.Exists(L"Cache"));
    Launcher launcher(folder);
    launcher.Start();
    auto greeting = launcher.WaitForMessageBox();
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->title, L"Kobachi");
    EXPECT_EQ(greeting->text, FirstRunText);
    AnswerMessageBox(*greeting, IDOK);
    EXPECT_TRUE(WaitUntil([&] { return launcher.IsShown(); }));
    ASSERT_TRUE(launcher.QuitThroughTrayMenu());
    EXPECT_EQ(folder.IniValue(L"Kobachi.ini", L"Kobachi", L"Version"), KOBACHI_VERSION_TEXT_W);
}

TEST_F(PortableArchive, ItsUpdaterTakesOnlyUpdatesSignedWithTheBuildsKey) {
    InstallFolder folder(L"");
    ASSERT_TRUE(UnpackZip(members, folder.Path()));
    ExpectShippedUpdateSettings(folder);
    // The readme has to agree with the settings checked above: it says that only updates with a
    // verified publisher's signature are installed, and must not speak of unsigned ones.
    std::wstring readme = FromAnsiBytes(byName["Readme.txt"]->data);
    EXPECT_NE(readme.find(L"入れるのは、発行者の署名を確かめられたアップデートだけです。"),
              std::wstring::npos);
    EXPECT_EQ(readme.find(L"署名のないアップデート"), std::wstring::npos);
}
