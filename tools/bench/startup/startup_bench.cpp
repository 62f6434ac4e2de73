// Start-up of the launcher against the least a Win32 program does to show a
// window of the same size (kobachi_minimal_window), measured in turns in the
// same run: the time from starting the process to the first paint of its
// window, its private memory once it has settled, and the DLLs it has loaded
// then. Prints the medians. Usage: kobachi_startup_bench [runs]

#include "install_folder.h"
#include "launcher.h"
#include "screen.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace e2e;
using Clock = std::chrono::steady_clock;

namespace {

// The client area shows the button face once the window has painted; before
// that the screen there holds the desktop.
bool ClientPainted(HWND window) {
    if (!window || !IsWindowVisible(window))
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

struct Sample {
    double paintMs = 0;
    double privateKiB = 0;
    std::vector<std::wstring> dlls;
};

// What a settled process holds: its private memory (Wine leaves PrivateUsage
// empty for other processes; the page-file usage is the same figure on
// Windows) and the DLLs it has loaded.
void Measure(HANDLE process, Sample& sample) {
    Pause(std::chrono::milliseconds(500));
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    SIZE_T privateBytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
    sample.privateKiB = static_cast<double>(privateBytes) / 1024.0;
    HMODULE modules[256] = {};
    DWORD needed = 0;
    EnumProcessModules(process, modules, sizeof modules, &needed);
    size_t count = std::min<size_t>(needed / sizeof(HMODULE), std::size(modules));
    for (size_t i = 1; i < count; ++i) { // the first is the program itself
        wchar_t name[MAX_PATH] = {};
        GetModuleBaseNameW(process, modules[i], name, MAX_PATH);
        sample.dlls.push_back(name);
    }
}

Sample RunLauncher(RECT& bounds) {
    InstallFolder folder;
    folder.WriteText(L"Kobachi.ini", L"[Kobachi]\nVersion=1.00\n");
    Launcher launcher(folder);
    Sample sample;
    auto start = Clock::now();
    launcher.Start();
    HWND window = launcher.MainWindow();
    while (!ClientPainted(window))
        Sleep(1);
    sample.paintMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    bounds = launcher.WindowBounds();
    HANDLE process =
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, launcher.ProcessId());
    Measure(process, sample);
    CloseHandle(process);
    launcher.QuitThroughTrayMenu();
    return sample;
}

HWND WindowOf(DWORD processId, const wchar_t* className) {
    std::vector<HWND> windows = TopLevelWindows(processId, className);
    return windows.empty() ? nullptr : windows.front();
}

Sample RunMinimalWindow(const RECT& bounds) {
    std::wstring program = TestProgramFolder() + L"\\kobachi_minimal_window.exe";
    std::wstring commandLine = L"\"" + program + L"\" " +
                               std::to_wstring(bounds.right - bounds.left) + L" " +
                               std::to_wstring(bounds.bottom - bounds.top);
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    Sample sample;
    auto start = Clock::now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return sample;
    HWND window = nullptr;
    while (!ClientPainted(window)) {
        if (!window)
            window = WindowOf(process.dwProcessId, L"KobachiMinimal");
        Sleep(1);
    }
    sample.paintMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Measure(process.hProcess, sample);
    PostMessageW(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return sample;
}

void PrintDlls(const char* who, const std::vector<std::wstring>& dlls) {
    std::printf("%s loads %zu DLLs:", who, dlls.size());
    for (const std::wstring& dll : dlls)
        std::printf(" %ls", dll.c_str());
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    std::vector<double> paint[2], memory[2], dllCount[2];
    std::vector<std::wstring> dlls[2];
    RECT bounds = {0, 0, 300, 250};
    RunLauncher(bounds); // the window's size, and a first start that warms the disk cache
    for (int run = 0; run < runs; ++run) {
        Sample samples[2] = {RunLauncher(bounds), RunMinimalWindow(bounds)};
        for (int who = 0; who < 2; ++who) {
            paint[who].push_back(samples[who].paintMs);
            memory[who].push_back(samples[who].privateKiB);
            dllCount[who].push_back(static_cast<double>(samples[who].dlls.size()));
            dlls[who] = samples[who].dlls;
        }
        std::printf("run %d: first paint %.1f ms / %.1f ms, private memory %.0f / %.0f KiB, "
                    "DLLs %zu / %zu\n",
                    run + 1, samples[0].paintMs, samples[1].paintMs, samples[0].privateKiB,
                    samples[1].privateKiB, samples[0].dlls.size(), samples[1].dlls.size());
    }
    std::printf("median of %d, Kobachi / minimal window (%ld x %ld):\n", runs,
                bounds.right - bounds.left, bounds.bottom - bounds.top);
    std::printf("  first paint %.1f ms / %.1f ms (%.2f times)\n", Median(paint[0]),
                Median(paint[1]), Median(paint[0]) / Median(paint[1]));
    std::printf("  private memory %.0f KiB / %.0f KiB (%.2f times)\n", Median(memory[0]),
                Median(memory[1]), Median(memory[0]) / Median(memory[1]));
    std::printf("  DLLs loaded %.0f / %.0f\n", Median(dllCount[0]), Median(dllCount[1]));
    PrintDlls("Kobachi", dlls[0]);
    PrintDlls("the minimal window", dlls[1]);
    return 0;
}
