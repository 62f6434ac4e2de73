#pragma once
#include <cstddef>
#include <cstdint>

namespace lzh {

// CRC-16/ARC as used for LZH entry data and headers.
std::uint16_t UpdateCrc16(std::uint16_t crc, const std::uint8_t* data, std::size_t size);

} // namespace lzh
