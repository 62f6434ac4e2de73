// Time from starting Kobachi.exe to the first paint of its main window, and
// the launcher's private memory once it has started. Prints the median of the
// runs. Usage: kobachi_startup_bench [runs]

#include "install_folder.h"
#include "launcher.h"
#include "screen.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace e2e;
using Clock = std::chrono::steady_clock;

namespace {

// The client area shows the button face once the window has painted; before
// that the screen there holds the desktop.
bool ClientPainted(HWND window) {
    if (!IsWindowVisible(window))
        return false;
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    RECT probe = {origin.x + client.right / 2, origin.y + client.bottom / 2,
                  origin.x + client.right / 2 + 1, origin.y + client.bottom / 2 + 1};
    return ScreenCapture(probe).At(0, 0) == GetSysColor(COLOR_BTNFACE);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    std::vector<double> paintMs;
    std::vector<double> privateKiB;
    for (int run = 0; run < runs; ++run) {
        InstallFolder folder;
        folder.WriteText(L"Kobachi.ini", L"[Kobachi]\nVersion=1.00\n");
        Launcher launcher(folder);
        auto start = Clock::now();
        launcher.Start();
        HWND window = launcher.MainWindow();
        while (!ClientPainted(window))
            Sleep(1);
        paintMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Let it settle before reading its memory.
        Pause(std::chrono::milliseconds(500));
        HANDLE process =
            OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, launcher.ProcessId());
        PROCESS_MEMORY_COUNTERS_EX counters = {};
        counters.cb = sizeof counters;
        GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof counters);
        CloseHandle(process);
        // Wine leaves PrivateUsage empty for other processes; the page-file
        // usage is the same figure on Windows.
        SIZE_T privateBytes =
            counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
        privateKiB.push_back(static_cast<double>(privateBytes) / 1024.0);
        launcher.QuitThroughTrayMenu();
        std::printf("run %d: first paint %.1f ms, private memory %.0f KiB\n", run + 1,
                    paintMs.back(), privateKiB.back());
    }
    std::printf("median of %d: first paint %.1f ms (min %.1f, max %.1f), private memory %.0f KiB\n",
                runs, Median(paintMs), *std::min_element(paintMs.begin(), paintMs.end()),
                *std::max_element(paintMs.begin(), paintMs.end()), Median(privateKiB));
    return 0;
}
