#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

#include "bit_reader.h"

namespace lzh {

constexpr int kMaxCodeLength = 16;

// Canonical Huffman decoding into a value per symbol (the symbol itself
// unless the caller gives values). Codes up to kRootBits long take one lookup
// of kRootBits bits; the rare longer ones are found by their length's range
// of codes.
template <int kRootBits, int kMaxSymbols> class HuffmanTable {
    static_assert(kRootBits < kMaxCodeLength);

public:
    // Values fit in 24 bits.
    static constexpr std::uint32_t kMaxValue = 0xFFFFFF;

    // Lengths of 0 mark unused symbols. Fails on over-subscribed codes;
    // incomplete codes are accepted and their holes decode as errors.
    bool Build(const std::uint8_t* lengths, int symbols, const std::uint32_t* values = nullptr) {
        std::array<std::uint32_t, kMaxCodeLength + 1> count{};
        for (int s = 0; s < symbols; ++s) {
            if (lengths[s] > kMaxCodeLength) {
                return false;
            }
            ++count[lengths[s]];
        }
        count[0] = 0;
        std::uint32_t kraft = 0;
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            kraft += count[len] << (kMaxCodeLength - len);
        }
        if (kraft > (1u << kMaxCodeLength)) {
            return false;
        }
        std::uint32_t code = 0;
        std::uint32_t index = 0;
        for (int len = 1; len <= kMaxCodeLength; ++len) {
            code = (code + count[len - 1]) << 1;
            first_[len] = code;
            count_[len] = count[len];
            offset_[len] = index;
            index += count[len];
        }
        if (kraft < (1u << kMaxCodeLength)) {
            entries_.fill(kHole); // a complete code covers every entry
        }
        std::array<std::uint32_t, kMaxCodeLength + 1> next = first_;
        std::array<std::uint32_t, kMaxCodeLength + 1> slot = offset_;
        for (int s = 0; s < symbols; ++s) {
            const int len = lengths[s];
            if (len == 0) {
                continue;
            }
            const std::uint32_t value = values ? values[s] : static_cast<std::uint32_t>(s);
            const std::uint32_t c = next[len]++;
            sorted_[slot[len]++] = value;
            if (len <= kRootBits) {
                const std::uint32_t start = c << (kRootBits - len);
                std::fill_n(entries_.begin() + start, 1u << (kRootBits - len), Entry(value, len));
            } else {
                entries_[c >> (len - kRootBits)] = kLong;
            }
        }
        return true;
    }

    // Every code decodes to `value` without reading a bit.
    void BuildSingle(std::uint32_t value) { entries_.fill(Entry(value, 0)); }

    // Needs 16 bits valid in the cursor. Gives the value and consumes its
    // code, or gives -1 for a code not in the table.
    int Decode(BitCursor& cursor) const {
        const std::uint32_t e = entries_[cursor.Peek(kRootBits)];
        const int len = static_cast<int>(e & kLengthMask);
        if (len > kRootBits) {
            return DecodeLong(cursor, e);
        }
        cursor.Skip(len);
        return static_cast<int>(e >> kValueShift);
    }

    // As above, reading from the reader, which must have 16 bits available.
    int Decode(BitReader& reader) const {
        BitCursor cursor = reader.Cursor();
        const int value = Decode(cursor);
        reader.SetCursor(cursor);
        return value;
    }

private:
    static constexpr int kValueShift = 8;
    static constexpr std::uint32_t kLengthMask = 0x1F;
    // Entries whose length field exceeds kRootBits: a prefix of longer codes,
    // or a prefix no code has.
    static constexpr std::uint32_t kLong = 30;
    static constexpr std::uint32_t kHole = 31;

    static constexpr std::uint32_t Entry(std::uint32_t value, int len) {
        return (value << kValueShift) | static_cast<std::uint32_t>(len);
    }

    int DecodeLong(BitCursor& cursor, std::uint32_t e) const {
        if (e == kHole) {
            return -1;
        }
        const std::uint32_t bits = cursor.Peek(kMaxCodeLength);
        for (int len = kRootBits + 1; len <= kMaxCodeLength; ++len) {
            const std::uint32_t c = bits >> (kMaxCodeLength - len);
            if (c - first_[len] < count_[len]) {
                cursor.Skip(len);
                return static_cast<int>(sorted_[offset_[len] + c - first_[len]]);
            }
        }
        return -1;
    }

    std::array<std::uint32_t, 1u << kRootBits> entries_{};
    std::array<std::uint32_t, kMaxCodeLength + 1> first_{};
    std::array<std::uint32_t, kMaxCodeLength + 1> count_{};
    std::array<std::uint32_t, kMaxCodeLength + 1> offset_{};
    std::array<std::uint32_t, kMaxSymbols> sorted_{};
};

} // namespace lzh
