#include "menu_probe.h"

#include "install_folder.h"
#include "probe.h"

#include <sstream>

namespace e2e {

namespace {

std::vector<ProbedMenuItem> ParseReport(const std::wstring& report) {
    std::vector<ProbedMenuItem> items;
    std::wistringstream lines(report);
    std::wstring line;
    while (std::getline(lines, line)) {
        size_t tab1 = line.find(L'\t');
        size_t tab2 = line.find(L'\t', tab1 + 1);
        if (tab1 == std::wstring::npos || tab2 == std::wstring::npos)
            continue;
        std::wstring flags = line.substr(tab1 + 1, tab2 - tab1 - 1);
        ProbedMenuItem item;
        item.id = static_cast<UINT>(std::stoul(line.substr(0, tab1)));
        item.caption = line.substr(tab2 + 1);
        item.separator = flags.find(L'S') != std::wstring::npos;
        item.enabled = flags.find(L'D') == std::wstring::npos;
        item.checked = flags.find(L'C') != std::wstring::npos;
        item.ownerDrawn = flags.find(L'O') != std::wstring::npos;
        item.hasSubMenu = flags.find(L'P') != std::wstring::npos;
        items.push_back(item);
    }
    return items;
}

} // namespace

std::vector<ProbedMenuItem> ProbeMenu(HWND programWindow, HMENU menu) {
    static HMODULE probe = LoadLibraryW((TestProgramFolder() + L"\\kobachi_probe.dll").c_str());
    auto hookProc = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(probe, "ProbeCallWndProc")));
    if (!probe || !hookProc)
        return {};

    wchar_t name[64];
    ProbeMemoryName(GetCurrentProcessId(), name, std::size(name));
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        KOBACHI_PROBE_BUFFER_SIZE, name);
    auto* view = static_cast<wchar_t*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, KOBACHI_PROBE_BUFFER_SIZE));
    view[0] = L'\0';

    DWORD thread = GetWindowThreadProcessId(programWindow, nullptr);
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, hookProc, probe, thread);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(programWindow, RegisterWindowMessageW(KOBACHI_PROBE_MESSAGE),
                        reinterpret_cast<WPARAM>(menu), static_cast<LPARAM>(GetCurrentProcessId()),
                        SMTO_ABORTIFHUNG, 5000, &ignored);
    UnhookWindowsHookEx(hook);

    std::wstring report(view);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return ParseReport(report);
}

std::vector<ProbedMenuItem> ProbeOpenMenu(HWND programWindow) {
    HWND menuWindow = OpenPopupMenuWindow();
    if (!menuWindow)
        return {};
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    return ProbeMenu(programWindow, menu);
}

std::vector<std::wstring> Captions(const std::vector<ProbedMenuItem>& items) {
    std::vector<std::wstring> captions;
    for (const ProbedMenuItem& item : items)
        captions.push_back(item.separator ? L"-" : item.caption);
    return captions;
}

} // namespace e2e
