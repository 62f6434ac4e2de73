// CRC-32 and CRC-16 texts of byte arrays and files.

#include "crc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The bit-at-a-time definition, independent of the tables.
std::uint32_t ReferenceCrc32(const std::vector<std::uint8_t>& bytes) {
    // The register starts with all bits set and is complemented at the end. Empty input therefore
    // gives ~FFFFFFFF, which is 0, the same value that the table of byte arrays expects for no
    // bytes.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        // Bits leave at the low end, so the polynomial constant is in bit-reversed form and each
        // byte is mixed into the low eight bits without a shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// The seed is fixed, so the bytes are the same on every run and a failing length can be
// reproduced. Changing the seed or the multiplier changes the data of three tests, but not what
// they expect, since they compute both sides.
std::vector<std::uint8_t> Pattern(size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        // Bits 16 to 23 are taken because the low bits of a generator modulo a power of two repeat
        // after very few steps.
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

struct CheckValue {
    std::vector<std::uint8_t> bytes;
    const wchar_t* crc32;
    // A null pointer means that the case has no CRC-16 expectation, and the test then skips that
    // check.
    const wchar_t* crc16;
};

class TempFile {
public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes) {
        // Named for this process too: the native trees run this program side by side.
        static const unsigned process = std::random_device{}();
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() / ("kobachi-crc-" + std::to_string(process) +
                                                          "-" + std::to_string(++counter) + ".bin");
        // The stream is local to the constructor, so it is flushed and closed before a test passes
        // the name to the reader.
        std::ofstream file(path_, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::wstring Name() const { return path_.wstring(); }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(Crc, CheckValuesOfByteArrays) {
    const CheckValue cases[] = {
        {Bytes("123456789"), L"CBF43926", L"6F91"},
        {Bytes("abc"), L"352441C2", L"61DA"},
        {{0x00}, L"D202EF8D", nullptr},
        {{0xFF}, L"FF000000", nullptr},
        {{}, L"00000000", L"FFFF"},
    };
    clsCRC crc;
    for (const CheckValue& c : cases) {
        EXPECT_EQ(crc.GetCRC32(c.bytes), c.crc32);
        if (c.crc16) {
            EXPECT_EQ(crc.GetCRC16(c.bytes), c.crc16);
        }
    }
}

TEST(Crc, TextKeepsLeadingZerosInUpperCase) {
    // The second argument is the width in digits: 0xF with width 4 becomes 000F. The comparisons
    // in the other tests are between texts, so a lost zero would break them too.
    EXPECT_EQ(clsCRC::HexText(0x0000ABCDu, 8), L"0000ABCD");
    EXPECT_EQ(clsCRC::HexText(0x0Fu, 4), L"000F");
}

TEST(Crc, FastMethodMatchesTheBitwiseDefinitionForEveryLengthAndStart) {
    // Lengths below, at and past the 16-byte slices and the 40-byte braids,
    // from starts at every offset within a word.
    clsCRC crc;
    std::vector<std::uint8_t> data = Pattern(1200);
    for (size_t start = 0; start < 8; ++start) {
        // The step of 13 shares no factor with 16 or 40, so the lengths run through each possible
        // remainder of both block sizes. From start 0 they are 0, 13, 26 and so on up to 1196.
        for (size_t length = 0; start + length <= data.size(); length += 13) {
            std::vector<std::uint8_t> part(data.begin() + static_cast<long>(start),
                                           data.begin() + static_cast<long>(start + length));
            EXPECT_EQ(crc.GetCRC32(part), clsCRC::HexText(ReferenceCrc32(part), 8))
                << start << "+" << length;
        }
    }
}

TEST(Crc, RunningRegisterOverPiecesEqualsTheWhole) {
    std::vector<std::uint8_t> data = Pattern(5000);
    std::uint32_t crc = clsCRC::Crc32Start;
    // 5000 bytes make fifteen pieces of 333 and a last one of 5, which is why the size is capped
    // by what is left. The odd piece size also makes the pieces begin at changing offsets within a
    // word.
    for (size_t at = 0; at < data.size(); at += 333) {
        size_t size = std::min<size_t>(333, data.size() - at);
        // The unfinished register is carried from piece to piece. The finishing step belongs after
        // the last piece only, otherwise the next update would start from a wrong state.
        crc = clsCRC::Crc32Update(crc, std::span<const std::uint8_t>(data.data() + at, size));
    }
    EXPECT_EQ(clsCRC::HexText(clsCRC::Crc32Finish(crc), 8), clsCRC().GetCRC32(data));
}

TEST(Crc, FilesGiveTheTextsOfTheirBytes) {
    clsCRC crc;
    TempFile digits(Bytes("123456789"));
    EXPECT_EQ(crc.GetFileCRC32(digits.Name()), L"CBF43926");
    EXPECT_EQ(crc.GetFileCRC16(digits.Name()), L"6F91");

    // An empty file is not treated like an empty array: the CRC-32 text is eight dashes instead of
    // 00000000, and the CRC-16 text is empty instead of FFFF.
    TempFile empty({});
    EXPECT_EQ(crc.GetFileCRC32(empty.Name()), L"--------");
    EXPECT_EQ(crc.GetFileCRC16(empty.Name()), L"");

    EXPECT_EQ(crc.GetFileCRC32(L""), L"");
    EXPECT_EQ(crc.GetFileCRC16(L""), L"");
}

// The result can be tested as a condition as well as compared with a text. A file that cannot be
// opened tests false, so callers must check this before they use the text.
TEST(Crc, MissingFileIsReportedAsUnreadable) {
    clsCRC crc;
    std::wstring missing =
        (std::filesystem::temp_directory_path() / "kobachi-no-such.bin").wstring();
    EXPECT_FALSE(crc.GetFileCRC32(missing));
    EXPECT_FALSE(crc.GetFileCRC16(missing));
}

TEST(Crc, LargeFileIsReadInBlocksWithTheSameResult) {
    // Larger than one read block and not a multiple of it.
    std::vector<std::uint8_t> data = Pattern(200001);
    TempFile file(data);
    clsCRC crc;
    EXPECT_EQ(crc.GetFileCRC32(file.Name()), crc.GetCRC32(data));
    EXPECT_EQ(crc.GetFileCRC16(file.Name()), crc.GetCRC16(data));
}
