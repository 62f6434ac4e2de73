#pragma once
#include <array>
#include <cstdint>

#include "bit_reader.h"

namespace lzh {

constexpr int kMaxCodeLength = 16;

// Canonical Huffman decoding: codes up to kTableBits long are looked up
// directly, longer ones are resolved by length ranges.
template <int kTableBits, int kMaxSymbols> class HuffmanTable {
public:
    // Lengths of 0 mark unused symbols. Fails on over-subscribed codes;
    // incomplete codes are accepted and their holes decode as errors.
    bool Build(const std::uint8_t* lengths, int symbols) {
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
        entries_.fill(kInvalid);
        std::array<std::uint32_t, kMaxCodeLength + 1> next = first_;
        std::array<std::uint32_t, kMaxCodeLength + 1> slot = offset_;
        for (int s = 0; s < symbols; ++s) {
            const int len = lengths[s];
            if (len == 0) {
                continue;
            }
            const std::uint32_t c = next[len]++;
            sorted_[slot[len]++] = static_cast<std::uint16_t>(s);
            if (len <= kTableBits) {
                const std::uint32_t start = c << (kTableBits - len);
                const std::uint32_t span = 1u << (kTableBits - len);
                const std::uint32_t value = (static_cast<std::uint32_t>(len) << 16) | s;
                for (std::uint32_t i = 0; i < span; ++i) {
                    entries_[start + i] = value;
                }
            } else {
                entries_[c >> (len - kTableBits)] = kLong;
            }
        }
        return true;
    }

    // Every code decodes to `symbol` without reading a bit.
    void BuildSingle(int symbol) { entries_.fill(static_cast<std::uint32_t>(symbol)); }

    // Needs 16 bits available in the reader. Returns -1 for codes not in the table.
    int Decode(BitReader& reader) const {
        const std::uint32_t e = entries_[reader.Peek(kTableBits)];
        if (e < kLong) {
            reader.Skip(static_cast<int>(e >> 16));
            return static_cast<int>(e & 0xFFFF);
        }
        if (e == kInvalid) {
            return -1;
        }
        const std::uint32_t bits = reader.Peek(kMaxCodeLength);
        for (int len = kTableBits + 1; len <= kMaxCodeLength; ++len) {
            const std::uint32_t c = bits >> (kMaxCodeLength - len);
            if (c - first_[len] < count_[len]) {
                reader.Skip(len);
                return sorted_[offset_[len] + c - first_[len]];
            }
        }
        return -1;
    }

private:
    static constexpr std::uint32_t kLong = 0xFFFFFFFEu;
    static constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;

    std::array<std::uint32_t, 1u << kTableBits> entries_{};
    std::array<std::uint32_t, kMaxCodeLength + 1> first_{};
    std::array<std::uint32_t, kMaxCodeLength + 1> count_{};
    std::array<std::uint32_t, kMaxCodeLength + 1> offset_{};
    std::array<std::uint16_t, kMaxSymbols> sorted_{};
};

} // namespace lzh
