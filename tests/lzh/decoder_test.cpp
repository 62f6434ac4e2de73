// The block decoder against streams written by hand, where our encoder would
// never go: codes of every length on both sides of the lookup table's width,
// tables of one symbol, the longest distances, copies that overlap, matches
// across the output's flush, and codes into the holes of incomplete tables.
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "lzh/decoder.h"
#include "test_support.h"

using namespace lzhtest;

namespace {

// 256 literal bytes plus 254 match lengths from 3 to 256. A match is coded as its length plus 253,
// so length 3 is code 256 and length 256 is code 509.
constexpr int kNC = 510;

// Codes of one length are consecutive in symbol order, and each length starts where the shorter
// ones leave off. Lengths 1, 2, 2 give the codes 0, 10 and 11. Lengths must lie in 0 to 16, the
// range of the count table.
std::vector<std::uint32_t> CanonicalCodes(const std::vector<int>& lengths) {
    std::vector<std::uint32_t> count(17), next(17), codes(lengths.size());
    for (const int len : lengths) {
        ++count[static_cast<std::size_t>(len)];
    }
    // Symbols of length 0 have no code. Counted, they would shift the first code of every length.
    count[0] = 0;
    std::uint32_t code = 0;
    for (std::size_t len = 1; len <= 16; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        // Unused symbols keep code 0, which is never written because their length is checked
        // first.
        if (lengths[s] > 0) {
            codes[s] = next[static_cast<std::size_t>(lengths[s])]++;
        }
    }
    return codes;
}

// Writes blocks of the -lh4- to -lh7- format from given code lengths, with
// canonical codes as LZH writers make them, and keeps what they decode to.
class BlockWriter {
public:
    // The number of position codes sets the longest distance: 14 reach 8192 and 17 reach 65536.
    // The width of the count field follows from it, since 14 fits in 4 bits but 16 and 17 need 5.
    explicit BlockWriter(lzh::Method method)
        : method_(method), np_(method == lzh::Method::Lh7   ? 17
                               : method == lzh::Method::Lh6 ? 16
                                                            : 14),
          pbit_(np_ == 14 ? 4 : 5) {}

    int NP() const { return np_; }

    // A block of `codes` codes with these lengths (kNC and NP() of them).
    void Begin(unsigned codes, const std::vector<int>& cLengths, const std::vector<int>& pLengths) {
        // The caller must follow with exactly this many literals and matches, at most 65535, or
        // the decoder would look for the next block's header in the wrong place.
        bits_.Put(16, codes);
        // T: 19 codes of 5 bits, so that T symbol s is written as s.
        bits_.Put(5, 19);
        for (int i = 0; i < 19; ++i) {
            bits_.Put(3, 5);
            // The format puts a 2-bit count of skipped zero lengths after the third T length; here
            // none are skipped.
            if (i == 2) {
                bits_.Put(2, 0);
            }
        }
        bits_.Put(9, kNC);
        for (const int len : cLengths) {
            // T symbols 0 to 2 stand for zero lengths, so a real length is shifted by 2. Length 16
            // becomes 18, the highest T symbol. Each zero is written singly as symbol 0, never as
            // a run.
            bits_.Put(5, len == 0 ? 0 : static_cast<unsigned>(len + 2));
        }
        bits_.Put(pbit_, static_cast<unsigned>(np_));
        for (const int len : pLengths) {
            // Lengths below 7 take 3 bits. From 7 on, three ones are followed by one more for each
            // step above 7 and then a closing zero: 9 is written as 111 11 0.
            if (len < 7) {
                bits_.Put(3, static_cast<unsigned>(len));
            } else {
                bits_.Put(3, 7);
                for (int i = 7; i < len; ++i) {
                    bits_.Put(1, 1);
                }
                bits_.Put(1, 0);
            }
        }
        // Kept for Literal and Match, which always write with the tables of the latest block.
        cLengths_ = cLengths;
        pLengths_ = pLengths;
        cCodes_ = CanonicalCodes(cLengths);
        pCodes_ = CanonicalCodes(pLengths);
    }

    // A block whose C and P tables are one symbol each, read without a bit.
    void BeginSingle(unsigned codes, int cSymbol, int pSymbol) {
        // A count of zero followed by a symbol means that this symbol is the whole table. The T
        // table is written the same way, with symbol 0.
        bits_.Put(16, codes).Put(5, 0).Put(5, 0);
        bits_.Put(9, 0).Put(9, static_cast<unsigned>(cSymbol));
        bits_.Put(pbit_, 0).Put(pbit_, static_cast<unsigned>(pSymbol));
        // Zero lengths make Code write nothing, so codes left from an earlier block are never
        // used.
        cLengths_.assign(kNC, 0);
        pLengths_.assign(static_cast<std::size_t>(np_), 0);
    }

    void Literal(int byte) {
        Code(cCodes_, cLengths_, byte);
        expected_ += static_cast<char>(byte);
    }

    // The position code is the bit width of distance - 1, and the bits below its top bit follow
    // raw. Distance 7 gives v = 6, code 3 and two extra bits holding 6 - 4 = 2.
    void Match(int length, std::uint32_t distance) {
        Code(cCodes_, cLengths_, length + 253);
        const std::uint32_t v = distance - 1;
        const int p = static_cast<int>(std::bit_width(v));
        Code(pCodes_, pLengths_, p);
        // Codes 0 and 1 stand for the distances 1 and 2 alone and have no extra bits.
        if (p > 1) {
            bits_.Put(p - 1, v - (1u << (p - 1)));
        }
        // Copies one byte at a time and takes the size afresh, so a match longer than its distance
        // repeats bytes it has just produced. Positions before the start of the output read as
        // spaces, the initial content of the LZH dictionary.
        for (int i = 0; i < length; ++i) {
            const std::size_t size = expected_.size();
            expected_ += size >= distance ? expected_[size - distance] : ' ';
        }
    }

    // Adds nothing to the expected output, so it can place bits that stand for no valid code.
    void Raw(int n, unsigned v) { bits_.Put(n, v); }

    const std::string& Expected() const { return expected_; }
    std::string Packed() const { return bits_.Bytes(); }
    lzh::Method Method() const { return method_; }

private:
    void Code(const std::vector<std::uint32_t>& codes, const std::vector<int>& lengths,
              int symbol) {
        const auto s = static_cast<std::size_t>(symbol);
        if (lengths[s] > 0) { // nothing to write for a one-symbol table
            bits_.Put(lengths[s], codes[s]);
        }
    }

    lzh::Method method_;
    // Must stay ahead of pbit_, which is computed from it: members are initialized in the order of
    // declaration.
    int np_;
    int pbit_;
    Bits bits_;
    std::vector<int> cLengths_, pLengths_;
    std::vector<std::uint32_t> cCodes_, pCodes_;
    std::string expected_;
};

struct Decoded {
    lzh::Status status;
    std::string bytes;
    std::uint16_t crc;
};

// The caller gives the output size, so a test can ask for more than the valid codes deliver. The
// CRC starts at zero, and the decoder's result is returned beside the bytes for comparison.
Decoded DecodeAll(const BlockWriter& w, std::uint64_t size) {
    const std::string packed = w.Packed();
    std::istringstream in(packed, std::ios::binary);
    StringSink sink;
    std::uint16_t crc = 0;
    const lzh::Status status = lzh::Decode(w.Method(), in, packed.size(), size, sink, crc);
    return {status, sink.bytes, crc};
}

// Lengths 1 to 15 once and 16 twice: a complete code.
std::vector<int> EveryLength(int symbols, const std::vector<int>& order) {
    // Expects 17 different symbols, shortest code first. 1/2 + 1/4 + ... + 1/32768 + 2/65536 is
    // exactly 1, so no bit pattern is left over.
    std::vector<int> lengths(static_cast<std::size_t>(symbols), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        lengths[static_cast<std::size_t>(order[i])] = i < 15 ? static_cast<int>(i) + 1 : 16;
    }
    return lengths;
}

// The result may be incomplete: 510 codes of 9 bits leave 2 of the 512 patterns unused. That does
// no harm as long as a stream never contains them.
std::vector<int> Flat(int symbols, int length) {
    return std::vector<int>(static_cast<std::size_t>(symbols), length);
}

// The same method has to go to the writer, as it sets the number of position codes that the
// callback reads through NP().
struct StreamCase {
    const char* name;
    lzh::Method method;
    std::function<void(BlockWriter&)> write;
};

std::vector<StreamCase> StreamCases() {
    return {
        {"C codes of every length from 1 to 16", lzh::Method::Lh5,
         [](BlockWriter& w) {
             // 'A'..'N' take 1 to 14 bits, the 256-byte match 15, 'Z' and the 3-byte match 16.
             std::vector<int> order;
             for (int c = 'A'; c <= 'N'; ++c) {
                 order.push_back(c);
             }
             order.insert(order.end(), {256 + 253, 'Z', 3 + 253});
             // Each round writes 14 letters, 'Z' and two matches, which makes 17 codes.
             w.Begin(3 * 17, EveryLength(kNC, order), Flat(w.NP(), 4));
             for (int round = 0; round < 3; ++round) {
                 for (int c = 'A'; c <= 'N'; ++c) {
                     w.Literal(c);
                 }
                 w.Literal('Z');
                 w.Match(3, 5 + static_cast<std::uint32_t>(round));
                 // Distance 17 is far shorter than 256, so the copy soon runs on its own output.
                 w.Match(256, 17);
             }
         }},
        {"position codes of every length, the longest distances, a match across the flush",
         lzh::Method::Lh7,
         [](BlockWriter& w) {
             std::vector<int> order;
             for (int p = 0; p < 17; ++p) {
                 order.push_back(p);
             }
             const std::vector<int> c = Flat(kNC, 9);
             const std::vector<int> p = EveryLength(w.NP(), order);
             // A fixed start and unsigned wraparound give the same bytes on every run.
             unsigned seed = 1;
             const auto literals = [&](int n) {
                 for (int i = 0; i < n; ++i) {
                     seed = seed * 1103515245u + 12345u;
                     w.Literal(static_cast<int>((seed >> 16) & 0xFF));
                 }
             };
             // The count is 65533, just under the limit of its 16-bit field, so the next literals
             // need a second block.
             w.Begin(65530 + 1 + 2, c, p);
             literals(65530);
             w.Match(256, 100); // output 65530..65786: the 64 KiB flush falls inside
             literals(2);
             w.Begin(10000 + 2 + 2 * 17, c, p);
             literals(10000);
             // The longest distance of the method: v = 65535 gives code 16 with all 15 extra bits
             // set. By now 75788 bytes are out, so it points at real data.
             w.Match(200, 65536);
             w.Match(10, 65535);
             for (int sym = 0; sym < 17; ++sym) { // each position code, least and most
                 // Code 3 covers the distances 5 to 8, and code 16 covers 32769 to 65536. Codes 0
                 // and 1 have one distance each, so it is used twice.
                 const std::uint32_t low = sym == 0 ? 1 : (1u << (sym - 1)) + 1;
                 w.Match(5, low);
                 w.Match(7, sym == 0 ? 1 : 1u << sym);
             }
         }},
        {"tables of one symbol each, read without a bit", lzh::Method::Lh6,
         [](BlockWriter& w) {
             w.BeginSingle(300, 'k', 0);
             for (int i = 0; i < 300; ++i) {
                 w.Literal('k');
             }
             // Every code a 10-byte match, every position symbol 3 (distance 5 to 8).
             w.BeginSingle(40, 10 + 253, 3);
             // The tables cost nothing, but the two extra bits of each distance are still written,
             // so they alone tell the 40 matches apart.
             for (std::uint32_t i = 0; i < 40; ++i) {
                 w.Match(10, 5 + i % 4);
             }
         }},
        {"incomplete tables: a 1-bit and a 2-bit code, one 1-bit position code", lzh::Method::Lh5,
         [](BlockWriter& w) {
             // 'q' gets the code 0 and the 4-byte match 10, while 11 stays unassigned. The stream
             // never uses it, so the decoder has to accept the table.
             std::vector<int> c(kNC, 0);
             c['q'] = 1;
             c[4 + 253] = 2;
             std::vector<int> p(static_cast<std::size_t>(w.NP()), 0);
             p[0] = 1;
             w.Begin(6, c, p);
             for (int i = 0; i < 5; ++i) {
                 w.Literal('q');
             }
             // Distance 1 repeats the last byte, which brings the output to nine times 'q'.
             w.Match(4, 1);
         }},
        {"copies overlapping at short distances", lzh::Method::Lh5,
         [](BlockWriter& w) {
             const std::string start = "abcdefghijklmnopqrstuvwxyz0123456789";
             // Distances and lengths lie on and around 8, 16 and 32, so block-wise copying meets
             // each mix of overlap and remainder there.
             const std::vector<std::uint32_t> distances = {1,  2,  3,  4,  5,  6,  7,  8,  9,  15,
                                                           16, 17, 23, 31, 32, 33, 36, 64, 100};
             const std::vector<int> lengths = {3, 7, 8, 9, 15, 16, 17, 31, 100, 256};
             // 36 literals and 19 x 10 matches make 226 codes.
             w.Begin(static_cast<unsigned>(start.size() + distances.size() * lengths.size()),
                     Flat(kNC, 9), Flat(w.NP(), 4));
             for (const char c : start) {
                 w.Literal(c);
             }
             for (const std::uint32_t d : distances) {
                 for (const int len : lengths) {
                     w.Match(len, d);
                 }
             }
         }},
    };
}

} // namespace

TEST(Decoder, HandWrittenStreamsDecodeByteForByte) {
    for (const StreamCase& c : StreamCases()) {
        SCOPED_TRACE(c.name);
        BlockWriter w(c.method);
        c.write(w);
        const Decoded d = DecodeAll(w, w.Expected().size());
        EXPECT_EQ(d.status, lzh::Status::Ok);
        // Checked first and fatal, so a short output is reported as such and not as a plain
        // mismatch.
        ASSERT_EQ(d.bytes.size(), w.Expected().size());
        EXPECT_TRUE(d.bytes == w.Expected());
        EXPECT_EQ(d.crc, Crc(w.Expected()));
    }
}

TEST(Decoder, CodesIntoHolesAreBrokenData) {
    struct HoleCase {
        const char* name;
        std::vector<int> cLengths;
        unsigned bits; // 16 bits after a valid literal
    };
    // 'a' takes the code 0, so every pattern that begins with 1 is a hole.
    std::vector<int> oneShort(kNC, 0);
    oneShort['a'] = 1;
    std::vector<int> shortAndLong = oneShort;
    // Leaves 0x8000 as the only valid code beginning with 1. 0x8001 differs from it in the last
    // bit alone, 0xC000 already in the second.
    shortAndLong['b'] = 16; // code 1000 0000 0000 0000
    const std::vector<HoleCase> cases = {
        {"a hole within the lookup width", oneShort, 0x8000},
        {"a hole among codes longer than the lookup width", shortAndLong, 0x8001},
        {"a hole beside a long code's prefix", shortAndLong, 0xC000},
    };
    // Each after a block whose complete table left no entry a hole, and
    // declaring the three bytes the hole would give if it took an old entry.
    std::vector<int> complete;
    // The 17 symbols 'a' to 'q' are what EveryLength needs for a complete code.
    for (int c = 'a'; c < 'a' + 17; ++c) {
        complete.push_back(c);
    }
    for (const HoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        BlockWriter w(lzh::Method::Lh5);
        w.Begin(1, EveryLength(kNC, complete), Flat(w.NP(), 4));
        w.Literal('c');
        w.Begin(3, c.cLengths, Flat(w.NP(), 4));
        // The valid literal shows that the new table works before the hole is reached.
        w.Literal('a');
        w.Raw(16, c.bits);
        // Only 'c' and 'a' have valid codes, so a third byte could come from nothing but the hole.
        // Asking for 2 would let the decoder finish without reading it.
        const Decoded d = DecodeAll(w, 3);
        EXPECT_EQ(d.status, lzh::Status::BrokenData);
    }
}
