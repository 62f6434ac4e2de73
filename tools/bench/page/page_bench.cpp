// Time of a page change in the launcher, LoadShellData followed by ShowPage,
// side by side with the per-key profile reading it replaces; the time of one
// button's save, and of one that takes the day's snapshot first beside one
// on a day that has it. The program runs the real main window from its own
// folder, which must be an install folder of its own (the run script makes one).
//
// A page change is timed until ShowPage returns, with the page on screen;
// the existence tests it starts run afterwards, and each change waits for them
// before the next one starts, as a user who looks at the page would.
//
// Usage: kobachi_page_bench PAGES SLOTS BUTTONX BUTTONY [RUNS [DPI]]
// With a DPI other than the system's, the window is told that its monitor has
// that scale (WM_DPICHANGED), as Windows tells it when it moves there, and
// every page is drawn at it, from the icon cache of that DPI's icon size.
// Writes its figures to bench-result.txt beside itself.

#include "frm_main.h"
#include "icon_cache.h"
#include "launcher_state.h"
#include "program_folder.h"
#include "shell_data.h"

#include <windows.h>
#include <ole2.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// A store of `pages` pages with `slots` occupied slots each, about 600 bytes
// a button, as one with real paths and a description would hold.
std::string StoreText(int pages, int slots) {
    const wchar_t* programs[] = {L"notepad.exe", L"regedit.exe", L"winhlp32.exe", L"explorer.exe"};
    const std::wstring description(170, L'説');
    std::wstring text;
    for (int page = 0; page < pages; ++page) {
        for (int slot = 0; slot < slots; ++slot) {
            wchar_t id[16];
            wsprintfW(id, L"%02d_%02d", page % 100, slot % 100);
            std::wstring target = Program(programs[(page + slot) % 4]);
            text += L"[" + std::wstring(id) + L"]\r\nName=ボタン" + id +
                    L"\r\nFolderPath=C:\\Program Files\\Kobachi Sample Tools\\Work Folder " + id +
                    L"\\Documents\r\nFileName=" + target + L"\r\nToolTip=" + description +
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

void WriteSettings(const std::wstring& folder, int pages, int buttonX, int buttonY) {
    std::wstring text = L"[Kobachi]\r\nVersion=1.00\r\n[Settings]\r\nButtonX=" +
                        std::to_wstring(buttonX) + L"\r\nButtonY=" + std::to_wstring(buttonY) +
                        L"\r\nPageNum=" + std::to_wstring(std::min(pages, 100)) +
                        L"\r\nExistCeck=1\r\nHideRun=1\r\n";
    PutFile(folder + L"\\Kobachi.ini", Ansi(text));
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lets the window take what the existence tests sent, for a while.
void Settle(int milliseconds) {
    auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < until) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(1);
    }
}

struct Timing {
    double shown = 0;   // ShowPage has put the page on screen
    double settled = 0; // the existence tests have answered and their icons are drawn
};

void PumpUntilSettled(frmMain& form) {
    while (!form.IsPageSettled()) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!form.IsPageSettled())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
}

Timing PageChange(frmMain& form, int pageId) {
    Timing timing;
    auto start = Clock::now();
    form.CurrentPage = pageId;
    form.CurrentPosition = pageId;
    form.LoadShellData();
    form.ShowPage();
    timing.shown = MsSince(start);
    PumpUntilSettled(form);
    timing.settled = MsSince(start);
    return timing;
}

// What a page change cost before: nine profile reads for every slot, each a
// read of the whole file, and a test of every target before the page is shown.
double ProfilePageChange(clsLauncher& launcher, frmMain& form, int pageId,
                         const std::string& storePath) {
    static const char* const Keys[] = {"Name",      "FolderPath", "FileName",  "ToolTip", "Verb",
                                       "Existence", "WindowSize", "Parameter", "Icon"};
    form.CurrentPage = pageId;
    form.CurrentPosition = pageId;
    form.LoadShellData(); // the records to draw, not timed
    auto start = Clock::now();
    int slots = launcher.Settings.ButtonX * launcher.Settings.ButtonY;
    for (int slot = 0; slot < slots; ++slot) {
        std::string section = Ansi(ShellDataSection(pageId, slot));
        for (const char* key : Keys) {
            char buffer[1024];
            GetPrivateProfileStringA(section.c_str(), key, "", buffer, sizeof buffer,
                                     storePath.c_str());
        }
    }
    for (const ShellData& record : form.ShellDataList)
        if (record.Existence)
            launcher.Path.IsExists(record.FileName);
    form.ShowPage();
    return MsSince(start);
}

// One button's nine keys: one save of the whole store by the launcher; nine
// rewrites of it, one per key, by the profile routines.
void TimeSaves(const clsIniFileManager& ini, const std::wstring& store, int runs,
               std::vector<double>& ours, std::vector<double>& profile) {
    ShellData record;
    record.Name = L"貼り付け";
    record.FileName = Program(L"notepad.exe");
    record.Icon = record.FileName + L",0";
    record.Existence = true;
    for (int run = 0; run < runs; ++run) {
        record.ToolTip = L"保存 " + std::to_wstring(run);
        auto start = Clock::now();
        WriteShellData(ini, ShellDataSection(2, run % 40), record);
        ours.push_back(MsSince(start));

        std::string path = Ansi(store);
        std::string section = Ansi(ShellDataSection(3, run % 40));
        std::string tip = Ansi(L"保存 " + std::to_wstring(run));
        start = Clock::now();
        const char* keys[][2] = {
            {"Name", "x"},    {"FolderPath", ""},    {"FileName", "y"},   {"ToolTip", tip.c_str()},
            {"Verb", "open"}, {"Existence", "True"}, {"WindowSize", "1"}, {"Parameter", ""},
            {"Icon", "y,0"}};
        for (auto& key : keys)
            WritePrivateProfileStringA(section.c_str(), key[0], key[1], path.c_str());
        profile.push_back(MsSince(start));
    }
}

// One button's save on a day whose snapshot is taken, side by side with the
// save that takes the day's snapshot first: the launcher's clock moves a day
// on before each of those.
void TimeSnapshotSaves(const std::wstring& folder, int runs, std::vector<double>& without,
                       std::vector<double>& withSnapshot) {
    int day = 1;
    clsLauncher dated(folder, [&day] { return SnapshotTime{2030, 1, day, 12, 0, 0}; });
    ShellData record;
    record.Name = L"貼り付け";
    record.FileName = Program(L"notepad.exe");
    record.Icon = record.FileName + L",0";
    record.Existence = true;
    WriteShellData(dated.ShellDataIni, ShellDataSection(4, 0), record); // the first day's
    for (int run = 0; run < runs; ++run) {
        record.ToolTip = L"同じ日 " + std::to_wstring(run);
        auto start = Clock::now();
        WriteShellData(dated.ShellDataIni, ShellDataSection(4, run % 40), record);
        without.push_back(MsSince(start));
        ++day;
        record.ToolTip = L"次の日 " + std::to_wstring(run);
        start = Clock::now();
        WriteShellData(dated.ShellDataIni, ShellDataSection(4, run % 40), record);
        withSnapshot.push_back(MsSince(start));
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 5)
        return 2;
    int pages = _wtoi(argv[1]);
    int slots = _wtoi(argv[2]);
    int buttonX = _wtoi(argv[3]);
    int buttonY = _wtoi(argv[4]);
    int runs = argc > 5 ? _wtoi(argv[5]) : 20;
    int dpi = argc > 6 ? _wtoi(argv[6]) : 0;

    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    std::wstring folder = ProgramFolder();
    std::wstring store = folder + L"\\ShellData.ini";
    CreateDirectoryW((folder + L"\\Cache").c_str(), nullptr);
    WriteSettings(folder, pages, buttonX, buttonY);
    const std::string storeBytes = StoreText(pages, slots);
    PutFile(store, storeBytes);
    clsLauncher launcher(folder);
    launcher.LoadSettings();
    frmMain form(launcher);
    form.Load(false);
    if (dpi > 0 && dpi != form.Geometry().Dpi) {
        RECT bounds = {};
        GetWindowRect(form.Handle(), &bounds);
        SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&bounds));
    }
    dpi = form.Geometry().Dpi;
    Settle(200);

    int shownPages = std::min(pages, 100);
    const std::string storePath = Ansi(store);
    std::vector<double> warm, warmSettled, cold, coldSettled, reread, profileWarm, profileCold,
        profileReread;
    for (int run = 0; run < runs; ++run) {
        int page = 1 + run % (shownPages - 1);
        IconCache::DeleteStrip(page);           // the strips of every size
        Timing timing = PageChange(form, page); // makes the page's strip
        cold.push_back(timing.shown);
        coldSettled.push_back(timing.settled);
        Settle(30);
        timing = PageChange(form, page); // draws from it
        warm.push_back(timing.shown);
        warmSettled.push_back(timing.settled);
        Settle(30);
        IconCache::DeleteStrip(page);
        profileCold.push_back(ProfilePageChange(launcher, form, page, storePath));
        Settle(30);
        profileWarm.push_back(ProfilePageChange(launcher, form, page, storePath));
        Settle(30);
        // The store changed on disk (by hand, or by another program): read anew.
        PutFile(store, storeBytes);
        reread.push_back(PageChange(form, page).shown);
        Settle(30);
        PutFile(store, storeBytes);
        profileReread.push_back(ProfilePageChange(launcher, form, page, storePath));
        Settle(30);
    }

    std::vector<double> saves, profileSaves;
    // The day's snapshot is taken by a save before the ones timed here.
    WriteShellData(launcher.ShellDataIni, ShellDataSection(2, 0), ShellData{});
    TimeSaves(launcher.ShellDataIni, store, std::min(runs, 5), saves, profileSaves);
    std::vector<double> sameDay, newDay;
    TimeSnapshotSaves(folder, std::min(runs, 20), sameDay, newDay);

    wchar_t line[2048];
    swprintf(line, 2048,
             L"store %d pages x %d slots (%.1f MB), grid %d x %d at %d DPI (%d-pixel icons), "
             L"median of %d:\r\n"
             L"  page change from the icon cache: %.2f ms, every icon final after %.2f ms "
             L"(per-key profile reading: %.2f ms)\r\n"
             L"  page change rebuilding the icon cache: %.2f ms, every icon final after %.2f ms "
             L"(per-key profile reading: %.2f ms)\r\n"
             L"  page change after the store changed on disk: %.2f ms (per-key profile reading: "
             L"%.2f ms)\r\n"
             L"  one button saved: %.1f ms (nine profile writes: %.1f ms)\r\n"
             L"  one button saved with the day's snapshot first: %.1f ms (on a day that has "
             L"its snapshot: %.1f ms)\r\n",
             pages, slots, static_cast<double>(storeBytes.size()) / 1e6, buttonX, buttonY, dpi,
             form.Geometry().IconSize, runs, Median(warm), Median(warmSettled), Median(profileWarm),
             Median(cold), Median(coldSettled), Median(profileCold), Median(reread),
             Median(profileReread), Median(saves), Median(profileSaves), Median(newDay),
             Median(sameDay));
    std::string result = Ansi(line);
    // The headline figures for the table of every benchmark: ours against the
    // per-key profile reading, which has no goal of its own.
    auto figure = [&](const wchar_t* what, double ours, double baseline) {
        wchar_t text[256];
        swprintf(text, 256,
                 L"FIGURE\tpage change ms, %ls, %d x %d grid at %d DPI over %d x %d store, vs "
                 L"per-key profile reading\t%.2f\t%.2f\t%.2f\t-\r\n",
                 what, buttonX, buttonY, dpi, pages, slots, ours, baseline, ours / baseline);
        result += Ansi(text);
    };
    figure(L"from the icon cache", Median(warm), Median(profileWarm));
    figure(L"rebuilding the icon cache", Median(cold), Median(profileCold));
    swprintf(line, 2048,
             L"FIGURE\tone button saved ms with the day's snapshot first, %d x %d grid over %d x "
             L"%d store, vs on a "
             L"day that has its snapshot\t%.1f\t%.1f\t%.2f\t-\r\n",
             buttonX, buttonY, pages, slots, Median(newDay), Median(sameDay),
             Median(newDay) / Median(sameDay));
    result += Ansi(line);
    std::ofstream(std::filesystem::path(folder + L"\\bench-result.txt"), std::ios::binary)
        << result;
    OleUninitialize();
    ExitProcess(0);
}
