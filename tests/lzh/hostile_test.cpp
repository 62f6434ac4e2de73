// Crafted archives: each must fail with an error code or be refused, without
// a crash, without writing outside the destination and without leaving a
// partial file; the harmless entries beside them are still extracted.
#include <gtest/gtest.h>

#include <cstring>

#include "error_codes.h"
#include "lzh/decoder.h"
#include "test_support.h"
#include "unlha_core.h"

using namespace lzhtest;
namespace fs = std::filesystem;

namespace {

const std::string kSafe = TextData(2000, 11);

std::string SafeEntry() {
    return Level0("-lh0-", "safe.txt", kSafe, kSafe);
}

// An -lh5- entry whose packed data is `packed`, claiming 100 bytes of output.
std::string Lh5Entry(const std::string& packed) {
    return Level0("-lh5-", "broken.bin", packed, std::string(100, 'x'));
}

std::string WithSizes(std::string level0, std::uint32_t packed, std::uint32_t original) {
    Put32(level0, 7, packed);
    Put32(level0, 11, original);
    unsigned sum = 0;
    const std::size_t size = static_cast<unsigned char>(level0[0]) + 2u;
    for (std::size_t i = 2; i < size; ++i) {
        sum += static_cast<unsigned char>(level0[i]);
    }
    level0[1] = static_cast<char>(sum);
    return level0;
}

// A level-2 entry whose 0x42 header declares 64-bit sizes, `data` following.
std::string Level2With64BitSizes(const std::string& data, std::uint64_t packed,
                                 std::uint64_t original) {
    std::string sizes = std::string("\x42", 1) + std::string(16, '\0');
    Put32(sizes, 1, static_cast<std::uint32_t>(packed));
    Put32(sizes, 5, static_cast<std::uint32_t>(packed >> 32));
    Put32(sizes, 9, static_cast<std::uint32_t>(original));
    Put32(sizes, 13, static_cast<std::uint32_t>(original >> 32));
    return Level2Entry({NameExtension("broken.bin"), sizes}, data);
}

struct HostileCase {
    const char* name;
    std::string archive;
    int expected;         // result of extracting everything
    bool nothing = false; // the archive as a whole is refused: nothing is written
};

std::vector<HostileCase> Cases() {
    std::vector<HostileCase> cases;
    const std::string end(1, '\0');
    const auto add = [&](const char* name, std::string entry, int expected) {
        cases.push_back({name, SafeEntry() + entry + end, expected});
    };
    const auto refuseAll = [&](const char* name, std::string entry, int expected) {
        cases.push_back({name, SafeEntry() + entry + end, expected, true});
    };
    // Names and paths.
    const auto withoutEnd = [](std::string archive) {
        archive.pop_back();
        return archive;
    };
    add("long name in level 0 (230 bytes)", Level0("-lh0-", std::string(230, 'n'), "x", "x"),
        unlha::kOk);
    add("long name in level 2 (255 bytes)",
        withoutEnd(MakeArchive({{std::string(255, 'n'), "x", lzh::Method::Lh0}})), unlha::kOk);
    add("long directory name (60000 bytes)",
        withoutEnd(MakeArchive({{std::string(60000, 'd') + "/f.txt", "x", lzh::Method::Lh0}})),
        unlha::kErrorMakeDirectory);
    add("parent reference", Level0("-lh0-", "..\\evil.txt", "x", "x"), unlha::kErrorInvalidPath);
    add("parent reference inside", Level0("-lh0-", "D\\..\\..\\D\\evil.txt", "x", "x"),
        unlha::kErrorInvalidPath);
    add("triple dots", Level0("-lh0-", "...\\evil.txt", "x", "x"), unlha::kErrorInvalidPath);
    add("absolute path", Level0("-lh0-", "/tmp/evil.txt", "x", "x"), unlha::kErrorInvalidPath);
    add("drive path", Level0("-lh0-", "C:\\evil.txt", "x", "x"), unlha::kErrorInvalidPath);
    add("UNC path", Level0("-lh0-", "\\\\server\\share\\evil.txt", "x", "x"),
        unlha::kErrorInvalidPath);
    add("alternate data stream", Level0("-lh0-", "safe.txt:stream", "x", "x"),
        unlha::kErrorInvalidPath);
    add("device name", Level0("-lh0-", "sub\\aux.txt", "x", "x"), unlha::kErrorInvalidPath);
    // Names are judged as Windows will see them, decoded from their code page.
    add("lead byte hiding a colon", Level0("-lh0-", "safe.txt\x81:evil", "x", "x"),
        unlha::kErrorInvalidPath);
    add("lead byte with an invalid trail byte", Level0("-lh0-", "a\x81\x7F.txt", "x", "x"),
        unlha::kErrorInvalidPath);
    add("lone lead byte at the end", Level0("-lh0-", "evil.txt\x9F", "x", "x"),
        unlha::kErrorInvalidPath);
    add("UTF-7 climbing out", Level2InCodePage("+AC4ALg-/+AC4ALg-/evil.txt", 65000),
        unlha::kErrorCodePage);
    add("UTF-7 device name", Level2InCodePage("+AE4AVQBM-", 65000), unlha::kErrorCodePage);
    add("UTF-7 stream name", Level2InCodePage("safe.txt+ADo-evil", 65000), unlha::kErrorCodePage);
    add("other code page", Level2InCodePage("x.txt", 1252), unlha::kErrorCodePage);
    add("UTF-8 COM with superscript one", Level2InCodePage("COM\xC2\xB9", 65001),
        unlha::kErrorInvalidPath);
    add("UTF-8 LPT with superscript three and an extension",
        Level2InCodePage("sub/LPT\xC2\xB3.txt", 65001), unlha::kErrorInvalidPath);
    add("UTF-8 overlong dots", Level2InCodePage("\xC0\xAE\xC0\xAE/evil.txt", 65001),
        unlha::kErrorInvalidPath);
    add("UTF-8 name taken", Level2InCodePage("\xE6\x97\xA5\xE6\x9C\xAC.txt", 65001), unlha::kOk);
    add("Shift_JIS name with a 0x5C trail byte taken", Level2InCodePage("\x95\x5C.txt", 932),
        unlha::kOk);
    // Times an archive can state that no clock of the system holds.
    for (const std::uint64_t time : {std::uint64_t{1}, ~std::uint64_t{0}}) {
        std::string times = std::string("\x41", 1) + std::string(24, '\0');
        for (int i = 0; i < 3; ++i) {
            Put32(times, 1 + 8 * i, static_cast<std::uint32_t>(time));
            Put32(times, 5 + 8 * i, static_cast<std::uint32_t>(time >> 32));
        }
        add(time == 1 ? "FILETIME at 1601" : "FILETIME at its largest",
            Level2Entry({NameExtension("times.txt"), times}, "x"), unlha::kOk);
    }
    add("symlink out, then a file through it",
        Level0("-lhd-", "link|../../outside", "", "") + Level0("-lh0-", "link\\evil.txt", "x", "x"),
        unlha::kErrorInvalidPath);
    // Headers.
    {
        std::string h = Level0("-lh0-", "a.txt", "x", "x");
        h[0] = 5; // fixed part larger than the header size
        add("header size underflow", h, unlha::kErrorHeaderBroken);
    }
    {
        std::string h = MakeArchive({{"a.txt", "x", lzh::Method::Lh0}});
        h.pop_back();
        Put16(h, 24, 0x7FFF); // first extension larger than the header
        add("extension larger than the header", h, unlha::kErrorHeaderBroken);
    }
    {
        std::string h = MakeArchive({{"a.txt", "x", lzh::Method::Lh0}});
        h.pop_back();
        h[40] = static_cast<char>(h[40] ^ 1); // inside the name: checksum-free level 2
        add("header CRC wrong", h, unlha::kErrorHeaderCrc);
    }
    {
        const std::string h = MakeArchive({{"broken.bin", TextData(3000, 2), lzh::Method::Lh5}});
        add("data cut short", h.substr(0, h.size() - 50), unlha::kErrorUnexpectedEof);
    }
    add("0x42 sizes far beyond the file",
        Level2With64BitSizes("0123456789", 1ull << 40, 1ull << 62), unlha::kErrorUnexpectedEof);
    // Sizes beyond what an extraction takes: refused before anything is written.
    refuseAll("0x42 original size far beyond the data",
              Level2With64BitSizes("0123456789", 10, 1ull << 62), unlha::kErrorOverLimit);
    refuseAll("huge original size",
              WithSizes(Level0("-lh0-", "broken.bin", "0123456789", ""), 10, 0xFFFFFFF0u),
              unlha::kErrorOverLimit);
    // Compressed data.
    // Our decoder walks no trees: tables that would never end a walk are
    // over-subscribed or have holes, and both are refused.
    add("C zero run past 510", Lh5Entry([] {
            Bits b;
            b.Put(16, 1).Put(5, 3).Put(3, 1).Put(3, 2).Put(3, 2).Put(2, 0);
            b.Put(9, 510).Put(2, 3).Put(9, 511); // T symbol 2 ('11') with a run of 531
            return b.Bytes();
        }()),
        unlha::kErrorHuffmanCode);
    add("over-subscribed T table", Lh5Entry([] {
            Bits b;
            b.Put(16, 1).Put(5, 3).Put(3, 1).Put(3, 1).Put(3, 1).Put(2, 0);
            return b.Bytes();
        }()),
        unlha::kErrorHuffmanCode);
    add("code into a hole of an incomplete table", Lh5Entry([] {
            Bits b;
            b.Put(16, 1).Put(5, 1).Put(3, 1); // only symbol 0, code '0'
            b.Put(9, 5).Put(16, 0xFFFF);      // C lengths read through the hole '1'
            return b.Bytes();
        }()),
        unlha::kErrorHuffmanCode);
    add("P symbol out of range", Lh5Entry([] {
            Bits b;
            b.Put(16, 1).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 300); // every C code is a match
            b.Put(4, 0).Put(4, 15);                                 // single P symbol 15 >= 14
            return b.Bytes();
        }()),
        unlha::kErrorHuffmanCode);
    {
        const std::string data = TextData(3000, 5);
        std::string h = MakeArchive({{"crc.txt", data, lzh::Method::Lh5}});
        h[h.size() - 20] = static_cast<char>(h[h.size() - 20] ^ 0x10);
        h.pop_back();
        add("bad data CRC", h, unlha::kErrorFileCrc);
    }
    add("unknown method", Level0("-lz9-", "a.txt", "x", "x"), unlha::kErrorMethod);
    return cases;
}

void ExpectNothingOutside(const fs::path& root, const fs::path& dest) {
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const fs::path rel = e.path().lexically_relative(dest);
        const bool inside = !rel.empty() && *rel.begin() != "..";
        if (!inside) {
            EXPECT_TRUE(e.path() == dest || e.path() == root / "a.lzh") << e.path();
        }
        EXPECT_EQ(e.path().filename().string().find("~unlha"), std::string::npos) << e.path();
    }
}

} // namespace

TEST(Hostile, EveryCraftedArchiveFailsSafely) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir root;
        const fs::path dest = root / "dest";
        WriteFile(root / "a.lzh", c.archive);
        char output[1024];
        const int r =
            unlha::RunCommandLine("e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 \"" +
                                      (root / "a.lzh").string() + "\" \"" + dest.string() + "/\"",
                                  output, sizeof output, nullptr);
        EXPECT_EQ(r, c.expected) << output;
        if (c.nothing) {
            EXPECT_FALSE(fs::exists(dest));
        } else {
            EXPECT_EQ(ReadFile(dest / "safe.txt"), kSafe);
        }
        EXPECT_FALSE(fs::exists(dest / "broken.bin"));
        EXPECT_FALSE(fs::exists(dest / "crc.txt"));
        EXPECT_FALSE(fs::exists(root / "outside"));
        if (fs::exists(dest / "link")) {
            EXPECT_FALSE(fs::is_symlink(dest / "link"));
        }
        ExpectNothingOutside(root.path(), dest);
        // Refused paths are a matter of extraction; everything else breaks the archive.
        const bool wellFormed =
            c.expected == unlha::kOk || c.expected == unlha::kErrorInvalidPath ||
            c.expected == unlha::kErrorMakeDirectory || c.expected == unlha::kErrorCodePage;
        EXPECT_EQ(unlha::CheckArchive((root / "a.lzh").string(), 2), wellFormed);
    }
}

TEST(Hostile, DecoderNeverAllocatesByDeclaredSize) {
    // 2^62 bytes declared (as a 0x42 header may): the decoder stops at the data's end.
    std::istringstream in(std::string(64, '\0'), std::ios::binary);
    StringSink sink;
    std::uint16_t crc;
    EXPECT_NE(lzh::Decode(lzh::Method::Lh7, in, 64, 1ull << 62, sink, crc), lzh::Status::Ok);
    EXPECT_LT(sink.bytes.size(), 64u * 1024 * 1024);
}

namespace {

int Extract(const fs::path& archive, const fs::path& dest, const std::string& switches = "") {
    char output[1024];
    return unlha::RunCommandLine("e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 " + switches + "\"" +
                                     archive.string() + "\" \"" + dest.string() + "/\"",
                                 output, sizeof output, nullptr);
}

} // namespace

// 26 KB whose codes produce 68.7 GB: weighed by what it declares, the archive
// is refused before a byte is decoded or written, with the default limit and
// with the updater's, and the full check refuses it the same way.
TEST(Hostile, BombIsRefusedBeforeAnythingIsWritten) {
    TempDir root;
    WriteFile(root / "bomb.lzh", BombArchive());
    for (const char* limit : {"", "-jl1024 "}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(Extract(root / "bomb.lzh", root / "dest", limit), unlha::kErrorOverLimit);
        EXPECT_FALSE(fs::exists(root / "dest"));
    }
    EXPECT_FALSE(unlha::CheckArchive((root / "bomb.lzh").string(), 2));
    EXPECT_TRUE(unlha::CheckArchive((root / "bomb.lzh").string(), 1)) << "its headers are sound";
}

// The limit weighs the named entries together; within it, what the
// destination's disk has free is the next bound.
TEST(Hostile, DeclaredTotalIsWeighedAgainstTheLimitAndTheFreeSpace) {
    TempDir root;
    const std::string half = TextData(600 * 1024, 3);
    WriteFile(root / "two.lzh", MakeArchive({{"a.txt", half}, {"b.txt", half}}));
    EXPECT_EQ(Extract(root / "two.lzh", root / "both", "-jl1 "), unlha::kErrorOverLimit);
    EXPECT_FALSE(fs::exists(root / "both"));
    char output[1024];
    EXPECT_EQ(unlha::RunCommandLine("e -jyc -jl1 \"" + (root / "two.lzh").string() + "\" \"" +
                                        (root / "one").string() + "/\" a.txt",
                                    output, sizeof output, nullptr),
              unlha::kOk)
        << output;
    EXPECT_EQ(ReadFile(root / "one/a.txt"), half);
    EXPECT_EQ(Extract(root / "two.lzh", root / "default"), unlha::kOk);

    // Nearly 4 TiB declared, within the largest limit: no disk here has that free.
    WriteFile(root / "large.lzh", SafeEntry() +
                                      Level2With64BitSizes("0123456789", 10, (1ull << 42) - 4096) +
                                      std::string(1, '\0'));
    EXPECT_EQ(Extract(root / "large.lzh", root / "large", "-jl4194304 "), unlha::kErrorDiskFull);
    EXPECT_FALSE(fs::exists(root / "large"));
}

// Whatever the data would give, no more than the declared size comes out.
TEST(Hostile, AnEntryNeverDecodesPastItsDeclaredSize) {
    const std::string data = TextData(20000, 7);
    for (lzh::Method method :
         {lzh::Method::Lh0, lzh::Method::Lh5, lzh::Method::Lh6, lzh::Method::Lh7}) {
        SCOPED_TRACE(lzh::MethodId(method));
        const std::vector<Member> members = ReadArchive(MakeArchive({{"a.txt", data, method}}));
        ASSERT_EQ(members.size(), 1u);
        lzh::Entry entry = members[0].entry;
        entry.originalSize = 1000;
        std::istringstream in(MakeArchive({{"a.txt", data, method}}), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(entry.dataOffset));
        StringSink sink;
        std::uint16_t crc;
        lzh::Decode(entry.method, in, entry.packedSize, entry.originalSize, sink, crc);
        EXPECT_EQ(sink.bytes, data.substr(0, 1000));
    }
}
