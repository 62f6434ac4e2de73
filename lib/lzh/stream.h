#pragma once
#include <cstddef>
#include <cstdint>

namespace lzh {

// Receives decoded bytes in order. Returning false stops the decoder.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Gives the bytes to be compressed. Returns the number of bytes read, 0 at the end.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
    virtual bool Failed() const { return false; }
    // Starts again from the first byte; needed when compression is abandoned.
    virtual bool Rewind() { return false; }
};

} // namespace lzh
