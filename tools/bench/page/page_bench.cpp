// Time of a page change in the launcher: LoadShellData followed by DrawMainDc,
// from the icon cache and with a rebuild of the page's strip. The program runs
// the real main window from its own folder, which must be an install folder
// of its own (the run script makes one).
//
// Usage: kobachi_page_bench PAGES SLOTS BUTTONX BUTTONY [RUNS]
// Writes its figures to bench-result.txt beside itself.

#include "frm_main.h"
#include "icon_cache.h"
#include "main_module.h"
#include "shared_path.h"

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

// A store of `pages` pages with `slots` occupied slots each, written at once.
void WriteStore(const std::wstring& folder, int pages, int slots) {
    const wchar_t* programs[] = {L"notepad.exe", L"regedit.exe", L"winhlp32.exe", L"explorer.exe"};
    std::wstring text;
    for (int page = 0; page < pages; ++page) {
        for (int slot = 0; slot < slots; ++slot) {
            wchar_t section[16];
            wsprintfW(section, L"[%02d_%02d]\r\n", page % 100, slot % 100);
            std::wstring target = Program(programs[(page + slot) % 4]);
            text += std::wstring(section) + L"Name=ボタン" + std::to_wstring(slot) +
                    L"\r\nFolderPath=C:\\\r\nFileName=" + target + L"\r\nToolTip=説明\r\n" +
                    L"Verb=open\r\nExistence=True\r\nWindowSize=1\r\nParameter=\r\nIcon=" + target +
                    L",0\r\n";
        }
    }
    std::ofstream(std::filesystem::path(folder + L"\\ShellData.ini"), std::ios::binary)
        << Ansi(text);
}

void WriteSettings(const std::wstring& folder, int pages, int buttonX, int buttonY) {
    std::wstring text = L"[Kobachi]\r\nVersion=1.00\r\n[Settings]\r\nButtonX=" +
                        std::to_wstring(buttonX) + L"\r\nButtonY=" + std::to_wstring(buttonY) +
                        L"\r\nPageNum=" + std::to_wstring(std::min(pages, 100)) +
                        L"\r\nExistCeck=1\r\nHideRun=1\r\n";
    std::ofstream(std::filesystem::path(folder + L"\\Kobachi.ini"), std::ios::binary) << Ansi(text);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Timing {
    double load = 0;
    double draw = 0;
    double Total() const { return load + draw; }
};

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Timing PageChange(frmMain& form, int pageId) {
    Timing timing;
    auto start = Clock::now();
    form.CurrentPage = pageId;
    form.CurrentPosition = pageId;
    form.LoadShellData();
    timing.load = MsSince(start);
    start = Clock::now();
    form.DrawMainDc();
    timing.draw = MsSince(start);
    return timing;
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

    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    std::wstring folder = mdlMain::ProgramFolder();
    CreateDirectoryW((folder + L"\\Cache").c_str(), nullptr);
    WriteSettings(folder, pages, buttonX, buttonY);
    WriteStore(folder, pages, slots);
    mdlMain::SettingsIni.IniFileName(folder + L"\\Kobachi.ini");
    mdlMain::ShellDataIni.IniFileName(folder + L"\\ShellData.ini");
    mdlMain::LoadSettings();
    mdlMain::InitHotkeyTables();
    frmMain& form = MainForm();
    form.Load(false);

    int shownPages = std::min(pages, 100);
    std::vector<double> cached, rebuilt, cachedLoad, cachedDraw;
    for (int run = 0; run < runs; ++run) {
        int page = 1 + run % (shownPages - 1);
        IconCache::DeleteStrip(page);
        rebuilt.push_back(PageChange(form, page).Total()); // makes the page's strip
        Timing fromCache = PageChange(form, page);         // draws from it
        cached.push_back(fromCache.Total());
        cachedLoad.push_back(fromCache.load);
        cachedDraw.push_back(fromCache.draw);
    }
    // Where the time goes: one profile read, one existence test.
    auto start = Clock::now();
    for (int i = 0; i < 900; ++i)
        mdlMain::ShellDataIni.GetSetting(L"01_05", L"Icon");
    double profileRead = MsSince(start) / 900;
    start = Clock::now();
    for (int i = 0; i < 100; ++i)
        SharedPath().IsExists(Program(L"notepad.exe"));
    double existenceTest = MsSince(start) / 100;

    wchar_t line[768];
    swprintf(line, 512,
             L"store %d pages x %d slots, grid %d x %d: page change from the cache %.2f ms "
             L"(LoadShellData %.2f, DrawMainDc %.2f), with a rebuild %.2f ms (median of %d); "
             L"one profile read %.3f ms, one existence test %.3f ms\r\n",
             pages, slots, buttonX, buttonY, Median(cached), Median(cachedLoad), Median(cachedDraw),
             Median(rebuilt), runs, profileRead, existenceTest);
    std::ofstream(std::filesystem::path(folder + L"\\bench-result.txt"), std::ios::binary)
        << Ansi(line);
    OleUninitialize();
    ExitProcess(0);
}
