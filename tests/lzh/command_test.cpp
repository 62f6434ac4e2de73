// Unlha() command lines run by the library core on the host: extract, add or
// update, delete, the switches and their errors.
#include <gtest/gtest.h>

#include <cstring>

#include "error_codes.h"
#include "test_support.h"
#include "unlha_core.h"

using namespace lzhtest;
namespace fs = std::filesystem;

namespace {

// The text output is thrown away; the tests judge a command by its return code and by the files it
// leaves.
int Unlha(const std::string& line) {
    char output[1024];
    return unlha::RunCommandLine(line, output, sizeof output, nullptr);
}

// Quoting keeps a path with spaces, such as "pack folder.lzh", one argument. Callers add a
// trailing separator outside the quotes, and a quote inside the path is not escaped.
std::string Q(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

// Raw bytes of each entry (header and data) of an archive.
std::vector<std::string> RawEntries(const std::string& archive) {
    std::vector<std::string> raw;
    for (const Member& m : ReadArchive(archive)) {
        // An entry runs from the start of its header to the end of its packed data. With the
        // header at 100, data at 160 and 40 packed bytes that is 100 bytes from offset 100.
        // Comparing these slices finds any change, even one the parsed fields would not show.
        raw.push_back(archive.substr(m.entry.headerOffset, m.entry.dataOffset + m.entry.packedSize -
                                                               m.entry.headerOffset));
    }
    return raw;
}

class CommandTest : public ::testing::Test {
protected:
    // Runs before each test, so each starts from the same tree. It holds an empty file, which is
    // stored instead of compressed, and an empty folder, which can survive only as an entry of its
    // own.
    void SetUp() override {
        WriteFile(dir_ / "src/a.txt", TextData(5000, 1));
        WriteFile(dir_ / "src/b.bin", MixedData(70000, 2));
        WriteFile(dir_ / "src/sub/c.txt", TextData(300, 3));
        WriteFile(dir_ / "src/sub/deeper/d.txt", "");
        fs::create_directories(dir_ / "src/empty");
    }
    // The trailing slash stays in the path and marks it as the base folder in a command line, not
    // as a file to add.
    fs::path Src() const { return dir_ / "src/"; }
    TempDir dir_;
};

} // namespace

TEST_F(CommandTest, PacksAFolderAndExtractsItWithPaths) {
    const fs::path archive = dir_ / "pack folder.lzh";
    ASSERT_EQ(Unlha("u -a2 -r2 -x1 -l1 -jycn -o2 -n1 -gp0 -jp0 -gq0 -go0 " + Q(archive) + " " +
                    Q(Src()) + " *.*"),
              0);
    std::vector<std::string> names;
    for (const Member& m : ReadArchive(ReadFile(archive))) {
        names.push_back(m.entry.path + (m.entry.isDirectory ? "/" : ""));
    }
    // The order is part of the check: entries come sorted by path, with a folder ahead of its
    // contents. "*.*" also takes names without a dot, such as the folders.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.bin", "empty/", "sub/", "sub/c.txt",
                                               "sub/deeper/", "sub/deeper/d.txt"}));
    const fs::path out = dir_ / "out dir" / "x";
    // Two levels of the destination are missing and have to be created. The backslash at the end
    // must count as a separator on the host as well.
    ASSERT_EQ(Unlha("e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 " + Q(archive) + " " + Q(out) + "\\"), 0);
    // Contents are compared inside EXPECT_TRUE, so a mismatch prints the file's name instead of up
    // to 70000 bytes.
    for (const char* f : {"a.txt", "b.bin", "sub/c.txt", "sub/deeper/d.txt"}) {
        EXPECT_TRUE(ReadFile(out / f) == ReadFile(dir_ / "src" / f)) << f;
    }
    // Nothing lies inside this folder, so it can only come from its own directory entry.
    EXPECT_TRUE(fs::is_directory(out / "empty"));

    // -jp1 puts the folder's own name in front; -x0 stores file names only.
    ASSERT_EQ(Unlha("u -r2 -jyn -jp1 -l0 " + Q(dir_ / "jp.lzh") + " " + Q(Src()) + " sub"), 0);
    ASSERT_EQ(Unlha("u -r2 -jyn -x0 " + Q(dir_ / "x0.lzh") + " " + Q(Src()) + " sub"), 0);
    std::vector<std::string> jp, x0;
    for (const Member& m : ReadArchive(ReadFile(dir_ / "jp.lzh"))) {
        jp.push_back(m.entry.path);
    }
    for (const Member& m : ReadArchive(ReadFile(dir_ / "x0.lzh"))) {
        x0.push_back(m.entry.path);
    }
    // Only files are expected here: naming the folder "sub" outright gives no entries for the
    // folders, unlike the wildcard above.
    EXPECT_EQ(jp, (std::vector<std::string>{"src/sub/c.txt", "src/sub/deeper/d.txt"}));
    EXPECT_EQ(x0, (std::vector<std::string>{"c.txt", "d.txt"}));
}

TEST_F(CommandTest, ExtractsNamedFilesOnlyAndWithoutPaths) {
    const fs::path archive = dir_ / "a.lzh";
    ASSERT_EQ(Unlha("u -r2 -jyn " + Q(archive) + " " + Q(Src()) + " *.*"), 0);
    const fs::path out = dir_ / "only";
    // With -r2 a bare name matches at any depth, so "c.txt" finds sub/c.txt, which still goes to
    // its own subfolder.
    ASSERT_EQ(Unlha("e -r2 -jyc " + Q(archive) + " " + Q(out) + "/ c.txt a.txt"), 0);
    EXPECT_TRUE(fs::exists(out / "a.txt"));
    EXPECT_TRUE(fs::exists(out / "sub/c.txt"));
    EXPECT_FALSE(fs::exists(out / "b.bin"));
    const fs::path flat = dir_ / "flat";
    // -x0 drops the stored folders, so c.txt lands directly in the destination.
    ASSERT_EQ(Unlha("e -x0 -r2 -jyc " + Q(archive) + " " + Q(flat) + "/"), 0);
    EXPECT_EQ(ReadFile(flat / "c.txt"), TextData(300, 3));
    // A name that matches no entry is an error even though the archive and the destination are
    // fine.
    EXPECT_EQ(Unlha("e -jyc " + Q(archive) + " " + Q(flat) + "/ nothing.txt"),
              unlha::kErrorNotFindFile);
}

TEST_F(CommandTest, UpdateReplacesDeleteRemovesAndOthersStayByteForByte) {
    const fs::path archive = dir_ / "u.lzh";
    ASSERT_EQ(Unlha("u -jyn -02 " + Q(archive) + " " + Q(Src()) + " a.txt b.bin"), 0);
    // Taken once as the reference for the steps below.
    const auto before = RawEntries(ReadFile(archive));
    ASSERT_EQ(before.size(), 2u);

    // -o1: an unchanged file is not replaced; -o2 replaces always.
    ASSERT_EQ(Unlha("u -o1 " + Q(archive) + " " + Q(Src()) + " a.txt"), 0);
    // Skipping the file counts as success, and the equal bytes show that no header was rewritten
    // either.
    EXPECT_EQ(RawEntries(ReadFile(archive)), before);
    WriteFile(dir_ / "src/a.txt", "changed");
    // The backslash in the argument is stored as a slash, as the path check further down shows.
    ASSERT_EQ(Unlha("u -o2 " + Q(archive) + " " + Q(Src()) + " a.txt sub\\c.txt"), 0);
    auto after = RawEntries(ReadFile(archive));
    ASSERT_EQ(after.size(), 3u);
    // A replaced entry keeps its place and a new one goes to the end, which is why the indexes
    // below are fixed.
    EXPECT_NE(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]); // b.bin untouched
    const auto members = ReadArchive(ReadFile(archive));
    EXPECT_EQ(members[0].data, "changed");
    EXPECT_EQ(members[2].entry.path, "sub/c.txt");

    ASSERT_EQ(Unlha("d " + Q(archive) + " a.txt"), 0);
    after = RawEntries(ReadFile(archive));
    ASSERT_EQ(after.size(), 2u);
    // b.bin has moved to the front, so its offset changed but its bytes did not.
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(Unlha("d " + Q(archive) + " missing.txt"), unlha::kErrorNotFindFile);
    // A failed delete leaves the archive as it was.
    EXPECT_EQ(RawEntries(ReadFile(archive)).size(), 2u);
}

TEST_F(CommandTest, PackingTheArchivesOwnFolderLeavesTheArchiveOut) {
    // The archive lies inside the folder being packed, so the wildcard matches it too.
    const fs::path archive = dir_ / "src/self.lzh";
    ASSERT_EQ(Unlha("u -r2 -jyn " + Q(archive) + " " + Q(Src()) + " *.*"), 0);
    WriteFile(dir_ / "src/new.txt", "new");
    // On this second run the archive already exists when the folder is listed. For the same reason
    // -jyn is not needed.
    ASSERT_EQ(Unlha("u -r2 " + Q(archive) + " " + Q(Src()) + " *.*"), 0);
    for (const Member& m : ReadArchive(ReadFile(archive))) {
        EXPECT_EQ(m.entry.path.find("self.lzh"), std::string::npos);
        EXPECT_EQ(m.entry.path.find("~tmp"), std::string::npos);
    }
    // Seven entries come from the prepared tree, three of them folders, and new.txt is the eighth.
    EXPECT_EQ(ReadArchive(ReadFile(archive)).size(), 8u);
}

TEST_F(CommandTest, ErrorsAndSwitchChecks) {
    const fs::path archive = dir_ / "e.lzh";
    // The archive does not exist in any of these cases, so an error about a switch also shows that
    // switches are checked before the archive is looked for. A value that is missing or not a
    // number differs from a number out of range: "-jl" and "-jl1x" are invalid, while 0 and
    // 4194305 are not supported.
    struct Case {
        std::string line;
        int expected;
    } cases[] = {
        {"x " + Q(archive), unlha::kErrorCommandName},
        {"e -q " + Q(archive), unlha::kErrorCommandName},
        {"e -a7 " + Q(archive), unlha::kErrorNotSupport},
        {"e -aa " + Q(archive), unlha::kErrorInvalidValue},
        {"u -01 -jyn " + Q(archive) + " " + Q(Src()) + " a.txt", unlha::kErrorNotSupport},
        {"e -jyz " + Q(archive), unlha::kErrorCommandName},
        {"e -jl " + Q(archive), unlha::kErrorInvalidValue},
        {"e -jl1x " + Q(archive), unlha::kErrorInvalidValue},
        {"e -jl0 " + Q(archive), unlha::kErrorNotSupport},
        {"e -jl4194305 " + Q(archive), unlha::kErrorNotSupport},
        {"e", unlha::kErrorNotFindArcFile},
        {"e " + Q(archive), unlha::kErrorNotFindArcFile},
        // Without -jyn an archive is not created.
        {"u " + Q(archive) + " " + Q(Src()) + " a.txt", unlha::kErrorNotFindArcFile},
        {"u -jyn " + Q(archive) + " " + Q(Src()) + " nosuch.txt", unlha::kErrorNotFindFile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Unlha(c.line), c.expected) << c.line;
    }
    // Not even the last case, where creation was allowed, may leave an archive behind when nothing
    // was found to add.
    EXPECT_FALSE(fs::exists(archive));
    // Without -jyc a missing destination is an error.
    WriteFile(dir_ / "plain.txt", "x");
    ASSERT_EQ(Unlha("u -jyn " + Q(archive) + " " + Q(dir_.path()) + "/ plain.txt"), 0);
    EXPECT_EQ(Unlha("e " + Q(archive) + " " + Q(dir_ / "nowhere") + "/"),
              unlha::kErrorMakeDirectory);
    // Not an archive.
    WriteFile(dir_ / "not.lzh", RandomData(1000, 1));
    // With -jyc the missing destination cannot be the cause, which leaves the contents of the
    // archive as the only error.
    EXPECT_EQ(Unlha("e -jyc " + Q(dir_ / "not.lzh") + " " + Q(dir_ / "o") + "/"),
              unlha::kErrorNotArcFile);
}

TEST_F(CommandTest, OutputBufferIsCutAndTerminated) {
    char output[8];
    // The fill makes a missing terminator visible: the last byte becomes zero only if the call
    // writes it.
    std::memset(output, 'X', sizeof output);
    EXPECT_EQ(unlha::RunCommandLine("q", output, sizeof output, nullptr), unlha::kErrorCommandName);
    EXPECT_EQ(output[7], '\0');
}

TEST_F(CommandTest, CheckArchiveModesAndSearch) {
    const fs::path archive = dir_ / "c.lzh";
    ASSERT_EQ(Unlha("u -r2 -jyn " + Q(archive) + " " + Q(Src()) + " *.*"), 0);
    std::string bytes = ReadFile(archive);
    // All of these must accept an intact archive, including the combined value 42.
    for (int mode : {0, 1, 2, 2 | 8 | 32}) {
        EXPECT_TRUE(unlha::CheckArchive(archive.string(), mode)) << mode;
    }
    // Flip a byte amid the data of b.bin: only the full check sees it.
    const lzh::Entry b = ReadArchive(bytes)[1].entry;
    ASSERT_EQ(b.path, "b.bin");
    const std::size_t at = b.dataOffset + b.packedSize / 2;
    // XOR with a nonzero mask changes the byte whatever its value. The position in the middle of
    // the packed data leaves all headers intact.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    WriteFile(archive, bytes);
    EXPECT_TRUE(unlha::CheckArchive(archive.string(), 1));
    EXPECT_FALSE(unlha::CheckArchive(archive.string(), 2));
    EXPECT_FALSE(unlha::CheckArchive((dir_ / "none.lzh").string(), 0));

    // The search works on the damaged archive and still has to pass over b.bin to reach the
    // entries behind it.
    unlha::ArchiveSearch search;
    ASSERT_TRUE(search.Open(archive.string()));
    unlha::IndividualInfo info;
    std::vector<std::string> found;
    // FindNext takes no pattern and goes on with the one given to FindFirst. "*.txt" matches in
    // subfolders too.
    for (bool ok = search.FindFirst("*.txt", info); ok; ok = search.FindNext(info)) {
        found.push_back(info.fileName);
        // d.txt is empty and therefore stored; the other two are compressed.
        EXPECT_STREQ(info.mode, info.originalSize == 0 ? "-lh0-" : "-lh5-");
    }
    // Names are reported here with backslashes, while the entry paths read elsewhere use slashes.
    EXPECT_EQ(found, (std::vector<std::string>{"a.txt", "sub\\c.txt", "sub\\deeper\\d.txt"}));
}
