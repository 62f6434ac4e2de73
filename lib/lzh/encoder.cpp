/*
 * Compresses a byte source into LZH blocks of Huffman-coded literals and matches. Each input
 * position is entered in hash chains and searched for an earlier copy; the choice between literal
 * and match is held back one position, then queued as a code. A full queue, or the end of input,
 * turns into one block: its code count, the tables built from its own frequencies, then the codes.
 * Bits are gathered into bytes and reach the stream in large writes. The CRC and the original size
 * are taken as input is read, so they are complete only once the source is exhausted.
 */
#include "encoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <vector>

#include "crc16.h"

namespace lzh {
namespace {

// 256 literals plus one symbol for each match length 3..256, which makes 254 more.
constexpr int kNC = 510;
// Three symbols for zero lengths and zero runs, then one for each code length 1..16.
constexpr int kNT = 19;
constexpr int kMaxNP = 17;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
constexpr int kMaxCodeBits = 16;
// The count goes out in a 16-bit field, so a block must stay below 65536 codes.
constexpr std::size_t kBlockCodes = 32 * 1024;
// New input that fits behind the dictionary. The larger it is, the less often the buffer and all
// chain links have to be moved.
constexpr std::size_t kInputChunk = 1024 * 1024;
constexpr int kHashBits = 16;
constexpr int kMaxChain = 1024;
constexpr int kGoodLength = 64;   // a lazy match this long shortens the next search
constexpr int kFarLength3 = 4096; // length-3 matches farther than this cost more than literals

// Packs values MSB first. Between calls fewer than 8 bits wait in `bits_`; bits above `count_` are
// leftovers already written, which the cast to a byte drops.
class BitWriter {
public:
    explicit BitWriter(std::ostream& out) : out_(out) { buffer_.reserve(kFlushAt + 16); }

    // Only the low n bits of `value` are used, and callers rely on that to drop a leading one bit.
    // The shift in the mask needs n below 32.
    void Put(int n, unsigned value) {
        if (n == 0) {
            return;
        }
        bits_ = (bits_ << n) | (value & ((1u << n) - 1));
        count_ += n;
        while (count_ >= 8) {
            count_ -= 8;
            buffer_.push_back(static_cast<std::uint8_t>(bits_ >> count_));
        }
        if (buffer_.size() >= kFlushAt) {
            Drain();
        }
    }

    // Pads the last partial byte with zero bits. Call it once, after the last block; a later Put
    // would start on a new byte.
    void Finish() {
        if (count_ > 0) {
            Put(8 - count_, 0);
        }
        Drain();
    }

    // Leaves out the bits of an unfinished byte, and knows nothing of codes still queued in
    // BlockEncoder.
    std::uint64_t BytesWritten() const { return written_ + buffer_.size(); }
    bool Failed() const { return !out_; }

private:
    static constexpr std::size_t kFlushAt = 64 * 1024;

    void Drain() {
        out_.write(reinterpret_cast<const char*>(buffer_.data()),
                   static_cast<std::streamsize>(buffer_.size()));
        // Counted whether or not the stream took the bytes; Failed() tells the difference.
        written_ += buffer_.size();
        buffer_.clear();
    }

    std::ostream& out_;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::uint64_t written_ = 0;
};

// Huffman code lengths limited to kMaxCodeBits. Symbols with zero frequency
// get length 0. Needs at least two used symbols.
void MakeLengths(const std::uint32_t* freq, int n, std::uint8_t* lengths) {
    // A working copy, because the counts may be flattened below while the caller's stay as they
    // are.
    std::vector<std::uint32_t> f(freq, freq + n);
    for (;;) {
        struct Node {
            std::uint64_t weight;
            int index;
            bool operator>(const Node& other) const {
                return weight != other.weight ? weight > other.weight : index > other.index;
            }
        };
        // Smallest weight first. Equal weights go by index, so the same counts give the same
        // lengths on every run.
        std::priority_queue<Node, std::vector<Node>, std::greater<Node>> heap;
        std::vector<int> parent(2 * n, -1);
        for (int s = 0; s < n; ++s) {
            if (f[s] > 0) {
                heap.push({f[s], s});
            }
        }
        int next = n;
        while (heap.size() > 1) {
            const Node a = heap.top();
            heap.pop();
            const Node b = heap.top();
            heap.pop();
            parent[a.index] = parent[b.index] = next;
            heap.push({a.weight + b.weight, next});
            ++next;
        }
        std::vector<int> depth(2 * n, 0);
        // A parent is always created after its children and has the higher index, so one downward
        // pass finds each parent's depth already set. The root is next - 1 and keeps depth 0; a
        // lone symbol would be that root and get length 0, hence the need for two.
        for (int node = next - 2; node >= 0; --node) {
            if (parent[node] >= 0) {
                depth[node] = depth[parent[node]] + 1;
            }
        }
        int longest = 0;
        for (int s = 0; s < n; ++s) {
            lengths[s] = f[s] > 0 ? static_cast<std::uint8_t>(depth[s]) : 0;
            longest = std::max<int>(longest, lengths[s]);
        }
        if (longest <= kMaxCodeBits) {
            return;
        }
        // Too deep: halve the counts and build again. The floor of 1 keeps every used symbol in
        // the tree, and as the counts draw together the tree gets flatter, down to 9 levels for
        // 510 equal counts, so the loop ends.
        for (auto& v : f) {
            if (v > 0) {
                v = std::max<std::uint32_t>(1, v >> 1);
            }
        }
    }
}

// Canonical codes: shorter codes first, symbol order within a length, so the lengths alone are
// enough to rebuild them. Lengths 1, 2, 2 give first codes 0 for length 1 and (0 + 1) << 1 = 2 for
// length 2, that is 0, 10 and 11.
void MakeCodes(const std::uint8_t* lengths, int n, std::uint16_t* codes) {
    std::array<std::uint32_t, kMaxCodeBits + 2> count{};
    for (int s = 0; s < n; ++s) {
        ++count[lengths[s]];
    }
    // Unused symbols must not take up code space.
    count[0] = 0;
    std::array<std::uint32_t, kMaxCodeBits + 2> next{};
    std::uint32_t code = 0;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    for (int s = 0; s < n; ++s) {
        codes[s] = lengths[s] ? static_cast<std::uint16_t>(next[lengths[s]]++) : 0;
    }
}

// Gives the position symbol for distance - 1: 0 for 0, 1 for 1, 2 for 2..3, 3 for 4..7.
int BitLength(unsigned v) {
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// Queues codes while counting their symbols, since the tables precede the codes in a block and
// depend on all of them. The owner must call Flush() after the last code.
class BlockEncoder {
public:
    BlockEncoder(BitWriter& writer, int np, int pbit) : writer_(writer), np_(np), pbit_(pbit) {
        codes_.reserve(kBlockCodes);
    }

    void Literal(std::uint8_t c) {
        codes_.push_back(c);
        ++cFreq_[c];
        if (codes_.size() >= kBlockCodes) {
            Flush();
        }
    }

    void Match(int length, unsigned distance) {
        const unsigned c = static_cast<unsigned>(length - kMinMatch + 256);
        const unsigned v = distance - 1;
        // The symbol is at most 509 and fits the low 9 bits; distance - 1 sits above it, at most
        // 16 bits wide.
        codes_.push_back(c | (v << 9));
        ++cFreq_[c];
        ++pFreq_[BitLength(v)];
        if (codes_.size() >= kBlockCodes) {
            Flush();
        }
    }

    // An empty block is never written: the decoder rejects a count of zero. The tables go out in
    // the order it reads them: T, C, P.
    void Flush() {
        if (codes_.empty()) {
            return;
        }
        writer_.Put(16, static_cast<unsigned>(codes_.size()));
        WriteCTable();
        WritePTable();
        for (const std::uint32_t code : codes_) {
            const unsigned c = code & 0x1FF;
            writer_.Put(cLen_[c], cCode_[c]);
            if (c >= 256) {
                const unsigned v = code >> 9;
                const int j = BitLength(v);
                writer_.Put(pLen_[j], pCode_[j]);
                if (j > 1) {
                    // The symbol already implies the top bit of v, so only the bits below it are
                    // written. Distance 5 gives v = 4, binary 100: symbol 3, then the two bits 00.
                    writer_.Put(j - 1, v);
                }
            }
        }
        codes_.clear();
        cFreq_.fill(0);
        pFreq_.fill(0);
    }

private:
    static int UsedSymbols(const std::uint32_t* freq, int n, int& only) {
        int used = 0;
        only = 0;
        for (int s = 0; s < n; ++s) {
            if (freq[s]) {
                ++used;
                only = s;
            }
        }
        return used;
    }

    void WritePtLengths(const std::uint8_t* lengths, int n, int countBits, int special) {
        // Trailing zero lengths are implied by the count.
        while (n > 0 && lengths[n - 1] == 0) {
            --n;
        }
        writer_.Put(countBits, static_cast<unsigned>(n));
        int i = 0;
        while (i < n) {
            const int k = lengths[i++];
            if (k <= 6) {
                writer_.Put(3, static_cast<unsigned>(k));
            } else {
                writer_.Put(k - 3, (1u << (k - 3)) - 2); // 7 as 111, then k-7 ones and a zero
            }
            // The decoder reads this 2-bit field whenever it reaches index `special`, even if no
            // lengths follow, so it is written for a run of zero too. A `special` of -1 never
            // matches.
            if (i == special) {
                int zeros = 0;
                while (zeros < 3 && i < n && lengths[i] == 0) {
                    ++zeros;
                    ++i;
                }
                writer_.Put(2, static_cast<unsigned>(zeros));
            }
        }
    }

    void WriteCTable() {
        int only = 0;
        if (UsedSymbols(cFreq_.data(), kNC, only) < 2) {
            // With a single symbol both tables take their short form: a zero count followed by the
            // symbol itself.
            writer_.Put(5, 0);
            writer_.Put(5, 0);
            writer_.Put(9, 0);
            writer_.Put(9, static_cast<unsigned>(only));
            // Clears the previous block's lengths. With length 0, Put writes nothing, so each code
            // of this block costs no bits.
            cLen_.fill(0);
            return;
        }
        MakeLengths(cFreq_.data(), kNC, cLen_.data());
        MakeCodes(cLen_.data(), kNC, cCode_.data());
        int n = kNC;
        while (n > 0 && cLen_[n - 1] == 0) {
            --n;
        }
        // The C lengths are themselves coded with the T table, zero runs folded.
        std::array<std::uint32_t, kNT> tFreq{};
        // This pass counts and the one below writes. Both must see the same `cLen_`, or a symbol
        // could turn up without a code.
        ForEachCLengthSymbol(n, [&](int t, int, unsigned) { ++tFreq[t]; });
        std::array<std::uint8_t, kNT> tLen{};
        std::array<std::uint16_t, kNT> tCode{};
        int tOnly = 0;
        if (UsedSymbols(tFreq.data(), kNT, tOnly) < 2) {
            writer_.Put(5, 0);
            writer_.Put(5, static_cast<unsigned>(tOnly));
        } else {
            MakeLengths(tFreq.data(), kNT, tLen.data());
            MakeCodes(tLen.data(), kNT, tCode.data());
            WritePtLengths(tLen.data(), kNT, 5, 3);
        }
        writer_.Put(9, static_cast<unsigned>(n));
        ForEachCLengthSymbol(n, [&](int t, int extraBits, unsigned extra) {
            writer_.Put(tLen[t], tCode[t]);
            writer_.Put(extraBits, extra);
        });
    }

    // Turns the first n C lengths into T symbols: 0 is one zero, 1 is a run of 3..18 with 4 extra
    // bits, 2 is a run of 20 or more with 9 extra bits, and k + 2 is length k.
    template <typename Fn> void ForEachCLengthSymbol(int n, Fn&& emit) const {
        int i = 0;
        while (i < n) {
            const int k = cLen_[i++];
            if (k != 0) {
                emit(k + 2, 0, 0u);
                continue;
            }
            int run = 1;
            while (i < n && cLen_[i] == 0) {
                ++i;
                ++run;
            }
            if (run <= 2) {
                for (int r = 0; r < run; ++r) {
                    emit(0, 0, 0u);
                }
            } else if (run <= 18) {
                emit(1, 4, static_cast<unsigned>(run - 3));
            } else if (run == 19) {
                // 19 zeros fall between the two run symbols, so they go out as one zero and a run
                // of 18 (15 + 3).
                emit(0, 0, 0u);
                emit(1, 4, 15u);
            } else {
                emit(2, 9, static_cast<unsigned>(run - 20));
            }
        }
    }

    void WritePTable() {
        int only = 0;
        if (UsedSymbols(pFreq_.data(), np_, only) < 2) {
            writer_.Put(pbit_, 0);
            // Without any match `only` is 0, which still makes a valid table.
            writer_.Put(pbit_, static_cast<unsigned>(only));
            pLen_.fill(0);
            return;
        }
        MakeLengths(pFreq_.data(), np_, pLen_.data());
        MakeCodes(pLen_.data(), np_, pCode_.data());
        WritePtLengths(pLen_.data(), np_, pbit_, -1);
    }

    BitWriter& writer_;
    int np_;
    int pbit_;
    std::vector<std::uint32_t> codes_;
    std::array<std::uint32_t, kNC> cFreq_{};
    std::array<std::uint32_t, kMaxNP> pFreq_{};
    std::array<std::uint8_t, kNC> cLen_{};
    std::array<std::uint16_t, kNC> cCode_{};
    std::array<std::uint8_t, kMaxNP> pLen_{};
    std::array<std::uint16_t, kMaxNP> pCode_{};
};

// Hash-chain match finder over a sliding buffer that keeps `dictionary` bytes
// of history before the current position.
class MatchFinder {
public:
    MatchFinder(std::size_t dictionary, ByteSource& source)
        : dictionary_(dictionary), source_(source), buffer_(dictionary + kInputChunk + kMaxMatch),
          prev_(buffer_.size(), -1), head_(std::size_t{1} << kHashBits, -1) {}

    // Keeps at least kMaxMatch bytes ahead of `pos` unless the input ended.
    void EnsureLookahead() {
        if (end_ - pos_ >= static_cast<std::size_t>(kMaxMatch) || eof_) {
            return;
        }
        // Fewer than kMaxMatch bytes are left in a full buffer here, so `pos_` is well past
        // `dictionary_` and the subtraction in Slide() cannot wrap.
        if (end_ == buffer_.size()) {
            Slide();
        }
        while (end_ < buffer_.size() && !eof_) {
            const std::size_t got = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
            if (got == 0) {
                // A failed read ends the input here as well; Encode asks the source afterwards
                // which it was.
                eof_ = true;
            }
            crc_ = UpdateCrc16(crc_, buffer_.data() + end_, got);
            total_ += got;
            end_ += got;
            if (end_ - pos_ >= static_cast<std::size_t>(kMaxMatch)) {
                break;
            }
        }
    }

    std::size_t Available() const { return end_ - pos_; }
    std::uint8_t At(std::size_t offset) const { return buffer_[pos_ + offset]; }
    void Advance() { ++pos_; }

    // Must run before Find() at the same position: it stores the previous head in `prev_[pos_]`,
    // where the search starts, so a position never meets itself. The last two bytes of the input
    // have no full hash and are left out.
    void Insert() {
        if (end_ - pos_ < static_cast<std::size_t>(kMinMatch)) {
            return;
        }
        const std::uint32_t h = Hash(buffer_.data() + pos_);
        prev_[pos_] = head_[h];
        head_[h] = static_cast<std::int32_t>(pos_);
    }

    // Longest match for the current position among older positions.
    int Find(unsigned& distance, int chainLimit) const {
        const std::size_t avail = end_ - pos_;
        if (avail < static_cast<std::size_t>(kMinMatch)) {
            return 0;
        }
        const int maxLength = static_cast<int>(std::min<std::size_t>(avail, kMaxMatch));
        const std::uint8_t* const cur = buffer_.data() + pos_;
        // Keeps distances below the dictionary size, so distance - 1 always has a position symbol.
        const std::int64_t lowest =
            static_cast<std::int64_t>(pos_) - static_cast<std::int64_t>(dictionary_);
        int best = kMinMatch - 1;
        std::int32_t candidate = prev_[pos_];
        while (candidate >= 0 && candidate > lowest && chainLimit-- > 0) {
            const std::uint8_t* p = buffer_.data() + candidate;
            // Tests the byte that would make the match longer first, which rejects most useless
            // candidates at once. `best` is below `maxLength` here, so the index stays inside the
            // data. The chain also holds hash collisions, so the first bytes are compared too.
            if (p[best] == cur[best] && p[0] == cur[0] && p[1] == cur[1]) {
                int len = 2;
                while (len < maxLength && p[len] == cur[len]) {
                    ++len;
                }
                if (len > best) {
                    best = len;
                    distance = static_cast<unsigned>(pos_ - static_cast<std::size_t>(candidate));
                    if (len >= maxLength) {
                        break;
                    }
                }
            }
            candidate = prev_[candidate];
        }
        if (best == kMinMatch && distance > kFarLength3) {
            return 0;
        }
        return best >= kMinMatch ? best : 0;
    }

    std::uint16_t Crc() const { return crc_; }
    std::uint64_t Total() const { return total_; }

private:
    static std::uint32_t Hash(const std::uint8_t* p) {
        const std::uint32_t v = (static_cast<std::uint32_t>(p[0]) << 16) |
                                (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    // Moves the last `dictionary_` bytes and the lookahead to the front. Links are buffer
    // positions, so `prev_` moves along with the data and every stored position drops by `delta`;
    // those that fall off the front become -1, the end of a chain.
    void Slide() {
        const std::size_t delta = pos_ - dictionary_;
        std::memmove(buffer_.data(), buffer_.data() + delta, end_ - delta);
        std::memmove(prev_.data(), prev_.data() + delta, (end_ - delta) * sizeof(std::int32_t));
        end_ -= delta;
        pos_ -= delta;
        const auto shift = [delta](std::int32_t& v) {
            v = v >= static_cast<std::int32_t>(delta) ? v - static_cast<std::int32_t>(delta) : -1;
        };
        std::for_each(prev_.begin(), prev_.begin() + static_cast<std::ptrdiff_t>(end_), shift);
        std::fill(prev_.begin() + static_cast<std::ptrdiff_t>(end_), prev_.end(), -1);
        std::for_each(head_.begin(), head_.end(), shift);
    }

    std::size_t dictionary_;
    ByteSource& source_;
    std::vector<std::uint8_t> buffer_;
    // Sized from `buffer_`, which must therefore be declared before it. Holds for each position
    // the next older one with the same hash.
    std::vector<std::int32_t> prev_;
    std::vector<std::int32_t> head_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::uint16_t crc_ = 0;
    std::uint64_t total_ = 0;
};

} // namespace

EncodeResult Encode(Method method, ByteSource& source, std::ostream& out, std::uint64_t giveUpAt) {
    EncodeResult result;
    int np = 14;
    int pbit = 4;
    std::size_t dictionary = 8 * 1024;
    if (method == Method::Lh6) {
        np = 16;
        pbit = 5;
        dictionary = 32 * 1024;
    } else if (method == Method::Lh7) {
        np = 17;
        pbit = 5;
        dictionary = 64 * 1024;
    } else if (method != Method::Lh5) {
        result.status = Status::UnknownMethod;
        return result;
    }
    BitWriter writer(out);
    BlockEncoder blocks(writer, np, pbit);
    MatchFinder finder(dictionary, source);

    // Lazy matching: a match is taken only if the next position has no longer one.
    int pendingLength = 0;
    unsigned pendingDistance = 0;
    bool pendingLiteral = false;
    std::uint8_t pendingByte = 0;
    for (;;) {
        finder.EnsureLookahead();
        if (finder.Available() == 0) {
            break;
        }
        finder.Insert();
        unsigned distance = 0;
        int length = 0;
        // Nothing can beat a match of full length, so the search is skipped and `length` stays 0.
        if (pendingLength < kMaxMatch) {
            const int chain = pendingLength >= kGoodLength ? kMaxChain / 8 : kMaxChain;
            length = finder.Find(distance, chain);
        }
        // The pending match starts one byte back. With length 3 it covers that byte, the current
        // one and the next: the loop inserts one position, and the last Advance() lands just
        // behind the match.
        if (pendingLength >= kMinMatch && length <= pendingLength) {
            blocks.Match(pendingLength, pendingDistance);
            // The current position is already in the chains; add the rest of the match.
            for (int i = 2; i < pendingLength; ++i) {
                finder.Advance();
                finder.EnsureLookahead();
                finder.Insert();
            }
            finder.Advance();
            pendingLength = 0;
            pendingLiteral = false;
        } else {
            // The current position does better, or there was no match to keep, so the previous
            // byte goes out alone.
            if (pendingLiteral) {
                blocks.Literal(pendingByte);
            }
            pendingLiteral = true;
            pendingByte = finder.At(0);
            pendingLength = length;
            pendingDistance = distance;
            finder.Advance();
        }
        // Output grows only when a block is flushed, so this triggers in steps. Bytes already
        // drained stay in `out`, and the sizes and CRC are not filled in.
        if (writer.BytesWritten() >= giveUpAt) {
            result.gaveUp = true;
            return result;
        }
    }
    // Only a literal can be left over: a match of 3 or more would have had input at the next
    // position and been settled there.
    if (pendingLiteral) {
        blocks.Literal(pendingByte);
    }
    blocks.Flush();
    writer.Finish();
    result.originalSize = finder.Total();
    result.crc = finder.Crc();
    result.packedSize = writer.BytesWritten();
    if (source.Failed()) {
        result.status = Status::ReadFailed;
    } else if (writer.Failed()) {
        result.status = Status::WriteFailed;
    }
    // The last block is counted only now, so the limit is tested again.
    if (result.packedSize >= giveUpAt) {
        result.gaveUp = true;
    }
    return result;
}

} // namespace lzh
