#include "taskbar.h"

#include <commctrl.h>

#include <algorithm>

namespace e2e {

HWND TaskbarWindow() {
    return FindWindowW(L"Shell_TrayWnd", nullptr);
}

namespace {

struct TooltipSearch {
    HWND taskbar;
    std::vector<HWND> tooltips;
};

BOOL CALLBACK CollectTaskbarTooltip(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<TooltipSearch*>(context);
    wchar_t className[64] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    if (wcscmp(className, TOOLTIPS_CLASSW) == 0 && GetWindow(window, GW_OWNER) == search->taskbar)
        search->tooltips.push_back(window);
    return TRUE;
}

// The tool of a tooltip window of another process: the record is passed in
// memory of that process.
bool ReadFirstTool(HWND tooltip, TTTOOLINFOW& tool) {
    DWORD processId = 0;
    GetWindowThreadProcessId(tooltip, &processId);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return false;
    bool found = false;
    void* remote = VirtualAllocEx(process, nullptr, sizeof tool, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        tool = {};
        tool.cbSize = sizeof tool;
        DWORD_PTR result = 0;
        found = WriteProcessMemory(process, remote, &tool, sizeof tool, nullptr) &&
                SendMessageTimeoutW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote),
                                    SMTO_ABORTIFHUNG, 2000, &result) &&
                result && ReadProcessMemory(process, remote, &tool, sizeof tool, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return found;
}

} // namespace

std::vector<RECT> NotificationAreaIcons() {
    TooltipSearch search{TaskbarWindow(), {}};
    if (!search.taskbar)
        return {};
    EnumWindows(CollectTaskbarTooltip, reinterpret_cast<LPARAM>(&search));
    std::vector<RECT> icons;
    for (HWND tooltip : search.tooltips) {
        TTTOOLINFOW tool = {};
        if (!ReadFirstTool(tooltip, tool) || tool.hwnd != search.taskbar || IsRectEmpty(&tool.rect))
            continue;
        RECT icon = tool.rect;
        MapWindowPoints(search.taskbar, nullptr, reinterpret_cast<POINT*>(&icon), 2);
        icons.push_back(icon);
    }
    std::sort(icons.begin(), icons.end(),
              [](const RECT& a, const RECT& b) { return a.left > b.left; });
    return icons;
}

} // namespace e2e
