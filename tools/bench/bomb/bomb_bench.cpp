// What the 26 KB decompression bomb (68.7 GB declared) costs: the full check
// and an extraction of the library now, against its baseline in the same run,
// decoding the entry as far as it declares (what the full check did before
// it weighed declared sizes, and what an extraction would have written).
// Usage: kobachi_bomb_bench BOMB.lzh [runs]   (the baseline runs once: ~1 min)

#include "lzh/archive_reader.h"
#include "unlha_core.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class CountingSink : public lzh::ByteSink {
public:
    bool Write(const std::uint8_t*, std::size_t size) override {
        bytes += size;
        return true;
    }
    std::uint64_t bytes = 0;
};

template <typename Work> double Seconds(Work work) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

template <typename Work> double MedianSeconds(int runs, Work work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(Seconds(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kobachi_bomb_bench BOMB.lzh [runs]\n");
        return 2;
    }
    const std::string bomb = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::filesystem::path destination =
        std::filesystem::temp_directory_path() / "kobachi-bomb-bench";

    bool valid = true;
    double check = MedianSeconds(runs, [&] { valid = unlha::CheckArchive(bomb, 2); });
    int result = 0;
    double extract = MedianSeconds(runs, [&] {
        char output[1024];
        result = unlha::RunCommandLine("e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 -jl1024 \"" + bomb +
                                           "\" \"" + destination.string() + "/\"",
                                       output, sizeof output, nullptr);
    });
    std::printf("full check now:      %10.6f s (median of %d), %s\n", check, runs,
                valid ? "valid" : "refused");
    std::printf("extraction now:      %10.6f s (median of %d), result 0x%04X, %s\n", extract, runs,
                static_cast<unsigned>(result),
                std::filesystem::exists(destination) ? "destination made" : "nothing written");
    std::fflush(stdout);

    CountingSink sink;
    lzh::Status status = lzh::Status::Ok;
    double baseline = Seconds([&] {
        std::ifstream in(bomb, std::ios::binary);
        lzh::ArchiveReader reader(in);
        lzh::Entry entry;
        if (reader.Open() == lzh::Status::Ok && reader.Next(entry) == lzh::Status::Ok)
            status = reader.Extract(entry, sink);
    });
    std::printf("baseline, decoded as declared: %10.3f s, %llu bytes, %s\n", baseline,
                static_cast<unsigned long long>(sink.bytes), lzh::StatusText(status));
    std::printf(
        "FIGURE\tbomb: full check s, ours vs the entry decoded as declared\t%.6f\t%.3f\t%.4f\t-\n",
        check, baseline, check / baseline);
    std::error_code ec;
    std::filesystem::remove_all(destination, ec);
    return 0;
}
