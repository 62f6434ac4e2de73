// clsUnLha and UnLHA32.DLL under Windows (Wine): the command lines clsUnLha
// gives the library, byte for byte, and the real DLL doing the work.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "test_support.h"
#include "un_lha.h"

using namespace lzhtest;
namespace fs = std::filesystem;

namespace {

// A stand-in library that records what clsUnLha asks of it.
struct FakeLibrary {
    // The DLL's entry points are plain functions with no context argument, so what they record has
    // to be static. It is shared by the tests in this program, which is why each test that uses
    // FakeLibrary starts with Reset.
    static inline std::vector<std::string> lines;
    static inline std::vector<HWND> owners;
    static inline int result = 0;
    static inline BOOL cursorMode = FALSE;
    static inline std::vector<BOOL> cursorCalls;
    static inline std::vector<std::string> entries;
    // Index of the entry that Fill hands out next. FindFirst sets it back to 0, so a second
    // listing starts from the top.
    static inline std::size_t next = 0;

    // Logs the command line and its owner window, leaves the output text empty and returns
    // whatever the test has put in `result`; 0 stands for success.
    static int WINAPI Unlha(HWND owner, LPCSTR line, LPSTR output, DWORD size) {
        lines.push_back(line);
        owners.push_back(owner);
        EXPECT_EQ(size, 1024u);
        output[0] = '\0';
        return result;
    }
    // Says yes to mode 1 alone, so a test can tell that both the mode and the answer pass through
    // IsLzhFile unchanged.
    static BOOL WINAPI CheckArchive(LPCSTR path, int mode) {
        lines.push_back(std::string("check ") + path + " " + std::to_string(mode));
        return mode == 1;
    }
    static BOOL WINAPI GetCursorMode() { return cursorMode; }
    static BOOL WINAPI SetCursorMode(BOOL mode) {
        cursorMode = mode;
        cursorCalls.push_back(mode);
        return TRUE;
    }
    // The handle is an arbitrary non-null value that nothing here dereferences. The name
    // missing.lzh is reserved for an open that fails.
    static HANDLE WINAPI OpenArchive(HWND, LPCSTR path, DWORD mode) {
        lines.push_back(std::string("open ") + path + " " + std::to_string(mode));
        return std::string(path) == "missing.lzh" ? nullptr : reinterpret_cast<HANDLE>(0x1234);
    }
    // Writes the next name into the caller's record and returns 0, or returns -1 once `entries` is
    // used up, which ends the listing. With no entries even FindFirst gets -1.
    static int Fill(void* info) {
        if (next >= entries.size()) {
            return -1;
        }
        // Five 4-byte fields and three 2-byte ones come before the name: 5 * 4 + 3 * 2 = 26. This
        // holds only if the caller's structure is packed without padding there.
        char* name = static_cast<char*>(info) + 26; // after sizes, CRC, flag, OS, ratio, date, time
        // The whole name field is filled with 'Z' first, so nothing but the terminator copied by
        // strcpy ends the name. A reader that runs past it would show the extra letters.
        std::memset(name, 'Z', 513);
        std::strcpy(name, entries[next++].c_str());
        return 0;
    }
    static int WINAPI FindFirst(HANDLE, LPCSTR pattern, void* info) {
        lines.push_back(std::string("find ") + pattern);
        next = 0;
        return Fill(info);
    }
    static int WINAPI FindNext(HANDLE, void* info) { return Fill(info); }
    static int WINAPI CloseArchive(HANDLE) {
        lines.push_back("close");
        return 0;
    }

    // The pointers are matched by position, so their order here must follow the members of
    // clsUnLha::Functions.
    static clsUnLha::Functions Table() {
        return {&Unlha,       &CheckArchive, &GetCursorMode, &SetCursorMode,
                &OpenArchive, &FindFirst,    &FindNext,      &CloseArchive};
    }
    // Leaves `next` alone, because FindFirst rewinds it before any entry is read.
    static void Reset() {
        lines.clear();
        owners.clear();
        result = 0;
        cursorMode = FALSE;
        cursorCalls.clear();
        entries.clear();
    }
};

// Not a real window: it is only compared with the owner that arrives in Unlha.
const HWND kOwner = reinterpret_cast<HWND>(0x4321);

} // namespace

// Every row makes one call on a fresh instance and expects exactly one library line, including the
// space at its end.
TEST(UnLhaCommandLines, MatchTheLibraryLinesByteForByte) {
    using Files = std::vector<std::wstring>;
    struct Case {
        const char* name;
        bool progressVisible;
        // A lambda without captures converts to this pointer, and it gets the instance itself, so
        // a row can also set properties such as ExtractLimitMiB before its call.
        bool (*call)(clsUnLha&);
        const char* line;
    } cases[] = {
        {"Melt into a quoted folder", false,
         [](clsUnLha& u) { return u.Melt(L"C:\\Program Files\\x\\1.21.lzh"); },
         "e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 1.21.lzh \"C:\\Program Files\\x\\1.21\\\" "},
        {"Melt with the updater's limit", false,
         [](clsUnLha& u) {
             u.ExtractLimitMiB = 1024;
             return u.Melt(L"C:\\upd\\1.21.lzh");
         },
         "e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 -jl1024 1.21.lzh C:\\upd\\1.21\\ "},
        {"Melt with progress shown omits the extra switches", true,
         [](clsUnLha& u) { return u.Melt(L"C:\\upd\\1.21.lzh"); },
         "e -a2 -r2 -x1 -l1 -jycn 1.21.lzh C:\\upd\\1.21\\ "},
        {"MeltFiles quotes a,b.txt only", false,
         [](clsUnLha& u) {
             // A comma calls for quotes just as a space does. The archive path is split into the
             // bare name arc.lzh and its folder C:\d\, which becomes the target.
             return u.MeltFiles(L"C:\\d\\arc.lzh", Files{L"a,b.txt", L"plain.txt"});
         },
         "e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 arc.lzh C:\\d\\ \"a,b.txt\" plain.txt "},
        {"MeltToFolder keeps the archive path and adds the backslash", false,
         [](clsUnLha& u) { return u.MeltToFolder(L"C:\\d\\arc.lzh", L"C:\\Program Files\\x"); },
         "e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 C:\\d\\arc.lzh \"C:\\Program Files\\x\\\" "},
        {"MeltFilesToFolder trims trailing spaces of the folder", false,
         [](clsUnLha& u) {
             // Once the two spaces are gone the folder already ends in a backslash, so none is
             // added, and with no space left it needs no quotes.
             return u.MeltFilesToFolder(L"arc.lzh", Files{L"a b.txt"}, L"C:\\out\\  ");
         },
         "e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 arc.lzh C:\\out\\ \"a b.txt\" "},
        {"PackFile names its archive up to the first dot", false,
         [](clsUnLha& u) { return u.PackFile(L"C:\\d\\my.data.txt"); },
         "u -a2 -r2 -x1 -l1 -jycn -02 -n1 -gp0 my.lzh C:\\d\\ my.data.txt "},
        {"PackFiles", true,
         [](clsUnLha& u) {
             return u.PackFiles(L"x.lzh", L"C:\\src", Files{L"a.txt", L"b.txt"});
         },
         "u -a2 -r2 -x1 -l1 -jycn -02 x.lzh C:\\src\\ a.txt b.txt "},
        {"PackFolder with the folder group of extra switches", false,
         [](clsUnLha& u) { return u.PackFolder(L"C:\\work\\pkg"); },
         "u -a2 -r2 -x1 -l1 -jycn -o2 -n1 -gp0 -jp0 -gq0 -go0 pkg.lzh C:\\work\\pkg\\ *.* "},
        {"PackFolderEx", false,
         [](clsUnLha& u) { return u.PackFolderEx(L"C:\\Program Files\\pkg\\", L"out.lzh"); },
         "u -a2 -r2 -x1 -l1 -jycn -o2 -n1 -gp0 -jp0 -gq0 -go0 out.lzh \"C:\\Program Files\\pkg\\\" "
         "*.* "},
        {"DeleteFiles", false,
         [](clsUnLha& u) {
             return u.DeleteFiles(L"x.lzh", Files{L"a.txt", L"b,c.txt"});
         },
         "d -a2 -r2 -x1 -l1 -jycn -02 -n1 -gp0 x.lzh a.txt \"b,c.txt\" "},
        {"a bare archive name stays in the current folder", false,
         [](clsUnLha& u) { return u.MeltFiles(L"arc.lzh", Files{L"a.txt"}); },
         "e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 arc.lzh .\\ a.txt "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records outlive each case; without this the count of lines below would be wrong from
        // the second case on.
        FakeLibrary::Reset();
        clsUnLha unlha(FakeLibrary::Table());
        unlha.SetParentForm(kOwner);
        unlha.ProgressVisible = c.progressVisible;
        EXPECT_TRUE(c.call(unlha));
        // Stops the test here when nothing was recorded, since the next checks index element 0.
        ASSERT_EQ(FakeLibrary::lines.size(), 1u);
        EXPECT_EQ(FakeLibrary::lines[0], c.line);
        EXPECT_EQ(FakeLibrary::owners[0], kOwner);
    }
}

TEST(UnLhaCommandLines, ResultsAndPreconditions) {
    FakeLibrary::Reset();
    clsUnLha unlha(FakeLibrary::Table());
    EXPECT_FALSE(unlha.Melt(L"C:\\a.lzh")); // no ParentForm yet: nothing runs
    EXPECT_TRUE(FakeLibrary::lines.empty());
    unlha.SetParentForm(kOwner);
    // A non-zero result from the library has to come back as False.
    FakeLibrary::result = 0x8014;
    EXPECT_FALSE(unlha.Melt(L"C:\\a.lzh"));
    EXPECT_TRUE(unlha.IsLzhFile(L"C:\\a b.lzh", 1));
    EXPECT_FALSE(unlha.IsLzhFile(L"C:\\a b.lzh", 2));
    // The path goes to the check as it is, without quotes despite its space, because it is an
    // argument of its own and not part of a command line.
    EXPECT_EQ(FakeLibrary::lines.back(), "check C:\\a b.lzh 2");
}

TEST(UnLhaCommandLines, GetPackListKeepsLastComponents) {
    FakeLibrary::Reset();
    clsUnLha unlha(FakeLibrary::Table());
    unlha.SetParentForm(kOwner);
    // Both kinds of slash separate folders, so "d\e\f.txt" gives f.txt, while "C:x.txt" has
    // neither and stays whole.
    FakeLibrary::entries = {"docs/readme.txt", "a.exe", "d\\e\\f.txt", "C:x.txt"};
    EXPECT_EQ(unlha.GetPackList(L"C:\\p.lzh"),
              (std::vector<std::wstring>{L"readme.txt", L"a.exe", L"f.txt", L"C:x.txt"}));
    // The archive is opened with mode 0 and closed again after the listing. FindNext leaves no
    // line in this log.
    EXPECT_EQ(FakeLibrary::lines,
              (std::vector<std::string>{"open C:\\p.lzh 0", "find *.*", "close"}));
    // Here colons cut too: after the last backslash comes "y:z:w.txt", and only what follows its
    // last colon is kept.
    FakeLibrary::entries = {"C:\\x\\y:z:w.txt"};
    EXPECT_EQ(unlha.GetPackList(L"C:\\p.lzh"), (std::vector<std::wstring>{L"w.txt"}));
    // An open that fails yields an empty list.
    EXPECT_TRUE(unlha.GetPackList(L"missing.lzh").empty());
}

TEST(UnLhaCommandLines, CursorModeLastsAsLongAsTheInstance) {
    FakeLibrary::Reset();
    // Set before the instance exists, so that TRUE is the earlier mode it has to put back.
    FakeLibrary::cursorMode = TRUE;
    {
        // The inner block ends the instance's life before the checks below, so its destructor has
        // already run.
        clsUnLha unlha(FakeLibrary::Table());
        unlha.SetCursorMode(0);
        EXPECT_EQ(unlha.CursorMode(), 0);
    }
    EXPECT_EQ(FakeLibrary::cursorMode, TRUE);
    // FALSE comes from the call to SetCursorMode(0), TRUE from the destructor.
    EXPECT_EQ(FakeLibrary::cursorCalls, (std::vector<BOOL>{FALSE, TRUE}));
}

namespace {

// A working folder with a space in its name, made current for the test:
// Melt and PackFile name their archive without a folder.
class RealDllTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.path() / L"upd dir";
        fs::create_directories(root_);
        wchar_t previous[MAX_PATH];
        // The current folder belongs to the whole process, so the old one is kept for TearDown to
        // restore.
        GetCurrentDirectoryW(MAX_PATH, previous);
        previous_ = previous;
        SetCurrentDirectoryW(root_.c_str());
        unlha_.SetParentForm(GetDesktopWindow());
        unlha_.ProgressVisible = false;
    }
    // Runs before the members are destroyed. Windows does not remove a folder that is a process's
    // current one, so leaving it here lets dir_ delete the tree.
    void TearDown() override { SetCurrentDirectoryW(previous_.c_str()); }

    TempDir dir_;
    fs::path root_;
    std::wstring previous_;
    // Built without a function table, unlike the instances above, so its calls reach the real DLL.
    clsUnLha unlha_;
};

// The byte 0x5C is also the backslash, so code that splits paths byte by byte would cut this name
// in two.
const std::wstring kJapaneseName =
    L"\u8868\u793A.txt"; // 表示.txt: 表 ends in 0x5C in code page 932

} // namespace

TEST_F(RealDllTest, MeltExtractsTheUpdateArchiveBesideIt) {
    ASSERT_TRUE(clsUnLha::IsLibraryLoaded());
    const std::string setup = MixedData(200000, 1);
    const std::string readme = TextData(5000, 2);
    // The entries cover several compression methods, an empty file, a folder and a name in code
    // page 932 whose second byte is 0x5C.
    WriteFile(root_ / "1.21.lzh",
              MakeArchive({{"update.uds", "copy a b\r\n", lzh::Method::Lh5},
                           {"bin/setup.exe", setup, lzh::Method::Lh7},
                           {"docs/\x95\x5C\x8E\xA6.txt", readme, lzh::Method::Lh6},
                           {"docs/empty", "", lzh::Method::Lh5},
                           {"folder only", "", lzh::Method::Lh0, true}}));
    ASSERT_TRUE(unlha_.IsLzhFile((root_ / "1.21.lzh").wstring(), 2));
    ASSERT_TRUE(unlha_.Melt((root_ / "1.21.lzh").wstring()));
    // The target folder drops only the last extension: 1.21.lzh gives 1.21. PackFile differs,
    // cutting its archive name at the first dot.
    const fs::path out = root_ / "1.21";
    EXPECT_EQ(ReadFile(out / "update.uds"), "copy a b\r\n");
    // Compared inside EXPECT_TRUE so that a failure does not print 200000 bytes.
    EXPECT_TRUE(ReadFile(out / "bin/setup.exe") == setup);
    EXPECT_TRUE(ReadFile(out / L"docs" / kJapaneseName) == readme);
    EXPECT_TRUE(fs::exists(out / "docs/empty"));
    EXPECT_TRUE(fs::is_directory(out / "folder only"));
    // A second Melt overwrites what is there, a read-only file too.
    WriteFile(out / "update.uds", "stale");
    // Set after the stale text is written, because a read-only file could not be opened for
    // writing.
    SetFileAttributesW((out / "update.uds").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(unlha_.Melt((root_ / "1.21.lzh").wstring()));
    EXPECT_EQ(ReadFile(out / "update.uds"), "copy a b\r\n");
    EXPECT_EQ(unlha_.GetPackList((root_ / "1.21.lzh").wstring()),
              (std::vector<std::wstring>{L"update.uds", L"setup.exe", kJapaneseName, L"empty",
                                         L"folder only"}));
}

TEST_F(RealDllTest, MeltRefusesUnsafeEntriesButExtractsTheRest) {
    // From the target folder "bad", two steps up lead to dir_.path() and one step to root_, so
    // both places are checked below. The single zero byte ends the archive.
    WriteFile(root_ / "bad.lzh", Level0("-lh0-", "..\\..\\evil.txt", "x", "x") +
                                     Level0("-lh0-", "good.txt", "fine", "fine") +
                                     std::string(1, '\0'));
    // False here does not mean that nothing was written: the good entry beside the refused one is
    // still extracted.
    EXPECT_FALSE(unlha_.Melt((root_ / "bad.lzh").wstring()));
    EXPECT_EQ(ReadFile(root_ / "bad/good.txt"), "fine");
    EXPECT_FALSE(fs::exists(root_ / "evil.txt"));
    EXPECT_FALSE(fs::exists(dir_.path() / "evil.txt"));
}

// Names are judged as Windows sees them once they are decoded from their code
// page: a lead byte that hides a ":", broken trail bytes and UTF-8, UTF-7
// (which writes "../" and "NUL" in plain letters) and the superscript device
// names are refused; the sound names beside them are extracted.
TEST_F(RealDllTest, MeltJudgesNamesAsWindowsDecodesThem) {
    WriteFile(root_ / "names.lzh",
              Level0("-lh0-", "safe.txt\x81:evil", "x", "x") +
                  Level0("-lh0-", "a\x81\x7F.txt", "x", "x") +
                  Level2InCodePage("+AC4ALg-/+AC4ALg-/evil.txt", 65000) +
                  Level2InCodePage("+AE4AVQBM-", 65000) + Level2InCodePage("COM\xC2\xB9", 65001) +
                  Level2InCodePage("LPT\xC2\xB3.txt", 65001) +
                  Level2InCodePage("\xC0\xAE\xC0\xAE/evil.txt", 65001) +
                  Level0("-lh0-", "good.txt", "fine", "fine") +
                  Level2InCodePage("\xE8\xA1\xA8\xE7\xA4\xBA.txt", 65001) + std::string(1, '\0'));
    EXPECT_FALSE(unlha_.Melt((root_ / "names.lzh").wstring()));
    std::vector<std::wstring> extracted;
    for (const auto& item : fs::recursive_directory_iterator(root_ / "names"))
        extracted.push_back(item.path().filename().wstring());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(extracted.begin(), extracted.end());
    EXPECT_EQ(extracted, (std::vector<std::wstring>{L"good.txt", kJapaneseName}));
    // Walks from the temporary folder above root_, so a file that climbed out of "names" by one or
    // two levels would show up as an unexpected name.
    for (const auto& item : fs::recursive_directory_iterator(dir_.path())) {
        const std::wstring name = item.path().filename().wstring();
        EXPECT_TRUE(name == L"upd dir" || name == L"names.lzh" || name == L"names" ||
                    name == L"good.txt" || name == kJapaneseName)
            << item.path();
    }
}

// 26 KB that decode to 68.7 GB: refused by the full check and by Melt, with
// its default limit and the updater's, before anything is written.
TEST_F(RealDllTest, BombIsRefusedBeforeAnythingIsWritten) {
    WriteFile(root_ / "bomb.lzh", BombArchive());
    EXPECT_FALSE(unlha_.IsLzhFile((root_ / "bomb.lzh").wstring(), 2));
    EXPECT_FALSE(unlha_.Melt((root_ / "bomb.lzh").wstring()));
    unlha_.ExtractLimitMiB = 1024;
    EXPECT_FALSE(unlha_.Melt((root_ / "bomb.lzh").wstring()));
    // Not even the target folder may have been created.
    EXPECT_FALSE(fs::exists(root_ / "bomb"));
}

// The steps build on each other: my.lzh is created, extended, listed, partly extracted and then
// reduced, so most of them are ASSERTs.
TEST_F(RealDllTest, PackExtractAndDeleteThroughTheDll) {
    WriteFile(root_ / "src/my.data.txt", TextData(30000, 3));
    WriteFile(root_ / L"src" / kJapaneseName, "kanji");
    WriteFile(root_ / "src/sub/b.bin", MixedData(100000, 4));
    // PackFile creates my.lzh in the current folder.
    ASSERT_TRUE(unlha_.PackFile((root_ / "src/my.data.txt").wstring()));
    ASSERT_TRUE(fs::exists(root_ / "my.lzh"));
    ASSERT_TRUE(
        unlha_.PackFiles(L"my.lzh", (root_ / "src").wstring(), {kJapaneseName, L"sub\\b.bin"}));
    // PackFiles adds to the existing archive, so my.data.txt is still first. The entry stored
    // under sub is listed by its last component.
    EXPECT_EQ(unlha_.GetPackList(L"my.lzh"),
              (std::vector<std::wstring>{L"my.data.txt", kJapaneseName, L"b.bin"}));
    // The bare name b.bin also finds the entry stored as sub/b.bin, which keeps its folder below
    // "out".
    ASSERT_TRUE(
        unlha_.MeltFilesToFolder(L"my.lzh", {kJapaneseName, L"b.bin"}, (root_ / "out").wstring()));
    EXPECT_EQ(ReadFile(root_ / L"out" / kJapaneseName), "kanji");
    // MixedData is deterministic, so the same size and seed give the original bytes again.
    EXPECT_TRUE(ReadFile(root_ / "out/sub/b.bin") == MixedData(100000, 4));
    EXPECT_FALSE(fs::exists(root_ / "out/my.data.txt"));
    ASSERT_TRUE(unlha_.DeleteFiles(L"my.lzh", {L"my.data.txt"}));
    EXPECT_EQ(unlha_.GetPackList(L"my.lzh"), (std::vector<std::wstring>{kJapaneseName, L"b.bin"}));

    ASSERT_TRUE(unlha_.PackFolder((root_ / "src").wstring()));
    // Packing a whole folder stores an entry for the subfolder itself, here ahead of the file
    // inside it.
    EXPECT_EQ(unlha_.GetPackList(L"src.lzh"),
              (std::vector<std::wstring>{L"my.data.txt", L"sub", L"b.bin", kJapaneseName}));
    // With progress shown the library puts up its own window and still works.
    unlha_.ProgressVisible = true;
    EXPECT_TRUE(unlha_.MeltToFolder(L"src.lzh", (root_ / "shown").wstring()));
    EXPECT_TRUE(fs::exists(root_ / "shown/sub/b.bin"));
}
