#include "crc16.h"

#include <array>

namespace lzh {
namespace {

// Slicing by 16: table t gives the CRC of a byte followed by t zero bytes, so
// sixteen lookups fold sixteen bytes at once. The CRC of every decoded byte is
// on the extraction's hot path.
constexpr int kSlices = 16;
using CrcTables = std::array<std::array<std::uint16_t, 256>, kSlices>;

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
        for (int t = 1; t < kSlices; ++t) {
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
    while (size >= kSlices) {
        value = kTables[15][(data[0] ^ value) & 0xFF] ^ kTables[14][data[1] ^ (value >> 8)] ^
                kTables[13][data[2]] ^ kTables[12][data[3]] ^ kTables[11][data[4]] ^
                kTables[10][data[5]] ^ kTables[9][data[6]] ^ kTables[8][data[7]] ^
                kTables[7][data[8]] ^ kTables[6][data[9]] ^ kTables[5][data[10]] ^
                kTables[4][data[11]] ^ kTables[3][data[12]] ^ kTables[2][data[13]] ^
                kTables[1][data[14]] ^ kTables[0][data[15]];
        data += kSlices;
        size -= kSlices;
    }
    while (size-- > 0) {
        value = (value >> 8) ^ kTables[0][(value ^ *data++) & 0xFF];
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace lzh
