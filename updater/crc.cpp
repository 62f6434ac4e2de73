#include "crc.h"

#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr std::uint32_t Crc32Polynomial = 0xEDB88320u; // reflected 0x04C11DB7
constexpr std::uint16_t Crc16Polynomial = 0x8408u;     // reflected 0x1021

// Slicing by sixteen: table k advances the register over k further zero
// bytes, so sixteen input bytes take sixteen independent lookups instead of a
// chain of sixteen. Table 0 is the classic one-byte table.
using Crc32Tables = std::array<std::array<std::uint32_t, 256>, 16>;

constexpr Crc32Tables MakeCrc32Tables() {
    Crc32Tables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ Crc32Polynomial : value >> 1;
        tables[0][n] = value;
    }
    for (std::uint32_t n = 0; n < 256; ++n) {
        for (size_t k = 1; k < tables.size(); ++k) {
            std::uint32_t previous = tables[k - 1][n];
            tables[k][n] = (previous >> 8) ^ tables[0][previous & 0xFFu];
        }
    }
    return tables;
}

constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
    std::array<std::uint16_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ Crc16Polynomial : value >> 1;
        table[n] = static_cast<std::uint16_t>(value);
    }
    return table;
}

constexpr Crc32Tables Crc32Table = MakeCrc32Tables();
constexpr std::array<std::uint16_t, 256> Crc16Table = MakeCrc16Table();

std::uint32_t LittleEndianWord(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Braiding (the method of zlib): five lanes each take a 64-bit word per step
// with their own register, so the lookups of the lanes do not wait on each
// other. The braid tables advance a lane's register over the bytes of the
// other lanes; the lanes are joined again at the end of the run.
constexpr int BraidLanes = 5;
constexpr int WordBytes = 8;
using BraidTables = std::array<std::array<std::uint32_t, 256>, WordBytes>;

// a times b modulo the polynomial, both reflected (x^0 in the top bit).
constexpr std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b) {
    std::uint32_t mask = 1u << 31;
    std::uint32_t product = 0;
    for (;;) {
        if (a & mask) {
            product ^= b;
            if ((a & (mask - 1)) == 0)
                break;
        }
        mask >>= 1;
        b = (b & 1u) ? (b >> 1) ^ Crc32Polynomial : b >> 1;
    }
    return product;
}

// x to the power n modulo the polynomial.
constexpr std::uint32_t PowerOfX(std::uint64_t n) {
    std::uint32_t result = 1u << 31; // x^0
    std::uint32_t square = 1u << 30; // x^1
    for (; n != 0; n >>= 1) {
        if (n & 1u)
            result = MultiplyModulo(square, result);
        square = MultiplyModulo(square, square);
    }
    return result;
}

constexpr BraidTables MakeBraidTables() {
    BraidTables tables{};
    for (int k = 0; k < WordBytes; ++k) {
        std::uint32_t shift =
            PowerOfX(static_cast<std::uint64_t>(BraidLanes * WordBytes + 3 - k) << 3);
        for (std::uint32_t i = 1; i < 256; ++i)
            tables[static_cast<size_t>(k)][i] = MultiplyModulo(i << 24, shift);
    }
    return tables;
}

constexpr BraidTables BraidTable = MakeBraidTables();

std::uint64_t LittleEndianDoubleWord(const std::uint8_t* bytes) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word;
        std::memcpy(&word, bytes, sizeof word);
        return word;
    } else {
        return static_cast<std::uint64_t>(LittleEndianWord(bytes)) |
               static_cast<std::uint64_t>(LittleEndianWord(bytes + 4)) << 32;
    }
}

// The register after the eight bytes of a word, starting from zero.
std::uint32_t CrcOfWord(std::uint64_t data) {
    for (int k = 0; k < WordBytes; ++k)
        data = (data >> 8) ^ Crc32Table[0][data & 0xFFu];
    return static_cast<std::uint32_t>(data);
}

// Feeds a whole file through `update` in blocks, so memory stays bounded
// however large the file is. Gives the byte count, or nothing on a read error.
template <typename Update>
std::optional<std::uintmax_t> StreamFile(const std::wstring& fn, Update update) {
    std::ifstream file(std::filesystem::path(fn), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<char> block(1 << 16);
    std::uintmax_t total = 0;
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        update(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(block.data()),
                                             static_cast<size_t>(got)));
        total += static_cast<std::uintmax_t>(got);
    }
    if (file.bad())
        return std::nullopt;
    return total;
}

} // namespace

namespace {

// Runs of whole braids; gives the register and leaves the rest to the caller.
std::uint32_t Crc32Braided(std::uint32_t crc, const std::uint8_t*& p, size_t& left) {
    constexpr size_t BraidBytes = BraidLanes * WordBytes;
    size_t braids = left / BraidBytes;
    if (braids == 0)
        return crc;
    left -= braids * BraidBytes;
    std::uint32_t lanes[BraidLanes] = {crc};
    for (; braids > 1; --braids, p += BraidBytes) {
        const std::uint64_t w0 = lanes[0] ^ LittleEndianDoubleWord(p);
        const std::uint64_t w1 = lanes[1] ^ LittleEndianDoubleWord(p + 8);
        const std::uint64_t w2 = lanes[2] ^ LittleEndianDoubleWord(p + 16);
        const std::uint64_t w3 = lanes[3] ^ LittleEndianDoubleWord(p + 24);
        const std::uint64_t w4 = lanes[4] ^ LittleEndianDoubleWord(p + 32);
        std::uint32_t c0 = BraidTable[0][w0 & 0xFFu];
        std::uint32_t c1 = BraidTable[0][w1 & 0xFFu];
        std::uint32_t c2 = BraidTable[0][w2 & 0xFFu];
        std::uint32_t c3 = BraidTable[0][w3 & 0xFFu];
        std::uint32_t c4 = BraidTable[0][w4 & 0xFFu];
        for (int k = 1; k < WordBytes; ++k) {
            const auto& table = BraidTable[static_cast<size_t>(k)];
            const int shift = k * 8;
            c0 ^= table[(w0 >> shift) & 0xFFu];
            c1 ^= table[(w1 >> shift) & 0xFFu];
            c2 ^= table[(w2 >> shift) & 0xFFu];
            c3 ^= table[(w3 >> shift) & 0xFFu];
            c4 ^= table[(w4 >> shift) & 0xFFu];
        }
        lanes[0] = c0;
        lanes[1] = c1;
        lanes[2] = c2;
        lanes[3] = c3;
        lanes[4] = c4;
    }
    // The last braid joins the lanes.
    crc = 0;
    for (int lane = 0; lane < BraidLanes; ++lane)
        crc = CrcOfWord(lanes[lane] ^ LittleEndianDoubleWord(p + lane * WordBytes) ^ crc);
    p += BraidBytes;
    return crc;
}

} // namespace

std::uint32_t clsCRC::Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    size_t left = bytes.size();
    crc = Crc32Braided(crc, p, left);
    while (left >= 16) {
        std::uint32_t w0 = LittleEndianWord(p) ^ crc;
        std::uint32_t w1 = LittleEndianWord(p + 4);
        std::uint32_t w2 = LittleEndianWord(p + 8);
        std::uint32_t w3 = LittleEndianWord(p + 12);
        crc = Crc32Table[15][w0 & 0xFFu] ^ Crc32Table[14][(w0 >> 8) & 0xFFu] ^
              Crc32Table[13][(w0 >> 16) & 0xFFu] ^ Crc32Table[12][w0 >> 24] ^
              Crc32Table[11][w1 & 0xFFu] ^ Crc32Table[10][(w1 >> 8) & 0xFFu] ^
              Crc32Table[9][(w1 >> 16) & 0xFFu] ^ Crc32Table[8][w1 >> 24] ^
              Crc32Table[7][w2 & 0xFFu] ^ Crc32Table[6][(w2 >> 8) & 0xFFu] ^
              Crc32Table[5][(w2 >> 16) & 0xFFu] ^ Crc32Table[4][w2 >> 24] ^
              Crc32Table[3][w3 & 0xFFu] ^ Crc32Table[2][(w3 >> 8) & 0xFFu] ^
              Crc32Table[1][(w3 >> 16) & 0xFFu] ^ Crc32Table[0][w3 >> 24];
        p += 16;
        left -= 16;
    }
    for (; left > 0; --left, ++p)
        crc = (crc >> 8) ^ Crc32Table[0][(crc ^ *p) & 0xFFu];
    return crc;
}

std::uint16_t clsCRC::Crc16Update(std::uint16_t crc, std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ Crc16Table[(crc ^ b) & 0xFFu]);
    return crc;
}

std::wstring clsCRC::HexText(std::uint32_t value, int digits) {
    static constexpr wchar_t Digits[] = L"0123456789ABCDEF";
    std::wstring text(static_cast<size_t>(digits), L'0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = Digits[value & 0xFu];
    return text;
}

std::wstring clsCRC::GetCRC32(std::span<const std::uint8_t> buf) const {
    return HexText(Crc32Finish(Crc32Update(Crc32Start, buf)), 8);
}

std::wstring clsCRC::GetCRC16(std::span<const std::uint8_t> buf) const {
    return HexText(Crc16Update(Crc16Start, buf), 4);
}

std::optional<std::wstring> clsCRC::GetFileCRC32(const std::wstring& fn) const {
    if (fn.empty())
        return std::wstring();
    std::uint32_t crc = Crc32Start;
    auto length =
        StreamFile(fn, [&](std::span<const std::uint8_t> block) { crc = Crc32Update(crc, block); });
    if (!length)
        return std::nullopt;
    if (*length == 0)
        return std::wstring(L"--------");
    return HexText(Crc32Finish(crc), 8);
}

std::optional<std::wstring> clsCRC::GetFileCRC16(const std::wstring& fn) const {
    if (fn.empty())
        return std::wstring();
    std::uint16_t crc = Crc16Start;
    auto length =
        StreamFile(fn, [&](std::span<const std::uint8_t> block) { crc = Crc16Update(crc, block); });
    if (!length)
        return std::nullopt;
    if (*length == 0)
        return std::wstring();
    return HexText(crc, 4);
}
