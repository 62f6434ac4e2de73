#include "decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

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
constexpr std::size_t kChunk = 512 * 1024;

// Output side: a linear buffer holding the dictionary followed by fresh output.
// The dictionary part starts filled with spaces, as LZH decoders expect.
class OutputWindow {
public:
    OutputWindow(std::size_t dictionary, ByteSink& sink)
        : dictionary_(dictionary), buffer_(dictionary + kChunk + 2 * kMaxMatch), sink_(sink) {
        std::memset(buffer_.data(), ' ', dictionary_);
        pos_ = flushed_ = dictionary_;
        limit_ = dictionary_ + kChunk;
    }

    std::uint8_t* Cursor() { return buffer_.data() + pos_; }
    void Advance(std::size_t n) { pos_ += n; }
    bool NeedsFlush() const { return pos_ >= limit_; }

    bool Flush() {
        const std::size_t size = pos_ - flushed_;
        if (size > 0) {
            crc_ = UpdateCrc16(crc_, buffer_.data() + flushed_, size);
            if (!sink_.Write(buffer_.data() + flushed_, size)) {
                return false;
            }
        }
        if (pos_ >= limit_) {
            std::memmove(buffer_.data(), buffer_.data() + pos_ - dictionary_, dictionary_);
            pos_ = dictionary_;
        }
        flushed_ = pos_;
        return true;
    }

    void PutByte(std::uint8_t b) { buffer_[pos_++] = b; }

    // distance <= dictionary; may write up to 7 bytes past the copy, which the
    // slack at the end of the buffer absorbs.
    void Copy(std::size_t distance, std::size_t length) {
        std::uint8_t* dst = buffer_.data() + pos_;
        const std::uint8_t* src = dst - distance;
        pos_ += length;
        if (distance >= 8) {
            std::uint8_t* const end = dst + length;
            do {
                std::memcpy(dst, src, 8);
                dst += 8;
                src += 8;
            } while (dst < end);
        } else if (distance == 1) {
            std::memset(dst, *src, length);
        } else {
            for (std::size_t i = 0; i < length; ++i) {
                dst[i] = src[i];
            }
        }
    }

    std::uint16_t Crc() const { return crc_; }

private:
    std::size_t dictionary_;
    std::vector<std::uint8_t> buffer_;
    ByteSink& sink_;
    std::size_t pos_ = 0;
    std::size_t flushed_ = 0;
    std::size_t limit_ = 0;
    std::uint16_t crc_ = 0;
};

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
            --blockLeft;
            reader_.Refill();
            const int c = c_.Decode(reader_);
            if (c < 0) {
                return Failure();
            }
            if (c < 256) {
                out.PutByte(static_cast<std::uint8_t>(c));
                --remaining;
            } else {
                const int p = p_.Decode(reader_);
                if (p < 0) {
                    return Failure();
                }
                std::size_t distance = 1;
                if (p > 0) {
                    distance += (1u << (p - 1)) + (p > 1 ? reader_.Peek(p - 1) : 0);
                    reader_.Skip(p - 1);
                }
                const std::size_t length =
                    static_cast<std::size_t>(std::min<std::uint64_t>(c - 253, remaining));
                out.Copy(distance, length);
                remaining -= length;
            }
            if (out.NeedsFlush()) {
                if (!out.Flush()) {
                    return Status::WriteFailed;
                }
            }
            if (reader_.OverrunBytes() > kMaxOverrunBytes) {
                return Status::Truncated;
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

    // T and P tables: `special` is the index after which a 2-bit zero run follows.
    template <typename Table>
    bool ReadPtLengths(int symbols, int countBits, int special, Table& table) {
        std::array<std::uint8_t, kNT> lengths{};
        const unsigned n = reader_.Get(countBits);
        if (n == 0) {
            const unsigned symbol = reader_.Get(countBits);
            if (symbol >= static_cast<unsigned>(symbols)) {
                return false;
            }
            table.BuildSingle(static_cast<int>(symbol));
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
        return table.Build(lengths.data(), symbols);
    }

    bool ReadCLengths() {
        std::array<std::uint8_t, kNC> lengths{};
        const unsigned n = reader_.Get(9);
        if (n == 0) {
            const unsigned symbol = reader_.Get(9);
            if (symbol >= static_cast<unsigned>(kNC)) {
                return false;
            }
            c_.BuildSingle(static_cast<int>(symbol));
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
        return ReadPtLengths(kNT, 5, 3, t_) && ReadCLengths() &&
               ReadPtLengths(np_, pbit_, -1, p_) && !reader_.ReadFailed();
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
    std::vector<std::uint8_t> buffer(64 * 1024);
    std::uint64_t left = originalSize;
    crc = 0;
    while (left > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(want));
        if (static_cast<std::size_t>(in.gcount()) != want) {
            return Status::Truncated;
        }
        crc = UpdateCrc16(crc, buffer.data(), want);
        if (!sink.Write(buffer.data(), want)) {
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
