// Time of a download through irf.dll with the updater's calling pattern
// (blocks of 1024 bytes, pending messages let run after each block).
// Usage: kobachi_irf_bench.exe <url> <local file> [runs] [nopump|ask]; prints the
// seconds and bytes of each run. "nopump" leaves the message pump out, to
// show what irf.dll itself takes; "ask" looks at the queue status first.

#include "irf_library.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::puts("usage: kobachi_irf_bench.exe <url> <local file> [runs]");
        return 2;
    }
    int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::string mode = argc > 4 ? argv[4] : "";
    bool pump = mode != "nopump";
    bool askFirst = mode == "ask"; // look at the queue status before taking messages
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    folder.erase(folder.find_last_of(L'\\'));
    clsIrfLibrary irf;
    if (!irf.Load(folder)) {
        std::puts("irf.dll not found beside the benchmark");
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        long long total = 0;
        int n = irf.SaveInternetFileFirst(argv[1], argv[2], 1024);
        std::chrono::duration<double> opening = std::chrono::steady_clock::now() - start;
        for (; n > 0; n = irf.SaveInternetFileNext()) {
            total += n;
            MSG pending;
            if (askFirst && HIWORD(GetQueueStatus(QS_ALLINPUT)) == 0)
                continue;
            while (pump && PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&pending);
        }
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.4f %lld (first block after %.4f)\n", took.count(), total, opening.count());
    }
    return 0;
}
