// Paths with characters that code page 932 lacks go into the button store by
// their short names; what has none is refused.

#include "ansi_text.h"
#include "storable_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Checks StorablePath and StorableIconText both against real files and against lookups handed in
// by the test. SetUp builds a folder for this process with names inside and outside the code page,
// and TearDown removes it again. In builds the full path of one of those names, which the tests
// pass to the function. SameFile then confirms on disk that a shortened path still leads to the
// original file.
class StorablePaths : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 (L"kobachi-storable-" + std::to_wstring(GetCurrentProcessId()));
        // The stream that writes the file inside café does not create folders, so this one has to
        // exist first; the call also makes the parent.
        fs::create_directories(folder / L"café");
        for (const wchar_t* name :
             {L"résumé.pdf", L"한글.txt", L"plain.txt", L"café\\a long name.txt"})
            std::ofstream(folder / name) << "x";
    }
    void TearDown() override {
        // With an error code, remove_all reports a file that is still held without throwing out of
        // the teardown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::wstring In(const wchar_t* name) const { return (folder / name).wstring(); }

    fs::path folder;
};

// Which files the system names the same: the same index and volume.
bool SameFile(const std::wstring& a, const std::wstring& b) {
    auto identity = [](const std::wstring& path) {
        // Zero access is enough to read the identity, and the backup flag is what lets CreateFileW
        // open a folder such as café.
        HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        BY_HANDLE_FILE_INFORMATION info = {};
        bool known = file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &info);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        // Zero stands for a path that could not be opened or queried.
        return known ? (static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow) ^
                           info.dwVolumeSerialNumber
                     : 0;
    };
    // Without the test for zero, two paths that both fail to open would count as the same file.
    return identity(a) != 0 && identity(a) == identity(b);
}

} // namespace

TEST_F(StorablePaths, APathTheCodePageHoldsStaysAsItIs) {
    for (const std::wstring& path : {In(L"plain.txt"), std::wstring(L"notepad.exe"),
                                     std::wstring(L"C:\\"), std::wstring(L"C:\\ない\\メモ.txt")})
        EXPECT_EQ(StorablePath(path), path);
}

// The prefix's drives give short names, so the real lookup is taken here.
TEST_F(StorablePaths, OtherPathsTakeTheirShortNamesWhichReachTheSameFile) {
    for (const wchar_t* name : {L"résumé.pdf", L"한글.txt", L"café", L"café\\a long name.txt"}) {
        std::optional<std::wstring> stored = StorablePath(In(name));
        ASSERT_TRUE(stored) << name << " has no short name here";
        EXPECT_TRUE(CharactersOutsideAnsi(*stored).empty());
        EXPECT_TRUE(SameFile(*stored, In(name)));
    }
    // Only the name that needs it is shortened; the folders around it keep theirs.
    std::wstring inside = *StorablePath(In(L"café\\a long name.txt"));
    // The café part in between may change its length, so the start is compared from the front,
    // separator included, and the file name from the back.
    EXPECT_EQ(inside.substr(0, folder.wstring().size() + 1), folder.wstring() + L"\\");
    const std::wstring tail = L"\\a long name.txt";
    EXPECT_EQ(inside.substr(inside.size() - tail.size()), tail);
    std::optional<std::wstring> icon = StorableIconText(In(L"résumé.pdf") + L",3");
    ASSERT_TRUE(icon);
    EXPECT_EQ(*icon, *StorablePath(In(L"résumé.pdf")) + L",3");
}

TEST_F(StorablePaths, WithoutAUsableShortNameThePathIsRefused) {
    const std::wstring resume = In(L"résumé.pdf");
    auto none = [](const std::wstring&) { return std::wstring(); };
    auto longName = [](const std::wstring& path) { return path; }; // a volume without 8.3 names
    EXPECT_FALSE(StorablePath(resume, none));
    EXPECT_FALSE(StorablePath(resume, longName));
    EXPECT_FALSE(StorablePath(In(L"gone é.txt"))) << "a missing file has no short name";
    EXPECT_FALSE(StorablePath(L"relative\\résumé.pdf")) << "no short name of a relative path";
    EXPECT_FALSE(StorableIconText(resume + L",0", longName));
    EXPECT_FALSE(StorableIconText(L"résumé")) << "an icon text without an index";
    // This lookup finds nothing, yet the text is accepted unchanged, because a path that the code
    // page holds needs no short name.
    EXPECT_EQ(StorableIconText(L"C:\\x.dll,2", none), L"C:\\x.dll,2");
}
