// The portable codec on its own: round trips through every method we write,
// the header levels we read, and the writer's header details.
#include <gtest/gtest.h>

#include <cstring>

#include "lzh/crc16.h"
#include "lzh/encoder.h"
#include "lzh/header.h"
#include "lzh/sjis.h"
#include "test_support.h"

using namespace lzhtest;

namespace {

// Shift_JIS: "日本語" folder, "表" (trail byte 0x5C) in a file name.
const std::string kJapaneseFolder = "\x93\xFA\x96\x7B\x8C\xEA";
// The second byte of the first character equals an ASCII backslash, so code that splits paths byte
// by byte would cut this name in two. That makes it a useful name in each test that checks a path.
const std::string kJapaneseFile = "\x95\x5C.txt";

// The name is more than a label: the round-trip test searches it for "random" to decide whether a
// member is expected to be stored rather than compressed.
struct RoundTripCase {
    const char* name;
    std::string data;
};

// The three sizes around 65536 put the end of the data just before, on and just after a 64 KiB
// boundary. The empty and one-byte cases are the inputs too short to gain from compression.
std::vector<RoundTripCase> RoundTripCases() {
    return {
        {"empty", ""},
        {"one byte", "x"},
        {"64 KiB - 1", TextData(65535, 1)},
        {"64 KiB", MixedData(65536, 2)},
        {"64 KiB + 1", TextData(65537, 3)},
        {"random (incompressible)", RandomData(100000, 4)},
        {"long runs", std::string(300000, 'a') + std::string(70000, '\0')},
        {"multi-megabyte mixed", MixedData(3 * 1024 * 1024 + 17, 5)},
    };
}

// Gives the bare compressed stream without a header, so the hand-built headers can be put in front
// of it. A failed status is reported but does not stop the caller, which then gets whatever was
// written.
std::string Encoded(lzh::Method method, const std::string& data) {
    StringSource source(data);
    std::ostringstream out(std::ios::binary);
    const lzh::EncodeResult r = lzh::Encode(method, source, out, UINT64_MAX);
    EXPECT_EQ(r.status, lzh::Status::Ok);
    return out.str();
}

// Level 1: base name in the header, folder in a 0x02 extension counted in the skip size.
std::string Level1(const std::string& method, const std::string& folder, const std::string& name,
                   const std::string& packed, const std::string& original) {
    // The fixed fields take 27 bytes: 22 up to and including the name length, then after the name
    // 2 for the CRC, 1 for the system letter and 2 for the first extension's size.
    std::string h(27 + name.size(), '\0');
    // The size byte leaves out itself and the checksum byte. A 6-byte name gives a 33-byte header
    // and the value 31; a name above 230 bytes would no longer fit the byte.
    h[0] = static_cast<char>(h.size() - 2);
    std::memcpy(&h[2], method.data(), 5);
    // The folder ends in 0xFF, the separator used inside folder extensions. The two zero bytes are
    // the size of a next extension, and zero ends the chain.
    std::string ext = "\x02" + folder + "\xFF" + std::string(2, '\0');
    // With folder "a", 0xFF, "b" the extension is 7 bytes, so this field holds the packed size
    // plus 7 and a reader has to take the 7 off again to find the true packed size.
    Put32(h, 7, static_cast<std::uint32_t>(packed.size() + ext.size()));
    Put32(h, 11, static_cast<std::uint32_t>(original.size()));
    h[19] = 0x20;
    h[20] = 1;
    h[21] = static_cast<char>(name.size());
    std::memcpy(&h[22], name.data(), name.size());
    // The CRC is taken over the unpacked data, so it checks the decoder's output and not the
    // stored bytes.
    Put16(h, 22 + name.size(), Crc(original));
    h[24 + name.size()] = 'M';
    Put16(h, 25 + name.size(), static_cast<unsigned>(ext.size()));
    // Summed last, once every other field is in place. It starts at byte 2 because the size and
    // the checksum itself are not covered, and the extension is outside it too. The cast below
    // keeps the low 8 bits.
    unsigned sum = 0;
    for (std::size_t i = 2; i < h.size(); ++i) {
        sum += static_cast<unsigned char>(h[i]);
    }
    h[1] = static_cast<char>(sum);
    return h + ext + packed;
}

// Level 3 rewritten from one of our level-2 headers: 4-byte size fields.
std::string Level3FromLevel2(const std::string& archive) {
    // Parsing the header here only confirms that the input is a valid entry; the sizes used below
    // come straight from the raw bytes.
    std::istringstream in(archive, std::ios::binary);
    lzh::Entry e;
    EXPECT_EQ(lzh::ReadHeader(in, e), lzh::Status::Ok);
    // The total header size, low byte first. It marks where the packed data begins, which is
    // needed at the end to carry the data over.
    const std::size_t size2 =
        static_cast<unsigned char>(archive[0]) | (static_cast<unsigned char>(archive[1]) << 8);
    // Level 3 has 32 fixed bytes: the 24 it shares with level 2, then a 4-byte total header size
    // at 24 and a 4-byte first extension size at 28.
    std::string h(32, '\0');
    // In level 3 the first two bytes give the width of the size fields, not the header's length.
    Put16(h, 0, 4);
    h.replace(2, 22, archive.substr(2, 22));
    // Has to follow the copy above, which brings the old level number along with the other shared
    // fields.
    h[20] = 3;
    // Chain the sizes: each size field announces the following extension.
    std::string chained;
    std::vector<std::string> parts;
    // Level 2 has 26 fixed bytes, the last two being the first extension's size, so the chain
    // starts here.
    std::size_t pos = 26;
    std::size_t next =
        static_cast<unsigned char>(archive[24]) | (static_cast<unsigned char>(archive[25]) << 8);
    while (next != 0) {
        // An extension's size counts its type byte, its data and the 2-byte size that follows
        // them. For "name.txt" that is 1 + 8 + 2 = 11, the body kept here is 9 bytes, and its
        // level-3 size becomes 13.
        const std::string body = archive.substr(pos, next - 2);
        // Type 0 holds a CRC of the header itself, which would no longer match after the rewrite,
        // so it is dropped.
        if (body[0] != '\0') {
            parts.push_back(body);
        }
        // Once past the extension, the two bytes just behind the position are its trailing size
        // field, which announces the next one.
        pos += next;
        next = static_cast<unsigned char>(archive[pos - 2]) |
               (static_cast<unsigned char>(archive[pos - 1]) << 8);
    }
    Put32(h, 28, parts.empty() ? 0 : static_cast<std::uint32_t>(parts[0].size() + 4));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        chained += parts[i];
        chained.append(4, '\0');
        const std::uint32_t following =
            i + 1 < parts.size() ? static_cast<std::uint32_t>(parts[i + 1].size() + 4) : 0;
        Put32(chained, chained.size() - 4, following);
    }
    // Can only be set once the chain is complete, because the total covers the fixed part and all
    // extensions.
    Put32(h, 24, static_cast<std::uint32_t>(h.size() + chained.size()));
    // Everything behind the old header is carried over unchanged, including the archive's end, so
    // callers add no end byte of their own.
    return h + chained + archive.substr(size2);
}

} // namespace

TEST(Crc16, MatchesTheCheckValue) {
    EXPECT_EQ(Crc("123456789"), 0xBB3D);
    // Split updates give the same result as one pass.
    const std::string data = MixedData(1000, 9);
    std::uint16_t crc = 0;
    // 1000 is 142 pieces of 7 bytes and one of 6. Each call starts from the previous result, so
    // the running value must be the whole state of the CRC.
    for (std::size_t i = 0; i < data.size(); i += 7) {
        const std::string part = data.substr(i, 7);
        crc =
            lzh::UpdateCrc16(crc, reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
    }
    EXPECT_EQ(crc, Crc(data));
    // Lengths on both sides of the 16-byte steps, against the CRC bit by bit.
    const auto bitwise = [](const std::string& s) {
        unsigned v = 0;
        for (const char c : s) {
            // The byte enters at the low end and bits leave from there, as the reflected
            // polynomial 0xA001 requires. A single byte 0x01 goes through 0xA001, 0xF001 and so
            // on, and ends as 0xC0C1 after eight steps.
            v ^= static_cast<unsigned char>(c);
            for (int bit = 0; bit < 8; ++bit) {
                v = (v & 1) ? (v >> 1) ^ 0xA001u : v >> 1;
            }
        }
        return static_cast<std::uint16_t>(v);
    };
    for (std::size_t offset = 0; offset < 4; ++offset) {
        // Size 0 covers empty input, and 70 is four 16-byte steps plus a rest of 6.
        for (std::size_t size = 0; size <= 70; ++size) {
            const std::string part = data.substr(offset, size);
            EXPECT_EQ(Crc(part), bitwise(part)) << offset << " " << size;
        }
    }
}

// All cases of a method share one archive, so a wrong packed size in one member also breaks the
// reading of those behind it.
TEST(RoundTrip, EveryMethodWeWrite) {
    for (const lzh::Method method :
         {lzh::Method::Lh0, lzh::Method::Lh5, lzh::Method::Lh6, lzh::Method::Lh7}) {
        std::vector<MemberSpec> specs;
        const auto cases = RoundTripCases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            specs.push_back({kJapaneseFolder + "/sub" + std::to_string(i) + "/" + kJapaneseFile,
                             cases[i].data, method});
        }
        const std::string archive = MakeArchive(specs);
        lzh::Status end;
        const auto members = ReadArchive(archive, &end);
        EXPECT_EQ(end, lzh::Status::EndOfArchive);
        // Stops the test on a wrong count, since the loop below indexes members by case number.
        ASSERT_EQ(members.size(), cases.size()) << lzh::MethodId(method);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(lzh::MethodId(method)) + " " + cases[i].name);
            EXPECT_EQ(members[i].status, lzh::Status::Ok);
            EXPECT_EQ(members[i].entry.path, specs[i].path);
            EXPECT_EQ(members[i].entry.originalSize, cases[i].data.size());
            EXPECT_TRUE(members[i].data == cases[i].data);
            // Data that compression cannot shrink is expected as -lh0- whatever method was asked
            // for: here the empty and one-byte cases and the random one.
            const bool stored = method == lzh::Method::Lh0 || cases[i].data.size() < 2 ||
                                std::string(cases[i].name).find("random") != std::string::npos;
            EXPECT_EQ(members[i].entry.method, stored ? lzh::Method::Lh0 : method);
            // The fallback to storing guarantees that packing never makes a member's data larger.
            EXPECT_LE(members[i].entry.packedSize, std::max<std::size_t>(cases[i].data.size(), 0));
        }
    }
}

TEST(RoundTrip, DirectoriesAttributesAndTimes) {
    std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
    lzh::ArchiveWriter writer(out);
    lzh::Entry dir;
    dir.path = "docs/" + kJapaneseFolder;
    dir.modifyTime = lzh::FileTimeFromUnix(1600000000);
    ASSERT_EQ(writer.AddDirectory(dir), lzh::Status::Ok);
    lzh::Entry file;
    file.path = "docs/readme.txt";
    file.attributes = lzh::kAttrReadOnly | lzh::kAttrHidden | lzh::kAttrArchive;
    // The times count 100 ns units and differ only in the lower digits: the second is 1.2345678 s
    // after the first. Storage in whole seconds would lose the difference, so equality below
    // proves they are kept in full.
    file.createTime = 133000000000000000ull;
    file.modifyTime = 133000000012345678ull;
    file.accessTime = 133000000099999999ull;
    StringSource source("hello hello hello hello");
    // 23 is the exact length of the text in the source.
    ASSERT_EQ(writer.AddFile(file, source, 23, lzh::Method::Lh5), lzh::Status::Ok);
    writer.Finish();
    const auto members = ReadArchive(out.str());
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(members[0].entry.isDirectory);
    EXPECT_EQ(members[0].entry.methodId, "-lhd-");
    // The path comes back without a trailing slash; the directory flag alone tells it is a folder.
    EXPECT_EQ(members[0].entry.path, dir.path);
    EXPECT_EQ(members[1].entry.attributes, file.attributes);
    EXPECT_EQ(members[1].entry.createTime, file.createTime);
    EXPECT_EQ(members[1].entry.modifyTime, file.modifyTime);
    EXPECT_EQ(members[1].entry.accessTime, file.accessTime);
    EXPECT_EQ(members[1].entry.level, 2);
}

TEST(Writer, PadsHeadersWhoseSizeEndsInAZeroByte) {
    // Find name lengths whose header would be 256 or 512 bytes long.
    int padded = 0;
    for (std::size_t n = 150; n < 500; ++n) {
        lzh::Entry e;
        e.path = std::string(n, 'n');
        e.methodId = "-lh0-";
        const auto h = lzh::BuildLevel2Header(e);
        // A header of 256 bytes would have a size whose low byte, the first byte of the entry, is
        // 0, and a zero there marks the end of the archive. One zero byte of padding makes it 257.
        if ((h.size() & 0xFF) == 1 && h.back() == 0) {
            ++padded;
            const std::string archive = MakeArchive({{e.path, "data", lzh::Method::Lh0}});
            const auto members = ReadArchive(archive);
            ASSERT_EQ(members.size(), 1u);
            EXPECT_EQ(members[0].entry.path, e.path);
            // Exact data shows that the padding byte was counted as header and not read as the
            // first data byte.
            EXPECT_EQ(members[0].data, "data");
        }
        EXPECT_NE(h.size() & 0xFF, 0u);
    }
    // Without this the test would pass even if no length in the range had met the condition.
    EXPECT_GT(padded, 0);
}

TEST(Reader, HeaderLevelsZeroOneAndThree) {
    const std::string original = TextData(20000, 7);
    const std::string packed = Encoded(lzh::Method::Lh5, original);
    const std::string level0 = Level0("-lh5-", "dir\\" + kJapaneseFile, packed, original);
    // The literal is split because "b" is a hex digit and would otherwise be swallowed by the \xFF
    // escape. The helper adds the closing 0xFF, which gives "a/b/".
    const std::string level1 = Level1("-lh5-",
                                      "a\xFF"
                                      "b",
                                      kJapaneseFile, packed, original);
    const std::string level3 =
        Level3FromLevel2(MakeArchive({{"x/y/" + kJapaneseFile, original, lzh::Method::Lh5}}));
    // Levels 0 and 1 get a zero byte added as the end of the archive; the level-3 bytes already
    // bring theirs along.
    struct Case {
        const char* name;
        std::string archive;
        int level;
        std::string path;
    } cases[] = {
        {"level 0", level0 + std::string(1, '\0'), 0, "dir/" + kJapaneseFile},
        {"level 1", level1 + std::string(1, '\0'), 1, "a/b/" + kJapaneseFile},
        {"level 3", level3, 3, "x/y/" + kJapaneseFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lzh::Status end;
        const auto members = ReadArchive(c.archive, &end);
        ASSERT_EQ(members.size(), 1u);
        EXPECT_EQ(end, lzh::Status::EndOfArchive);
        EXPECT_EQ(members[0].entry.level, c.level);
        EXPECT_EQ(members[0].entry.path, c.path);
        EXPECT_EQ(members[0].status, lzh::Status::Ok);
        EXPECT_TRUE(members[0].data == original);
    }
}

TEST(Reader, FindsTheArchiveBehindASelfExtractor) {
    const std::string archive = MakeArchive({{"a.txt", TextData(5000, 1), lzh::Method::Lh5}});
    // A stub with a false "-lh5-" that fails validation.
    std::string stub = "MZ" + RandomData(30000, 3) + "xx-lh5-garbage" + RandomData(2000, 4);
    // The stub is 32016 bytes, so the real header lies within the searched range, and the search
    // has to go on after rejecting the false method id.
    const auto members = ReadArchive(stub + archive);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].data, TextData(5000, 1));
    // Beyond the first 64 KiB nothing is searched.
    EXPECT_TRUE(ReadArchive(RandomData(70000, 5) + archive).empty());
}

TEST(Reader, Level2ExtensionsOfOtherWriters) {
    // 64-bit sizes (0x42), a comment (0x3F), an unknown type and a UTF-8 code page (0x46).
    std::string data = "payload!";
    // The 32-bit size fields at 7 and 11 stay zero, so the data can only be found through the
    // sizes in the 0x42 extension.
    std::string h(26, '\0');
    std::memcpy(&h[2], "-lh0-", 5);
    h[19] = 0x20;
    h[20] = 2;
    Put16(h, 21, Crc(data));
    h[23] = 'U';
    // Lengths are passed where a string holds zero bytes, which would otherwise end it. The code
    // page is stored low byte first: E9 FD 00 00 is 0xFDE9, or 65001.
    std::vector<std::string> exts = {
        std::string("\x01", 1) + "name.txt",
        std::string("\x3F", 1) + "a comment",
        std::string("\x7E", 1) + "unknown",
        std::string("\x46", 1) + std::string("\xE9\xFD\x00\x00", 4),
        std::string("\x42", 1) + std::string(16, '\0'),
    };
    // After the type byte come two 8-byte sizes, packed at 1 and original at 9. Only their low
    // halves are written; the high halves are already zero.
    Put32(exts[4], 1, static_cast<std::uint32_t>(data.size()));
    Put32(exts[4], 9, static_cast<std::uint32_t>(data.size()));
    std::string chain;
    Put16(h, 24, static_cast<unsigned>(exts[0].size() + 2));
    for (std::size_t i = 0; i < exts.size(); ++i) {
        chain += exts[i] + std::string(2, '\0');
        Put16(chain, chain.size() - 2,
              i + 1 < exts.size() ? static_cast<unsigned>(exts[i + 1].size() + 2) : 0);
    }
    h += chain;
    // Set after the chain is appended: 26 + 59 = 85 bytes. The low byte is not zero, so no padding
    // is needed.
    Put16(h, 0, static_cast<unsigned>(h.size()));
    const auto members = ReadArchive(h + data + std::string(1, '\0'));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].entry.path, "name.txt");
    EXPECT_EQ(members[0].entry.codePage, 65001u);
    EXPECT_EQ(members[0].data, data);
}

TEST(Reader, SplitsShiftJisNamesOnlyAtRealSeparators) {
    // The first 0x5C belongs to the character begun by 0x95 and stays, while the real backslash,
    // the 0xFF and the slash each end as a slash.
    EXPECT_EQ(lzh::NormalizeSeparators("\x95\x5C\\a\xFF"
                                       "b/c",
                                       true),
              "\x95\x5C/a/b/c");
    // With the flag off the same byte counts as a plain backslash and is replaced, so the flag
    // must match the encoding of the name.
    EXPECT_EQ(lzh::NormalizeSeparators("\x95\x5C", false), "\x95/");
}
