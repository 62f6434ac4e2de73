#pragma once
#include <cstdint>
#include <istream>

#include "entry.h"
#include "status.h"
#include "stream.h"

namespace lzh {

// Decodes `packedSize` bytes read from `in` into exactly `originalSize` bytes
// handed to `sink`, and gives the CRC-16 of those bytes. Memory use depends
// on the method's dictionary only.
Status Decode(Method method, std::istream& in, std::uint64_t packedSize, std::uint64_t originalSize,
              ByteSink& sink, std::uint16_t& crc);

} // namespace lzh
