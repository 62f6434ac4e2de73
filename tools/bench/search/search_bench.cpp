// Time from a key press to the search's results on screen, in the launcher's
// real main window over a store of 100 pages × 100 buttons, side by side with
// a search that reads the store's buttons at each keystroke instead of an
// index; the index's build time and memory beside the store's size and the
// reading of the store it is built from. The program runs the window from its
// own folder, which must be an install folder of its own (the run script
// makes one).
//
// The keys are real input (SendInput to the window, which has the focus): a
// keystroke is timed from its sending until the window has handled it and the
// line shows the text typed so far, its results drawn on screen.
//
// Usage: kobachi_search_bench BUTTONX BUTTONY [RUNS]
// Writes its figures to bench-result.txt beside itself.

#include "frm_main.h"
#include "icon_cache.h"
#include "launcher_state.h"
#include "program_folder.h"
#include "search_text.h"
#include "shell_data.h"

#include <windows.h>
#include <ole2.h>
#include <commctrl.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Pages = 100;
constexpr int ButtonsPerPage = 100;

std::string Ansi(const std::wstring& text) {
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    return bytes;
}

std::wstring Program(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + name;
}

// Names of the kinds people give their buttons, two words and the place.
const wchar_t* const FirstWords[] = {
    L"Notepad", L"Calculator", L"Paint",  L"Terminal", L"Visual Studio", L"Browser",  L"Mail",
    L"Music",   L"Photo",      L"Backup", L"Archive",  L"Explorer",      L"Remote",   L"Git",
    L"Python",  L"Office",     L"Excel",  L"Calendar", L"Video",         L"Screen",   L"メモ帳",
    L"電卓",    L"ペイント",   L"ｶﾞｲﾄﾞ",  L"ﾂｰﾙ",      L"エディタ",      L"ブラウザ", L"辞書",
    L"翻訳",    L"家計簿",     L"日記",   L"写真",
};
const wchar_t* const SecondWords[] = {
    L"Editor", L"Viewer", L"Manager",  L"Tools",  L"Settings",     L"Console", L"Client",
    L"Server", L"Sync",   L"Player",   L"Notes",  L"Capture",      L"Monitor", L"Launcher",
    L"設定",   L"管理",   L"ビューア", L"ﾌﾟﾚｰﾔｰ", L"バックアップ", L"同期",
};

std::wstring ButtonName(int page, int slot) {
    wchar_t id[16];
    wsprintfW(id, L"%02d%02d", page, slot);
    return std::wstring(FirstWords[(page * 13 + slot * 7) % std::size(FirstWords)]) + L" " +
           SecondWords[(page * 5 + slot * 11) % std::size(SecondWords)] + L" " + id;
}

// About 600 bytes a button, as one with real paths and a description holds.
std::string StoreText() {
    const wchar_t* programs[] = {L"notepad.exe", L"regedit.exe", L"winhlp32.exe", L"explorer.exe"};
    std::wstring text;
    for (int page = 0; page < Pages; ++page) {
        for (int slot = 0; slot < ButtonsPerPage; ++slot) {
            wchar_t id[16];
            wsprintfW(id, L"%02d_%02d", page, slot);
            std::wstring target = Program(programs[(page + slot) % 4]);
            std::wstring name = ButtonName(page, slot);
            text += L"[" + std::wstring(id) + L"]\r\nName=" + name +
                    L"\r\nFolderPath=C:\\Program Files\\Kobachi Sample Tools\\Work Folder " + id +
                    L"\\Documents\r\nFileName=" + target + L"\r\nToolTip=" + name +
                    L" を起動します。" + std::wstring(60, L'説') +
                    L"\r\nVerb=open\r\nExistence=True\r\nWindowSize=1\r\nParameter=/option " + id +
                    L" \"C:\\Program Files\\Kobachi Sample Tools\\settings.ini\"\r\nIcon=" +
                    target + L",0\r\n";
        }
    }
    return Ansi(text);
}

void PutFile(const std::wstring& path, const std::string& bytes) {
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << bytes;
}

void WriteSettings(const std::wstring& folder, int buttonX, int buttonY) {
    std::wstring text = L"[Kobachi]\r\nVersion=1.00\r\n[Settings]\r\nButtonX=" +
                        std::to_wstring(buttonX) + L"\r\nButtonY=" + std::to_wstring(buttonY) +
                        L"\r\nPageNum=100\r\nExistCeck=1\r\nHideRun=0\r\nUsePageShortcut=0\r\n";
    PutFile(folder + L"\\Kobachi.ini", Ansi(text));
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Highest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                         sizeof counters);
    // Wine leaves PrivateUsage at 0 where it does not count it.
    return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

void PumpOnce() {
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    } else {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void PumpUntil(const std::function<bool()>& done) {
    while (!done())
        PumpOnce();
}

void PumpFor(int milliseconds) {
    auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < until)
        PumpOnce();
}

void PumpUntilSettled(frmMain& form) {
    PumpUntil([&] { return form.IsPageSettled(); });
}

// Sends a key press as the keyboard would: the virtual key of an ASCII letter
// or digit (so the window translates it), or a Unicode key for other text.
void SendKey(wchar_t c) {
    std::vector<INPUT> inputs;
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        bool ascii = (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L' ';
        if (ascii) {
            input.ki.wVk = static_cast<WORD>(c >= L'a' ? c - L'a' + 'A' : c);
            input.ki.dwFlags = up;
        } else {
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
        }
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SendKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

volatile size_t Matched = 0; // keeps the scan below from being left out

// What each keystroke would cost without the index: every button of every
// page read from the store (in memory) and compared.
double ScanWithoutIndex(clsLauncher& launcher, const std::wstring& query, int slots) {
    auto start = Clock::now();
    std::wstring folded = FoldForSearch(query);
    size_t matches = 0;
    clsIniFileManager::Batch reading(launcher.ShellDataIni);
    for (int page = 0; page < Pages; ++page) {
        for (int slot = 0; slot < slots; ++slot) {
            ShellData record = ReadShellData(launcher.ShellDataIni, ShellDataSection(page, slot));
            if (!record.Existence)
                continue;
            std::vector<uint16_t> starts;
            std::wstring name = FoldForSearch(record.Name, &starts);
            if (RankMatch(folded, name, starts, FoldForSearch(record.ToolTip),
                          FoldForSearch(TargetFileName(record.FileName))) != MatchRank::None)
                ++matches;
        }
    }
    double elapsed = MsSince(start);
    Matched = matches;
    return elapsed;
}

struct Keystrokes {
    std::vector<double> first;   // the first letter of a query: the most results, strips read
    std::vector<double> later;   // the letters after it
    std::vector<double> settled; // until every icon of the results is final
    std::vector<double> scan;    // the same prefixes searched without the index
};

void TypeQuery(frmMain& form, clsLauncher& launcher, const std::wstring& query, int slots,
               Keystrokes& timing) {
    SendKeys({VK_CONTROL, 'F'});
    PumpUntil([&] { return form.IsSearching(); });
    std::wstring typed;
    for (wchar_t c : query) {
        typed += c;
        auto pressed = Clock::now();
        SendKey(c);
        PumpUntil([&] { return form.SearchText() == typed; });
        double shown = MsSince(pressed);
        (typed.size() == 1 ? timing.first : timing.later).push_back(shown);
        PumpUntilSettled(form);
        timing.settled.push_back(MsSince(pressed));
        timing.scan.push_back(ScanWithoutIndex(launcher, typed, slots));
    }
    SendKeys({VK_ESCAPE});
    PumpUntil([&] { return !form.IsSearching(); });
    PumpUntilSettled(form);
    PumpFor(20);
}

// The cache strips of every page, as a user who has looked at each page has
// them: the first page's strip, made by showing it, copied for the others.
void MakeStrips(frmMain& form) {
    PumpUntilSettled(form);
    PumpFor(200);
    PumpUntilSettled(form);
    std::wstring first = IconCache::StripPath(0);
    for (int page = 1; page < Pages; ++page)
        CopyFileW(first.c_str(), IconCache::StripPath(page).c_str(), FALSE);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3)
        return 2;
    int buttonX = _wtoi(argv[1]);
    int buttonY = _wtoi(argv[2]);
    int runs = argc > 3 ? _wtoi(argv[3]) : 5;
    const int slots = buttonX * buttonY;

    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    std::wstring folder = ProgramFolder();
    std::wstring store = folder + L"\\ShellData.ini";
    CreateDirectoryW((folder + L"\\Cache").c_str(), nullptr);
    for (int page = 0; page < Pages; ++page)
        IconCache::DeleteStrip(page);
    WriteSettings(folder, buttonX, buttonY);
    const std::string storeBytes = StoreText();
    PutFile(store, storeBytes);

    // The store as the launcher reads it at start, into its document.
    std::vector<double> reading;
    for (int run = 0; run < runs; ++run) {
        clsIniFileManager fresh(store);
        auto start = Clock::now();
        fresh.GetSetting(L"00_00", L"Name");
        reading.push_back(MsSince(start));
    }

    clsLauncher launcher(folder);
    launcher.LoadSettings();
    frmMain form(launcher);
    form.Load(true);
    SetForegroundWindow(form.Handle());
    MakeStrips(form);

    // The index alone, built from the document the window has read.
    std::vector<double> builds;
    size_t indexBytes = 0;
    for (int run = 0; run < runs; ++run) {
        clsButtonStoreIndex index(launcher.ShellDataIni);
        auto start = Clock::now();
        indexBytes = index.Current().MemoryBytes();
        builds.push_back(MsSince(start));
    }

    // The first Ctrl+F builds the window's own index; the others find it made.
    const size_t privateBefore = PrivateBytes();
    auto start = Clock::now();
    SendKeys({VK_CONTROL, 'F'});
    PumpUntil([&] { return form.IsSearching(); });
    const double firstOpen = MsSince(start);
    const size_t privateAfter = PrivateBytes();
    SendKeys({VK_ESCAPE});
    PumpUntil([&] { return !form.IsSearching(); });
    PumpUntilSettled(form);
    std::vector<double> laterOpens;
    for (int run = 0; run < runs; ++run) {
        start = Clock::now();
        SendKeys({VK_CONTROL, 'F'});
        PumpUntil([&] { return form.IsSearching(); });
        laterOpens.push_back(MsSince(start));
        SendKeys({VK_ESCAPE});
        PumpUntil([&] { return !form.IsSearching(); });
        PumpUntilSettled(form);
    }

    // A page change from the icon cache, for comparison.
    std::vector<double> pageChanges;
    for (int run = 0; run < runs; ++run) {
        start = Clock::now();
        form.CurrentPage = 1 + run % (Pages - 1);
        form.CurrentPosition = form.CurrentPage;
        form.LoadShellData();
        form.ShowPage();
        pageChanges.push_back(MsSince(start));
        PumpUntilSettled(form);
    }

    const std::wstring queries[] = {L"note", L"visual studio", L"めも", L"ｶﾞｲﾄﾞ", L"0307", L"zq"};
    Keystrokes timing;
    for (int run = 0; run < runs; ++run)
        for (const std::wstring& query : queries)
            TypeQuery(form, launcher, query, slots, timing);

    std::vector<double> all = timing.first;
    all.insert(all.end(), timing.later.begin(), timing.later.end());
    const double storeMb = static_cast<double>(storeBytes.size()) / 1e6;
    wchar_t line[2048];
    swprintf(line, 2048,
             L"store %d pages x %d buttons (%.1f MB), grid %d x %d, median of %d runs, %zu "
             L"keystrokes:\r\n"
             L"  key press to results on screen: median %.2f ms, highest %.2f ms (first letter "
             L"%.2f ms, highest %.2f; later letters %.2f ms, highest %.2f)\r\n"
             L"    every icon of the results final: median %.2f ms, highest %.2f ms\r\n"
             L"    the same prefixes searched by reading the store's buttons: median %.2f ms, "
             L"highest %.2f ms\r\n"
             L"  index build from the store in memory: %.2f ms (reading the store into memory: "
             L"%.2f ms); first Ctrl+F %.2f ms, later ones %.2f ms\r\n"
             L"  index memory: %.0f KB for a store of %.0f KB; private memory of the first "
             L"Ctrl+F: %.0f KB\r\n"
             L"  page change from the icon cache: %.2f ms\r\n",
             Pages, ButtonsPerPage, storeMb, buttonX, buttonY, runs, all.size(), Median(all),
             Highest(all), Median(timing.first), Highest(timing.first), Median(timing.later),
             Highest(timing.later), Median(timing.settled), Highest(timing.settled),
             Median(timing.scan), Highest(timing.scan), Median(builds), Median(reading), firstOpen,
             Median(laterOpens), static_cast<double>(indexBytes) / 1024,
             static_cast<double>(storeBytes.size()) / 1024,
             (static_cast<double>(privateAfter) - static_cast<double>(privateBefore)) / 1024,
             Median(pageChanges));
    std::string result = Ansi(line);
    char figure[512];
    snprintf(figure, sizeof figure,
             "FIGURE\tkeystroke_ms_%dx%d\t%.2f\t%.2f\t%.3f\t<16 per keystroke\r\n"
             "FIGURE\tkeystroke_highest_ms_%dx%d\t%.2f\t%.2f\t%.3f\t<16 per keystroke\r\n"
             "FIGURE\tindex_build_ms\t%.2f\t%.2f\t%.3f\tonce, at the first Ctrl+F\r\n"
             "FIGURE\tindex_memory_kb\t%.0f\t%.0f\t%.3f\tbeside the store's size\r\n",
             buttonX, buttonY, Median(all), Median(timing.scan), Median(all) / Median(timing.scan),
             buttonX, buttonY, Highest(all), Highest(timing.scan),
             Highest(all) / Highest(timing.scan), Median(builds), Median(reading),
             Median(builds) / Median(reading), static_cast<double>(indexBytes) / 1024,
             static_cast<double>(storeBytes.size()) / 1024,
             static_cast<double>(indexBytes) / static_cast<double>(storeBytes.size()));
    result += figure;
    std::ofstream(std::filesystem::path(folder + L"\\bench-result.txt"), std::ios::binary)
        << result;
    OleUninitialize();
    ExitProcess(0);
}
