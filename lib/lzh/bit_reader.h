#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#if defined(_MSC_VER)
#include <stdlib.h>
#endif

namespace lzh {

// The reader's position: the next bits at the top of `bits`, `count` of them
// valid (the bits below are zero or already the following bits of the data),
// then the bytes from `next` to `end`. A decoding loop copies it into a local,
// where it stays in registers, and gives it back when it needs the reader.
struct BitCursor {
    std::uint64_t bits = 0;
    int count = 0;
    const std::uint8_t* next = nullptr;
    const std::uint8_t* end = nullptr;

    // At least 8 bytes buffered: the refill needs no stream.
    bool CanRefillFast() const { return end - next >= 8; }

    // Makes at least 56 bits valid; needs CanRefillFast().
    void RefillFast() {
        std::uint64_t v;
        std::memcpy(&v, next, 8);
        bits |= FromBigEndian(v) >> count;
        next += (63 - count) >> 3;
        count |= 56;
    }

    // n in 1..32, with n bits valid.
    unsigned Peek(int n) const { return static_cast<unsigned>(bits >> (64 - n)); }
    // n in 0..32, with n bits valid.
    unsigned PeekUpTo32(int n) const { return static_cast<unsigned>((bits >> 32) >> (32 - n)); }
    void Skip(int n) {
        bits <<= n;
        count -= n;
    }

private:
    static std::uint64_t FromBigEndian(std::uint64_t v) {
        if constexpr (std::endian::native == std::endian::big) {
            return v;
        }
#if defined(_MSC_VER)
        return _byteswap_uint64(v);
#else
        return __builtin_bswap64(v);
#endif
    }
};

// MSB-first bit reader over at most `limit` bytes of a stream. Past the end it
// yields zero bits and counts them, so a decoder can tell truncated data.
class BitReader {
public:
    BitReader(std::istream& in, std::uint64_t limit)
        : in_(in), remaining_(limit),
          buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize)) {
        cursor_.next = cursor_.end = buffer_.get();
    }
    BitReader(const BitReader&) = delete;
    BitReader& operator=(const BitReader&) = delete;

    const BitCursor& Cursor() const { return cursor_; }
    void SetCursor(const BitCursor& cursor) { cursor_ = cursor; }

    // Makes at least 56 bits available.
    void Refill() {
        if (cursor_.CanRefillFast()) {
            cursor_.RefillFast();
        } else {
            RefillSlow();
        }
    }

    // n in 1..16, with enough bits available (after Refill).
    unsigned Peek(int n) const { return cursor_.Peek(n); }
    void Skip(int n) { cursor_.Skip(n); }
    unsigned Get(int n) {
        if (n == 0) {
            return 0;
        }
        Refill();
        const unsigned v = Peek(n);
        Skip(n);
        return v;
    }

    // Refill() near the end of the buffer: reads more of the stream, and past
    // the end of the data supplies zero bytes.
    void RefillSlow() {
        if (!cursor_.CanRefillFast() && remaining_ > 0) {
            Fill();
        }
        if (cursor_.CanRefillFast()) {
            cursor_.RefillFast();
            return;
        }
        while (cursor_.count <= 56) {
            std::uint64_t byte = 0;
            if (cursor_.next < cursor_.end) {
                byte = *cursor_.next++;
            } else {
                ++overrunBytes_;
            }
            cursor_.bits |= byte << (56 - cursor_.count);
            cursor_.count += 8;
        }
    }

    std::uint64_t OverrunBytes() const { return overrunBytes_; }
    bool ReadFailed() const { return readFailed_; }

private:
    static constexpr std::size_t kBufferSize = 16 * 1024;

    void Fill() {
        std::uint8_t* const start = buffer_.get();
        const auto kept = static_cast<std::size_t>(cursor_.end - cursor_.next);
        std::memmove(start, cursor_.next, kept);
        const std::uint64_t want = std::min<std::uint64_t>(remaining_, kBufferSize - kept);
        in_.read(reinterpret_cast<char*>(start + kept), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(in_.gcount());
        if (got < want) {
            readFailed_ = true;
            remaining_ = 0;
        } else {
            remaining_ -= got;
        }
        cursor_.next = start;
        cursor_.end = start + kept + got;
    }

    std::istream& in_;
    std::uint64_t remaining_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    BitCursor cursor_;
    std::uint64_t overrunBytes_ = 0;
    bool readFailed_ = false;
};

} // namespace lzh
