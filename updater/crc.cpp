#include "crc.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr std::uint32_t Crc32Polynomial = 0xEDB88320u; // reflected 0x04C11DB7
constexpr std::uint16_t Crc16Polynomial = 0x8408u;     // reflected 0x1021

// Slicing by eight: table k advances the register over k further zero bytes,
// so eight input bytes take eight independent lookups instead of a chain of
// eight. Table 0 is the classic one-byte table.
using Crc32Tables = std::array<std::array<std::uint32_t, 256>, 8>;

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

std::uint32_t clsCRC::Crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left >= 8) {
        std::uint32_t low = LittleEndianWord(p) ^ crc;
        std::uint32_t high = LittleEndianWord(p + 4);
        crc = Crc32Table[7][low & 0xFFu] ^ Crc32Table[6][(low >> 8) & 0xFFu] ^
              Crc32Table[5][(low >> 16) & 0xFFu] ^ Crc32Table[4][low >> 24] ^
              Crc32Table[3][high & 0xFFu] ^ Crc32Table[2][(high >> 8) & 0xFFu] ^
              Crc32Table[1][(high >> 16) & 0xFFu] ^ Crc32Table[0][high >> 24];
        p += 8;
        left -= 8;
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
