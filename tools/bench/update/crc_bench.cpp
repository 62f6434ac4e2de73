// CRC-32 throughput of clsCRC against zlib's crc32 on the same 100 MB buffer.
// Usage: kobachi_crc_bench [runs]

#include "crc.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Keeps the shortest run, since other work on the machine can only lengthen one. The caller passes
// at least 1; with 0 the result would stay 1e9.
template <typename Work> double BestSeconds(int runs, Work work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    constexpr size_t Size = 100 * 1000 * 1000;
    std::vector<std::uint8_t> buffer(Size);
    // The fixed seed gives the same bytes, and so the same CRC, on every start. The top byte is
    // taken because the lowest bit of this generator merely alternates.
    std::uint32_t state = 1;
    for (auto& b : buffer) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }

    // Volatile, so that each run's result has to be stored and the work is not dropped as unused.
    volatile std::uint32_t ours = 0;
    volatile unsigned long theirs = 0;
    double oursSeconds = BestSeconds(
        runs, [&] { ours = clsCRC::Crc32Finish(clsCRC::Crc32Update(clsCRC::Crc32Start, buffer)); });
    double zlibSeconds = BestSeconds(runs, [&] {
        theirs = crc32(crc32(0L, Z_NULL, 0), buffer.data(), static_cast<uInt>(buffer.size()));
    });
    // Speeds count only for equal results, so a mismatch ends before any FIGURE line.
    if (ours != theirs) {
        std::printf("results differ: %08X against %08lX\n", static_cast<unsigned>(ours),
                    static_cast<unsigned long>(theirs));
        return 1;
    }
    double megabytes = Size / 1e6;
    std::printf("CRC-32 of 100 MB, best of %d runs (result %08X)\n", runs,
                static_cast<unsigned>(ours));
    std::printf("  clsCRC: %8.1f ms  %8.1f MB/s\n", oursSeconds * 1e3, megabytes / oursSeconds);
    std::printf("  zlib:   %8.1f ms  %8.1f MB/s\n", zlibSeconds * 1e3, megabytes / zlibSeconds);
    // Throughput is the inverse of time: 0.05 s against zlib's 0.10 s gives 2.00, so above 1
    // clsCRC is faster.
    std::printf("  clsCRC / zlib throughput: %.2f\n", zlibSeconds / oursSeconds);
    std::printf("FIGURE\tCRC-32 MB/s, clsCRC vs zlib\t%.1f\t%.1f\t%.2f\t-\n",
                megabytes / oursSeconds, megabytes / zlibSeconds, zlibSeconds / oursSeconds);
    return 0;
}
