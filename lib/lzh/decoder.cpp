#include "decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "bit_reader.h"
#include "crc16.h"
#include "huffman_table.h"

namespace lzh {
namespace {

constexpr int kNC = 510; // literal and length symbols of the block methods
constexpr int kNT = 19;
constexpr int kMaxNP = 17;
constexpr int kMaxMatch = 256;
// Zero bits tolerated past the packed data: a decoder peeks ahead a few bytes.
constexpr std::uint64_t kMaxOverrunBytes = 16;
// Output handed to the sink at a time, and the bytes a match copy may write
// past its end.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kCopyOvershoot = 31;

// Copies `length` bytes from `distance` bytes back, byte-exact where the two
// overlap. May write up to kCopyOvershoot bytes past the copy.
inline void CopyMatch(std::uint8_t* dst, std::size_t distance, std::size_t length) {
    const std::uint8_t* src = dst - distance;
    std::uint8_t* const end = dst + length;
    if (distance >= 16) {
        // Most matches are short: two steps without a test of the length.
        std::memcpy(dst, src, 16);
        std::memcpy(dst + 16, src + 16, 16);
        dst += 32;
        src += 32;
        while (dst < end) {
            std::memcpy(dst, src, 16);
            dst += 16;
            src += 16;
        }
    } else if (distance >= 8) {
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < end);
    } else if (distance == 1) {
        std::memset(dst, *src, length);
    } else {
        // The bytes repeat every `distance`, so also every `step`, the first
        // multiple of it that leaves room for 8-byte copies.
        std::size_t step = distance;
        while (step < 8) {
            step += distance;
        }
        std::size_t i = 0;
        for (; i < step && i < length; ++i) {
            dst[i] = src[i];
        }
        for (; i < length; i += 8) {
            std::memcpy(dst + i, dst + i - step, 8);
        }
    }
}

// Output side: a linear buffer holding the dictionary followed by fresh
// output, which goes to the sink a chunk at a time straight from here. The
// dictionary part starts filled with spaces, as LZH decoders expect.
class OutputWindow {
public:
    OutputWindow(std::size_t dictionary, ByteSink& sink)
        : dictionary_(dictionary), buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(
                                       dictionary + kChunk + kMaxMatch + kCopyOvershoot)),
          sink_(sink) {
        std::memset(buffer_.get(), ' ', dictionary_);
        cursor_ = flushed_ = buffer_.get() + dictionary_;
    }
    OutputWindow(const OutputWindow&) = delete;
    OutputWindow& operator=(const OutputWindow&) = delete;

    // Where the next byte goes. A decoding loop keeps it in a local and may
    // write up to one match past FlushMark() before it calls Flush().
    std::uint8_t* Cursor() const { return cursor_; }
    void SetCursor(std::uint8_t* cursor) { cursor_ = cursor; }
    std::uint8_t* FlushMark() const { return buffer_.get() + dictionary_ + kChunk; }
    bool NeedsFlush() const { return cursor_ >= FlushMark(); }

    bool Flush() {
        const auto size = static_cast<std::size_t>(cursor_ - flushed_);
        if (size > 0) {
            crc_ = UpdateCrc16(crc_, flushed_, size);
            if (!sink_.Write(flushed_, size)) {
                return false;
            }
        }
        if (NeedsFlush()) {
            std::memmove(buffer_.get(), cursor_ - dictionary_, dictionary_);
            cursor_ = buffer_.get() + dictionary_;
        }
        flushed_ = cursor_;
        return true;
    }

    void PutByte(std::uint8_t b) { *cursor_++ = b; }

    // distance <= dictionary.
    void Copy(std::size_t distance, std::size_t length) {
        CopyMatch(cursor_, distance, length);
        cursor_ += length;
    }

    std::uint16_t Crc() const { return crc_; }

private:
    std::size_t dictionary_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    ByteSink& sink_;
    std::uint8_t* cursor_ = nullptr;
    std::uint8_t* flushed_ = nullptr;
    std::uint16_t crc_ = 0;
};

// What a position symbol stands for: the base of its distance and the number
// of raw bits added to it, as (base << 5) | bits.
constexpr int kExtraBitsField = 5;
constexpr std::array<std::uint32_t, kMaxNP> MakePositionValues() {
    std::array<std::uint32_t, kMaxNP> values{};
    for (int p = 0; p < kMaxNP; ++p) {
        const std::uint32_t base = p == 0 ? 1 : (1u << (p - 1)) + 1;
        const std::uint32_t extra = p <= 1 ? 0 : static_cast<std::uint32_t>(p - 1);
        values[static_cast<std::size_t>(p)] = (base << kExtraBitsField) | extra;
    }
    return values;
}
constexpr std::array<std::uint32_t, kMaxNP> kPositionValues = MakePositionValues();

class BlockDecoder {
public:
    BlockDecoder(BitReader& reader, int np, int pbit) : reader_(reader), np_(np), pbit_(pbit) {}

    Status Run(OutputWindow& out, std::uint64_t remaining) {
        std::uint32_t blockLeft = 0;
        while (remaining > 0) {
            if (blockLeft == 0) {
                blockLeft = reader_.Get(16);
                if (blockLeft == 0 || !ReadTables()) {
                    return Failure();
                }
            }
            const Status status = DecodeCodes(out, remaining, blockLeft);
            if (status != Status::Ok) {
                return status;
            }
            if (out.NeedsFlush() && !out.Flush()) {
                return Status::WriteFailed;
            }
        }
        return Status::Ok;
    }

private:
    Status Failure() const {
        return reader_.OverrunBytes() > kMaxOverrunBytes || reader_.ReadFailed()
                   ? Status::Truncated
                   : Status::BrokenData;
    }

    // The hot loop: codes of the current block until the block ends, the
    // output is complete or the window is due for a flush. Reader and window
    // positions and the counters live in locals here: a byte stored through the
    // output pointer could alias members and force reloads.
    Status DecodeCodes(OutputWindow& out, std::uint64_t& remaining, std::uint32_t& blockLeftOut) {
        BitCursor bits = reader_.Cursor();
        std::uint32_t blockLeft = blockLeftOut;
        std::uint8_t* const start = out.Cursor();
        std::uint8_t* dst = start;
        // A match may run past `stop` into the window's slack, never past the output's end.
        std::uint8_t* const stop =
            start +
            std::min<std::uint64_t>(remaining, static_cast<std::size_t>(out.FlushMark() - start));
        Status status = Status::Ok;
        while (dst < stop && blockLeft > 0) {
            // One refill covers a code of each table and the position's bits: 16 + 16 + 15.
            if (bits.CanRefillFast()) {
                bits.RefillFast();
            } else {
                reader_.SetCursor(bits);
                reader_.RefillSlow();
                bits = reader_.Cursor();
                if (reader_.OverrunBytes() > kMaxOverrunBytes) {
                    status = Status::Truncated;
                    break;
                }
            }
            --blockLeft;
            const int c = c_.Decode(bits);
            if (c < 256) {
                if (c < 0) {
                    status = Failure();
                    break;
                }
                *dst++ = static_cast<std::uint8_t>(c);
            } else {
                const int p = p_.Decode(bits);
                if (p < 0) {
                    status = Failure();
                    break;
                }
                const int extra = p & ((1 << kExtraBitsField) - 1);
                const std::size_t distance =
                    static_cast<std::size_t>(p >> kExtraBitsField) + bits.PeekUpTo32(extra);
                bits.Skip(extra);
                const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(
                    c - 253, remaining - static_cast<std::size_t>(dst - start)));
                CopyMatch(dst, distance, length);
                dst += length;
            }
        }
        reader_.SetCursor(bits);
        out.SetCursor(dst);
        remaining -= static_cast<std::size_t>(dst - start);
        blockLeftOut = blockLeft;
        return status;
    }

    // T and P tables: `special` is the index after which a 2-bit zero run
    // follows; `values` what each symbol decodes to (the symbol when null).
    template <typename Table>
    bool ReadPtLengths(int symbols, int countBits, int special, Table& table,
                       const std::uint32_t* values) {
        std::array<std::uint8_t, kNT> lengths{};
        const unsigned n = reader_.Get(countBits);
        if (n == 0) {
            const unsigned symbol = reader_.Get(countBits);
            if (symbol >= static_cast<unsigned>(symbols)) {
                return false;
            }
            table.BuildSingle(values ? values[symbol] : symbol);
            return true;
        }
        if (n > static_cast<unsigned>(symbols)) {
            return false;
        }
        unsigned i = 0;
        while (i < n) {
            unsigned len = reader_.Get(3);
            if (len == 7) {
                while (reader_.Get(1) == 1) {
                    if (++len > kMaxCodeLength) {
                        return false;
                    }
                }
            }
            lengths[i++] = static_cast<std::uint8_t>(len);
            if (static_cast<int>(i) == special) {
                unsigned zeros = reader_.Get(2);
                while (zeros-- > 0 && i < static_cast<unsigned>(symbols)) {
                    lengths[i++] = 0;
                }
            }
        }
        return table.Build(lengths.data(), symbols, values);
    }

    bool ReadCLengths() {
        std::array<std::uint8_t, kNC> lengths{};
        const unsigned n = reader_.Get(9);
        if (n == 0) {
            const unsigned symbol = reader_.Get(9);
            if (symbol >= static_cast<unsigned>(kNC)) {
                return false;
            }
            c_.BuildSingle(symbol);
            return true;
        }
        if (n > static_cast<unsigned>(kNC)) {
            return false;
        }
        unsigned i = 0;
        while (i < n) {
            reader_.Refill();
            const int t = t_.Decode(reader_);
            if (t < 0) {
                return false;
            }
            if (t <= 2) {
                const unsigned run = t == 0 ? 1 : t == 1 ? reader_.Get(4) + 3 : reader_.Get(9) + 20;
                if (i + run > static_cast<unsigned>(kNC)) {
                    return false;
                }
                i += run; // lengths are already zero
            } else {
                lengths[i++] = static_cast<std::uint8_t>(t - 2);
            }
        }
        return c_.Build(lengths.data(), kNC);
    }

    bool ReadTables() {
        return ReadPtLengths(kNT, 5, 3, t_, nullptr) && ReadCLengths() &&
               ReadPtLengths(np_, pbit_, -1, p_, kPositionValues.data()) && !reader_.ReadFailed();
    }

    BitReader& reader_;
    int np_;
    int pbit_;
    HuffmanTable<8, kNT> t_;
    HuffmanTable<12, kNC> c_;
    HuffmanTable<8, kMaxNP> p_;
};

// -lh1-: adaptive Huffman coding of 314 symbols over a 4 KiB window.
class Lh1Decoder {
public:
    explicit Lh1Decoder(BitReader& reader) : reader_(reader) {
        StartTree();
        BuildPositionTable();
    }

    Status Run(OutputWindow& out, std::uint64_t remaining) {
        while (remaining > 0) {
            const int c = DecodeChar();
            if (c < 256) {
                out.PutByte(static_cast<std::uint8_t>(c));
                --remaining;
            } else {
                reader_.Refill();
                const unsigned e = positionTable_[reader_.Peek(8)];
                reader_.Skip(static_cast<int>(e >> 8));
                const std::size_t distance = (((e & 0xFF) << 6) | reader_.Get(6)) + 1;
                const std::size_t length =
                    static_cast<std::size_t>(std::min<std::uint64_t>(c - 253, remaining));
                out.Copy(distance, length);
                remaining -= length;
            }
            if (out.NeedsFlush() && !out.Flush()) {
                return Status::WriteFailed;
            }
            if (reader_.OverrunBytes() > kMaxOverrunBytes) {
                return Status::Truncated;
            }
        }
        return Status::Ok;
    }

private:
    static constexpr int kChars = 314;
    static constexpr int kNodes = kChars * 2 - 1;
    static constexpr int kRoot = kNodes - 1;
    static constexpr unsigned kMaxFreq = 0x8000;

    void StartTree() {
        for (int i = 0; i < kChars; ++i) {
            freq_[i] = 1;
            son_[i] = i + kNodes;
            parent_[i + kNodes] = i;
        }
        for (int i = 0, j = kChars; j <= kRoot; i += 2, ++j) {
            freq_[j] = freq_[i] + freq_[i + 1];
            son_[j] = i;
            parent_[i] = parent_[i + 1] = j;
        }
        freq_[kNodes] = 0xFFFF;
        parent_[kRoot] = 0;
    }

    // Halves the counts and rebuilds the tree.
    void Reconstruct() {
        int j = 0;
        for (int i = 0; i < kNodes; ++i) {
            if (son_[i] >= kNodes) {
                freq_[j] = (freq_[i] + 1) / 2;
                son_[j] = son_[i];
                ++j;
            }
        }
        for (int i = 0, k = kChars; k < kNodes; i += 2, ++k) {
            const unsigned f = freq_[i] + freq_[i + 1];
            freq_[k] = f;
            int at = k - 1;
            while (f < freq_[at]) {
                --at;
            }
            ++at;
            std::copy_backward(freq_.begin() + at, freq_.begin() + k, freq_.begin() + k + 1);
            freq_[at] = f;
            std::copy_backward(son_.begin() + at, son_.begin() + k, son_.begin() + k + 1);
            son_[at] = i;
        }
        for (int i = 0; i < kNodes; ++i) {
            const int k = son_[i];
            parent_[k] = i;
            if (k < kNodes) {
                parent_[k + 1] = i;
            }
        }
    }

    void Update(int symbol) {
        if (freq_[kRoot] == kMaxFreq) {
            Reconstruct();
        }
        int c = parent_[symbol + kNodes];
        do {
            const unsigned k = ++freq_[c];
            int l = c + 1;
            if (k > freq_[l]) {
                while (k > freq_[++l]) {
                }
                --l;
                freq_[c] = freq_[l];
                freq_[l] = k;
                const int i = son_[c];
                parent_[i] = l;
                if (i < kNodes) {
                    parent_[i + 1] = l;
                }
                const int j = son_[l];
                son_[l] = i;
                parent_[j] = c;
                if (j < kNodes) {
                    parent_[j + 1] = c;
                }
                son_[c] = j;
                c = l;
            }
            c = parent_[c];
        } while (c != 0);
    }

    int DecodeChar() {
        int c = son_[kRoot];
        while (c < kNodes) {
            reader_.Refill();
            c = son_[c + static_cast<int>(reader_.Get(1))];
        }
        c -= kNodes;
        Update(c);
        return c;
    }

    // Upper 6 bits of a position: a fixed prefix code, 3 to 8 bits long.
    void BuildPositionTable() {
        constexpr int kCounts[] = {1, 3, 8, 12, 24, 16}; // lengths 3..8
        unsigned code = 0;
        unsigned symbol = 0;
        for (int len = 3; len <= 8; ++len) {
            for (int n = 0; n < kCounts[len - 3]; ++n, ++symbol, ++code) {
                const unsigned start = code << (8 - len);
                for (unsigned i = 0; i < (1u << (8 - len)); ++i) {
                    positionTable_[start + i] = static_cast<std::uint16_t>((len << 8) | symbol);
                }
            }
            code <<= 1;
        }
    }

    BitReader& reader_;
    std::array<unsigned, kNodes + 1> freq_{};
    std::array<int, kNodes + kChars> parent_{};
    std::array<int, kNodes> son_{};
    std::array<std::uint16_t, 256> positionTable_{};
};

Status CopyStored(std::istream& in, std::uint64_t packedSize, std::uint64_t originalSize,
                  ByteSink& sink, std::uint16_t& crc) {
    if (packedSize < originalSize) {
        return Status::Truncated;
    }
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kChunk);
    std::uint64_t left = originalSize;
    crc = 0;
    while (left > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
        in.read(reinterpret_cast<char*>(buffer.get()), static_cast<std::streamsize>(want));
        if (static_cast<std::size_t>(in.gcount()) != want) {
            return Status::Truncated;
        }
        crc = UpdateCrc16(crc, buffer.get(), want);
        if (!sink.Write(buffer.get(), want)) {
            return Status::WriteFailed;
        }
        left -= want;
    }
    return Status::Ok;
}

} // namespace

Status Decode(Method method, std::istream& in, std::uint64_t packedSize, std::uint64_t originalSize,
              ByteSink& sink, std::uint16_t& crc) {
    crc = 0;
    int np = 0;
    int pbit = 0;
    switch (method) {
    case Method::Lh0:
    case Method::Lhd:
        return CopyStored(in, packedSize, originalSize, sink, crc);
    case Method::Lh1:
        break;
    case Method::Lh4:
    case Method::Lh5:
        np = 14;
        pbit = 4;
        break;
    case Method::Lh6:
        np = 16;
        pbit = 5;
        break;
    case Method::Lh7:
        np = 17;
        pbit = 5;
        break;
    default:
        return Status::UnknownMethod;
    }
    BitReader reader(in, packedSize);
    // The largest distance a position code can express fixes the dictionary.
    OutputWindow out(method == Method::Lh1 ? 4096 : std::size_t{1} << (np - 1), sink);
    Status status;
    if (method == Method::Lh1) {
        Lh1Decoder decoder(reader);
        status = decoder.Run(out, originalSize);
    } else {
        BlockDecoder decoder(reader, np, pbit);
        status = decoder.Run(out, originalSize);
    }
    if (status == Status::Ok && !out.Flush()) {
        status = Status::WriteFailed;
    }
    crc = out.Crc();
    return status;
}

} // namespace lzh
