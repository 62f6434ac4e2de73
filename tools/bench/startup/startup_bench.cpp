// Start-up and the hot key of the launcher against the least a Win32 program
// does to show a window of the same size (kobachi_minimal_window), measured
// in turns in the same run. Each start measures the time from starting the
// process to the first paint of its window, its private memory one second
// after the start (what it put off until after the paint counts once it has
// happened), the DLLs it has loaded then, and three shows by the hot key:
// the key hides the window, a window of the user's is brought to the front,
// and the time from pressing its letter again to the window shown and painted
// is taken. Prints every run, the medians, and the
// headline figures as tab-separated FIGURE lines (name, ours, baseline,
// ratio, goal). Usage: kobachi_startup_bench [starts]

#include "install_folder.h"
#include "launcher.h"
#include "screen.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

using namespace e2e;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int ShowsPerStart = 3;
// Ctrl+Alt+K, the launcher's HotkeyModifiers=5 and HotkeyKey=10.
constexpr UINT HotKeyModifiers = MOD_CONTROL | MOD_ALT;
constexpr WORD HotKeyLetter = 'K';
constexpr auto Deadline = std::chrono::seconds(20);

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The screen at the middle of the window's client area.
COLORREF ClientMiddle(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT middle = {client.right / 2, client.bottom / 2};
    ClientToScreen(window, &middle);
    return ScreenCapture({middle.x, middle.y, middle.x + 1, middle.y + 1}).At(0, 0);
}

// The client area shows the button face once the window has painted; before
// that, and once it is hidden, the screen there holds the desktop.
bool ClientPainted(HWND window) {
    return window && IsWindowVisible(window) && ClientMiddle(window) == GetSysColor(COLOR_BTNFACE);
}

bool ClientGone(HWND window) {
    return !IsWindowVisible(window) && ClientMiddle(window) != GetSysColor(COLOR_BTNFACE);
}

template <typename Condition> bool PollUntil(Condition condition) {
    auto end = Clock::now() + Deadline;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(1);
    }
    return true;
}

// The window the user works in when pressing the hot key, in a corner away
// from the measured pixel: both programs take the activation from another
// program's window, as on a desktop. Without it, Wine gives a hidden
// launcher's activation to the window of the notification area, which holds
// its icon; the minimal window, which has no icon, would show without taking
// the activation back from another process.
class UserWindow {
public:
    UserWindow() {
        const int size = 40;
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"user", WS_POPUP | WS_VISIBLE,
                                  GetSystemMetrics(SM_CXSCREEN) - size,
                                  GetSystemMetrics(SM_CYSCREEN) - size, size, size, nullptr,
                                  nullptr, nullptr, nullptr);
    }
    ~UserWindow() { DestroyWindow(window_); }
    UserWindow(const UserWindow&) = delete;
    UserWindow& operator=(const UserWindow&) = delete;

    bool BringForward() const {
        SetForegroundWindow(window_);
        return PollUntil([&] { return GetForegroundWindow() == window_; });
    }

private:
    HWND window_ = nullptr;
};

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Sample {
    bool complete = false;
    double paintMs = 0;
    double privateKiB = 0;
    std::vector<std::wstring> dlls;
    std::vector<double> showMs;
};

// What the process holds: its private memory (Wine leaves PrivateUsage empty
// for other processes; the page-file usage is the same figure on Windows) and
// the DLLs it has loaded.
void MeasureMemory(HANDLE process, Sample& sample) {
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

INPUT KeyInput(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

void SendKeys(std::initializer_list<INPUT> keys) {
    std::vector<INPUT> inputs(keys);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The modifiers are held before and released after: the time taken is that
// of the letter's press alone (Wine's SendInput takes as long as the window
// needs to show for each key it sends).
template <typename Condition> bool PressHotKeyUntil(Condition condition, double& milliseconds) {
    SendKeys({KeyInput(VK_CONTROL, false), KeyInput(VK_MENU, false)});
    auto pressed = Clock::now();
    SendKeys({KeyInput(HotKeyLetter, false)});
    bool met = PollUntil(condition);
    milliseconds = MillisecondsSince(pressed);
    SendKeys({KeyInput(HotKeyLetter, true), KeyInput(VK_MENU, true), KeyInput(VK_CONTROL, true)});
    return met;
}

// From the start of a process whose window class is `className`: its first
// paint, its memory one second after the start, and the hot key's shows.
Sample MeasureProcess(HANDLE process, DWORD processId, const wchar_t* className,
                      Clock::time_point start, const UserWindow& user) {
    Sample sample;
    HWND window = nullptr;
    bool painted = PollUntil([&] {
        if (!window) {
            std::vector<HWND> windows = TopLevelWindows(processId, className);
            window = windows.empty() ? nullptr : windows.front();
        }
        return ClientPainted(window);
    });
    if (!painted)
        return sample;
    sample.paintMs = MillisecondsSince(start);
    Sleep(static_cast<DWORD>(std::max(0.0, 1000.0 - MillisecondsSince(start))));
    MeasureMemory(process, sample);
    for (int show = 0; show < ShowsPerStart; ++show) {
        double hideMs = 0;
        if (!PressHotKeyUntil([&] { return ClientGone(window); }, hideMs))
            return sample;
        Sleep(100); // the desktop settles where the window was
        if (!user.BringForward())
            return sample;
        double showMs = 0;
        if (!PressHotKeyUntil([&] { return ClientPainted(window); }, showMs))
            return sample;
        sample.showMs.push_back(showMs);
        Sleep(100);
    }
    sample.complete = true;
    return sample;
}

Sample RunLauncher(RECT& bounds, const UserWindow& user) {
    InstallFolder folder;
    folder.WriteText(L"Kobachi.ini", L"[Kobachi]\nVersion=1.00\n[Settings]\nUseHotkey=1\n"
                                     L"HotkeyModifiers=5\nHotkeyKey=10\n");
    Launcher launcher(folder);
    auto start = Clock::now();
    launcher.Start(false);
    HANDLE process =
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, launcher.ProcessId());
    Sample sample = MeasureProcess(process, launcher.ProcessId(), L"KobachiMain", start, user);
    CloseHandle(process);
    if (sample.complete)
        bounds = launcher.WindowBounds();
    if (!launcher.QuitThroughTrayMenu())
        launcher.Kill();
    return sample;
}

Sample RunMinimalWindow(const RECT& bounds, const UserWindow& user) {
    std::wstring program = TestProgramFolder() + L"\\kobachi_minimal_window.exe";
    std::wstring commandLine =
        L"\"" + program + L"\" " + std::to_wstring(bounds.right - bounds.left) + L" " +
        std::to_wstring(bounds.bottom - bounds.top) + L" " + std::to_wstring(HotKeyModifiers) +
        L" " + std::to_wstring(HotKeyLetter);
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    auto start = Clock::now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return {};
    Sample sample =
        MeasureProcess(process.hProcess, process.dwProcessId, L"KobachiMinimal", start, user);
    for (HWND window : TopLevelWindows(process.dwProcessId, L"KobachiMinimal"))
        PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 5000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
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

struct Series {
    std::vector<double> paint, memory, dllCount, show, firstShow;
    std::vector<std::wstring> dlls;

    void Add(const Sample& sample) {
        paint.push_back(sample.paintMs);
        memory.push_back(sample.privateKiB);
        dllCount.push_back(static_cast<double>(sample.dlls.size()));
        show.insert(show.end(), sample.showMs.begin(), sample.showMs.end());
        firstShow.push_back(sample.showMs.front());
        dlls = sample.dlls;
    }
};

void PrintFigure(const char* name, const std::vector<double>& ours,
                 const std::vector<double>& baseline, const char* goal) {
    double a = Median(ours);
    double b = Median(baseline);
    std::printf("FIGURE\t%s\t%.1f\t%.1f\t%.2f\t%s\n", name, a, b, b > 0 ? a / b : 0.0, goal);
}

} // namespace

int main(int argc, char** argv) {
    int starts = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    Series series[2];
    RECT bounds = {0, 0, 300, 250};
    UserWindow user;
    RunLauncher(bounds, user); // the window's size, and a first start that warms the disk cache
    RunMinimalWindow(bounds, user);
    int failed = 0;
    for (int run = 0; run < starts; ++run) {
        // Who goes first changes from start to start.
        Sample samples[2];
        if (run % 2 == 0) {
            samples[0] = RunLauncher(bounds, user);
            samples[1] = RunMinimalWindow(bounds, user);
        } else {
            samples[1] = RunMinimalWindow(bounds, user);
            samples[0] = RunLauncher(bounds, user);
        }
        if (!samples[0].complete || !samples[1].complete) {
            std::printf("run %d: incomplete (%s), repeated\n", run + 1,
                        samples[0].complete ? "minimal window" : "Kobachi");
            if (++failed > starts)
                return 1;
            --run;
            continue;
        }
        for (int who = 0; who < 2; ++who)
            series[who].Add(samples[who]);
        std::printf("run %d: first paint %.1f / %.1f ms, private memory %.0f / %.0f KiB, "
                    "DLLs %zu / %zu, hot-key shows",
                    run + 1, samples[0].paintMs, samples[1].paintMs, samples[0].privateKiB,
                    samples[1].privateKiB, samples[0].dlls.size(), samples[1].dlls.size());
        for (int show = 0; show < ShowsPerStart; ++show)
            std::printf(" %.1f / %.1f", samples[0].showMs[static_cast<size_t>(show)],
                        samples[1].showMs[static_cast<size_t>(show)]);
        std::printf(" ms\n");
    }
    const Series& ours = series[0];
    const Series& minimal = series[1];
    std::printf(
        "median of %d starts and %zu hot-key shows, Kobachi / minimal window (%ld x %ld):\n",
        starts, ours.show.size(), bounds.right - bounds.left, bounds.bottom - bounds.top);
    std::printf("  DLLs loaded %.0f / %.0f\n", Median(ours.dllCount), Median(minimal.dllCount));
    PrintDlls("Kobachi", ours.dlls);
    PrintDlls("the minimal window", minimal.dlls);
    PrintFigure("hot key to painted ms, Kobachi vs minimal window", ours.show, minimal.show,
                "<= 1.2");
    PrintFigure("first hot-key show after start ms, Kobachi vs minimal window", ours.firstShow,
                minimal.firstShow, "-");
    PrintFigure("start to first paint ms, Kobachi vs minimal window", ours.paint, minimal.paint,
                "<= 1.15");
    PrintFigure("private memory 1 s after start KiB, Kobachi vs minimal window", ours.memory,
                minimal.memory, "<= 1.4");
    PrintFigure("DLLs loaded 1 s after start, Kobachi vs minimal window", ours.dllCount,
                minimal.dllCount, "-");
    return 0;
}
