#pragma once
#include <cstdint>
#include <ostream>

#include "entry.h"
#include "status.h"
#include "stream.h"

namespace lzh {

struct EncodeResult {
    Status status = Status::Ok;
    std::uint64_t originalSize = 0;
    std::uint64_t packedSize = 0;
    std::uint16_t crc = 0;
    bool gaveUp = false; // output reached `giveUpAt` bytes; the caller stores instead
};

// Compresses everything `source` gives with -lh5-, -lh6- or -lh7- into `out`.
// Stops as soon as the packed output reaches `giveUpAt` bytes.
EncodeResult Encode(Method method, ByteSource& source, std::ostream& out, std::uint64_t giveUpAt);

} // namespace lzh
