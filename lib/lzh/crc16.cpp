#include "crc16.h"

#include <array>

namespace lzh {
namespace {

using CrcTables = std::array<std::array<std::uint16_t, 256>, 4>;

constexpr CrcTables MakeTables() {
    CrcTables tables{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        }
        tables[0][i] = static_cast<std::uint16_t>(crc);
    }
    for (unsigned i = 0; i < 256; ++i) {
        for (int t = 1; t < 4; ++t) {
            const std::uint16_t prev = tables[t - 1][i];
            tables[t][i] = static_cast<std::uint16_t>((prev >> 8) ^ tables[0][prev & 0xFF]);
        }
    }
    return tables;
}

constexpr CrcTables kTables = MakeTables();

} // namespace

std::uint16_t UpdateCrc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
    unsigned value = crc;
    // Four bytes per step: the output CRC is on the decoder's hot path.
    while (size >= 4) {
        value ^= static_cast<unsigned>(data[0]) | (static_cast<unsigned>(data[1]) << 8);
        value = kTables[3][value & 0xFF] ^ kTables[2][(value >> 8) & 0xFF] ^ kTables[1][data[2]] ^
                kTables[0][data[3]];
        data += 4;
        size -= 4;
    }
    while (size-- > 0) {
        value = (value >> 8) ^ kTables[0][(value ^ *data++) & 0xFF];
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace lzh
