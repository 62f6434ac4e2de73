// Interoperability with codecs we did not write: jLHA (jlha-utils) archives
// read byte for byte; our archives extracted by lhasa and by bsdtar.
#include <gtest/gtest.h>

#include <map>

#include "test_support.h"
#include "unlha_core.h"

using namespace lzhtest;
namespace fs = std::filesystem;

namespace {

// The contents MakeFixtures.java wrote.
std::string FixtureText() {
    std::string s;
    for (int i = 0; i < 400; ++i) {
        s += "line " + std::to_string(i) + ": the quick brown fox jumps over the lazy dog " +
             std::to_string(i * 7919 % 1000) + "\r\n";
    }
    return s;
}

// Blocks of 64 bytes: 32 bytes of generator noise, then the ramp 0 to 15 twice. The result must
// match the fixtures byte for byte.
std::string FixtureBinary() {
    std::string b(12000, '\0');
    std::uint64_t x = 12345;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // The generator steps for the ramp bytes too, though they don't use it; skipping those
        // steps would change the noise of later blocks.
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>((i % 64 < 32) ? (x >> 16) : (i & 0x0F));
    }
    return b;
}

// Drops the text output and gives back only the result code, which the tests expect to be 0.
int Unlha(const std::string& line) {
    char output[1024];
    return unlha::RunCommandLine(line, output, sizeof output, nullptr);
}

// For shell commands. A path that itself holds a single quote would end the quoting early.
std::string Q(const fs::path& p) {
    return "'" + p.string() + "'";
}

// For the library's own command line. Callers add the "/" that marks a folder after the closing
// quote.
std::string DQ(const fs::path& p) {
    return "\"" + p.string() + "\"";
}

// Every regular file below `root`, by relative path.
std::map<std::string, std::string> Tree(const fs::path& root) {
    // Folders get no entry, so comparing two trees checks file names and contents but wouldn't
    // notice an empty folder. Names use "/" on every system.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) {
            files[e.path().lexically_relative(root).generic_string()] = ReadFile(e.path());
        }
    }
    return files;
}

// One name per line, for the message of a failed assertion.
std::string Names(const std::map<std::string, std::string>& tree) {
    std::string names;
    for (const auto& [name, data] : tree) {
        names += name + "\n";
    }
    return names;
}

// The seeds are fixed, so the tree can be made again for each test. The sizes cover an empty file,
// one byte, exactly 65536 bytes, and random data that hardly compresses.
void MakeSourceTree(const fs::path& root, bool japanese) {
    WriteFile(root / "readme.txt", TextData(40000, 1));
    WriteFile(root / "bin/tool.exe", MixedData(300000, 2));
    WriteFile(root / "bin/random.dat", RandomData(70000, 3));
    WriteFile(root / "docs/deep/nested/one.txt", "1");
    WriteFile(root / "docs/empty.txt", "");
    WriteFile(root / "docs/64k.bin", MixedData(65536, 4));
    if (japanese) {
        WriteFile(root / "\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xAA\x9E.txt",
                  TextData(3000, 5));                            // 日本/語.txt
        WriteFile(root / "\xE8\xA1\xA8.txt", TextData(2000, 6)); // 表.txt: trail byte 0x5C
    }
}

} // namespace

TEST(Interop, ReadsJlhaLibraryArchivesOfEveryMethodAndLevel) {
    const std::string text = FixtureText();
    const std::string binary = FixtureBinary();
    int archives = 0;
    for (const auto& e : fs::directory_iterator(FixtureDir() / "jlha")) {
        SCOPED_TRACE(e.path().filename().string());
        ++archives;
        lzh::Status end;
        const auto members = ReadArchive(ReadFile(e.path()), &end);
        EXPECT_EQ(end, lzh::Status::EndOfArchive);
        // Has to stop the test, since both members are indexed below.
        ASSERT_EQ(members.size(), 2u);
        const std::string name = e.path().filename().string();
        // The fixture's file name states what to expect: its first three letters are the method,
        // and the character before the four of ".lzh" is the level. A name starting with lh5 and
        // ending in 2.lzh asks for "-lh5-" at level 2.
        EXPECT_EQ(members[0].entry.methodId, "-" + name.substr(0, 3) + "-");
        EXPECT_EQ(members[0].entry.level, name[name.size() - 5] - '0');
        EXPECT_EQ(members[0].entry.path, "text.txt");
        EXPECT_EQ(members[1].entry.path, "folder/sub/data.bin");
        EXPECT_EQ(members[0].status, lzh::Status::Ok);
        EXPECT_EQ(members[1].status, lzh::Status::Ok);
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print thousands of bytes.
        EXPECT_TRUE(members[0].data == text);
        EXPECT_TRUE(members[1].data == binary);
    }
    // Without this count an empty fixture folder would pass, as the loop would check nothing.
    EXPECT_EQ(archives, 18); // lh0, lh1, lh4, lh5, lh6, lh7 at levels 0, 1 and 2
}

TEST(Interop, ExtractsWhatJlhaMakesByteForByte) {
    TempDir dir;
    MakeSourceTree(dir / "src", false);
    const auto expected = Tree(dir / "src");
    // jlha's option letters: a<level>o<method>.
    for (const char* options : {"a0o5", "a1o5", "a2o5", "a1o6", "a0o7", "a2o7"}) {
        SCOPED_TRACE(options);
        const fs::path archive = dir / (std::string(options) + ".lzh");
        // Runs inside src so that the stored names are relative to it. The files are listed one by
        // one, so a file added to MakeSourceTree must be added here as well.
        ASSERT_EQ(Shell("cd " + Q(dir / "src") + " && jlha " + options + " " + Q(archive) +
                        " readme.txt bin/tool.exe bin/random.dat docs/deep/nested/one.txt "
                        "docs/empty.txt docs/64k.bin > /dev/null 2>&1"),
                  0)
            << "jlha (package jlha-utils) is needed";
        const fs::path out = dir / (std::string("out-") + options);
        // The output folder doesn't exist yet; the extraction has to create it. Each option set
        // gets its own, so no file from an earlier round can hide a missing one.
        ASSERT_EQ(Unlha("e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 " + DQ(archive) + " " + DQ(out) + "/"),
                  0);
        EXPECT_TRUE(Tree(out) == expected);
    }
}

TEST(Interop, LhasaAndBsdtarExtractOurArchivesByteForByte) {
    TempDir dir;
    MakeSourceTree(dir / "src", true);
    const auto expected = Tree(dir / "src");
    for (const char* method : {"-jm5", "-jm6", "-jm7", "-jm0"}) {
        SCOPED_TRACE(method);
        const fs::path archive = dir / (std::string("ours") + method + ".lzh");
        // The archive lies beside src, not in it, so it can't be picked up as one of its own
        // members.
        ASSERT_EQ(Unlha(std::string("u -a2 -r2 -x1 -l1 -jycn -o2 ") + method + " " + DQ(archive) +
                        " " + DQ(dir / "src") + "/ *.*"),
                  0);

        // lhasa writes names as stored: Shift_JIS bytes.
        const fs::path byLhasa = dir / (std::string("lhasa") + method);
        // The cd below needs the folder to exist.
        fs::create_directories(byLhasa);
        ASSERT_EQ(Shell("cd " + Q(byLhasa) + " && lhasa xq " + Q(archive) + " > /dev/null 2>&1"), 0)
            << "lhasa is needed";
        auto lhasaTree = Tree(byLhasa);
        // Shift_JIS names as lhasa wrote them, back to the UTF-8 of the source tree.
        const std::pair<const char*, const char*> renames[] = {
            {"\x93\xFA\x96\x7B/\x8C\xEA.txt", "\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xAA\x9E.txt"},
            {"\x95\x5C.txt", "\xE8\xA1\xA8.txt"},
        };
        for (const auto& [sjis, utf8] : renames) {
            // Checked before the lookup, because operator[] would quietly insert an empty file for
            // a missing name. If the 0x5C trail byte had been taken for a separator, the second
            // name would be missing here.
            ASSERT_EQ(lhasaTree.count(sjis), 1u) << Names(lhasaTree);
            lhasaTree[utf8] = lhasaTree[sjis];
            lhasaTree.erase(sjis);
        }
        EXPECT_TRUE(lhasaTree == expected);

        const fs::path byBsdtar = dir / (std::string("bsdtar") + method);
        fs::create_directories(byBsdtar);
        // Here the extractor converts the names itself: it is told the header's character set and
        // runs in a UTF-8 locale, so no renaming is needed before the comparison.
        ASSERT_EQ(Shell("cd " + Q(byBsdtar) +
                        " && LC_ALL=C.UTF-8 bsdtar --options "
                        "lha:hdrcharset=CP932 -xf " +
                        Q(archive) + " > /dev/null 2>&1"),
                  0)
            << "bsdtar (package libarchive-tools) is needed";
        EXPECT_TRUE(Tree(byBsdtar) == expected);
    }
}

TEST(Interop, LhasaListsOurNamesAndSizes) {
    TempDir dir;
    MakeSourceTree(dir / "src", false);
    const fs::path archive = dir / "list.lzh";
    ASSERT_EQ(Unlha("u -r2 -jycn " + DQ(archive) + " " + DQ(dir / "src") + "/ *.*"), 0);
    const fs::path listing = dir / "listing.txt";
    ASSERT_EQ(Shell("lhasa l " + Q(archive) + " > " + Q(listing)), 0);
    const std::string text = ReadFile(listing);
    for (const auto& [name, data] : Tree(dir / "src")) {
        const auto at = text.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        // Takes what stands before the name on its line. On the very first line rfind gives npos;
        // npos + 1 wraps to 0 and the length wraps to `at`, so the text from the start is still
        // taken.
        const std::string line =
            text.substr(text.rfind('\n', at) + 1, at - text.rfind('\n', at) - 1);
        // The spaces on both sides make the size match as a whole number: size 1 isn't found
        // inside 10001.
        EXPECT_NE(line.find(" " + std::to_string(data.size()) + " "), std::string::npos)
            << name << ": " << line;
    }
}
