#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <istream>
#include <vector>
#if defined(_MSC_VER)
#include <stdlib.h>
#endif

namespace lzh {

// MSB-first bit reader over at most `limit` bytes of a stream. Past the end it
// yields zero bits and counts them, so a decoder can tell truncated data.
class BitReader {
public:
    BitReader(std::istream& in, std::uint64_t limit)
        : in_(in), remaining_(limit), buffer_(kBufferSize) {}

    // Makes at least 56 bits available.
    void Refill() {
        if (count_ > 56) {
            return;
        }
        if (end_ - pos_ < 8 && remaining_ > 0) {
            Fill();
        }
        if (end_ - pos_ >= 8) {
            std::uint64_t v;
            std::memcpy(&v, buffer_.data() + pos_, 8);
            v = ToBigEndian(v);
            bits_ |= v >> count_;
            pos_ += static_cast<std::size_t>((63 - count_) >> 3);
            count_ |= 56;
            return;
        }
        while (count_ <= 56) {
            std::uint64_t byte = 0;
            if (pos_ < end_) {
                byte = buffer_[pos_++];
            } else {
                ++overrunBytes_;
            }
            bits_ |= byte << (56 - count_);
            count_ += 8;
        }
    }

    // n in 1..16, with enough bits available (after Refill).
    unsigned Peek(int n) const { return static_cast<unsigned>(bits_ >> (64 - n)); }
    void Skip(int n) {
        bits_ <<= n;
        count_ -= n;
    }
    unsigned Get(int n) {
        if (n == 0) {
            return 0;
        }
        Refill();
        const unsigned v = Peek(n);
        Skip(n);
        return v;
    }
    std::uint64_t OverrunBytes() const { return overrunBytes_; }
    bool ReadFailed() const { return readFailed_; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    static std::uint64_t ToBigEndian(std::uint64_t v) {
        if constexpr (std::endian::native == std::endian::big) {
            return v;
        }
#if defined(_MSC_VER)
        return _byteswap_uint64(v);
#else
        return __builtin_bswap64(v);
#endif
    }

    void Fill() {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        const std::uint64_t want = std::min<std::uint64_t>(remaining_, kBufferSize - end_);
        in_.read(reinterpret_cast<char*>(buffer_.data() + end_),
                 static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(in_.gcount());
        if (got < want) {
            readFailed_ = true;
            remaining_ = 0;
        } else {
            remaining_ -= got;
        }
        end_ += got;
    }

    std::istream& in_;
    std::uint64_t remaining_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::uint64_t overrunBytes_ = 0;
    bool readFailed_ = false;
};

} // namespace lzh
