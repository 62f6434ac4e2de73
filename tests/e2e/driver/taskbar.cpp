/*
 * Finds the icons of the notification area from outside, by way of their tooltips. ReadTrayIcons
 * collects the tooltip windows owned by the taskbar, reads the first tool and text of each from
 * the process it belongs to, and sorts them by position. The two public list functions each run
 * this search afresh, so their entries match by index only while the icons stay the same between
 * the calls.
 */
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

// The tool of a tooltip window of another process, and with `text` its text:
// the record and the text are passed in memory of that process.
bool ReadFirstTool(HWND tooltip, TTTOOLINFOW& tool, std::wstring* text = nullptr) {
    DWORD processId = 0;
    GetWindowThreadProcessId(tooltip, &processId);
    HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process)
        return false;
    constexpr size_t TextChars = 256;
    bool found = false;
    // These messages carry a plain pointer that Windows does not translate between processes, so
    // the record must lie in the receiver's address space. The text buffer follows directly behind
    // it.
    void* remote = VirtualAllocEx(process, nullptr, sizeof tool + TextChars * sizeof(wchar_t),
                                  MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        tool = {};
        tool.cbSize = sizeof tool;
        DWORD_PTR result = 0;
        // The chain stops at the first failure. The message's own result is tested as well,
        // because it is zero when the tooltip has no tool at index 0.
        found = WriteProcessMemory(process, remote, &tool, sizeof tool, nullptr) &&
                SendMessageTimeoutW(tooltip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote),
                                    SMTO_ABORTIFHUNG, 2000, &result) &&
                result && ReadProcessMemory(process, remote, &tool, sizeof tool, nullptr);
        if (found && text) {
            wchar_t* remoteText =
                reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof tool);
            // The record just read identifies the tool; only the text pointer is changed, to an
            // address valid in the other process. Working on a copy leaves the caller's record as
            // it was read.
            TTTOOLINFOW asking = tool;
            asking.lpszText = remoteText;
            wchar_t buffer[TextChars] = {};
            found = WriteProcessMemory(process, remote, &asking, sizeof asking, nullptr) &&
                    WriteProcessMemory(process, remoteText, buffer, sizeof buffer, nullptr) &&
                    SendMessageTimeoutW(tooltip, TTM_GETTEXTW, TextChars,
                                        reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 2000,
                                        &result) &&
                    ReadProcessMemory(process, remoteText, buffer, sizeof buffer, nullptr);
            // Ends the string even if all 256 characters were filled.
            buffer[TextChars - 1] = L'\0';
            *text = buffer;
        }
        // MEM_RELEASE requires a size of 0 and frees the whole allocation.
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return found;
}

struct TrayIcon {
    RECT bounds;
    std::wstring tip;
};

std::vector<TrayIcon> ReadTrayIcons() {
    TooltipSearch search{TaskbarWindow(), {}};
    if (!search.taskbar)
        return {};
    EnumWindows(CollectTaskbarTooltip, reinterpret_cast<LPARAM>(&search));
    std::vector<TrayIcon> icons;
    for (HWND tooltip : search.tooltips) {
        TTTOOLINFOW tool = {};
        std::wstring tip;
        // Leaves out tooltips that cannot be read, that serve another window than the taskbar
        // itself, or whose tool covers no area.
        if (!ReadFirstTool(tooltip, tool, &tip) || tool.hwnd != search.taskbar ||
            IsRectEmpty(&tool.rect))
            continue;
        RECT icon = tool.rect;
        // The tool's rectangle is relative to the taskbar's client area; its two corners are
        // converted to screen coordinates as two points.
        MapWindowPoints(search.taskbar, nullptr, reinterpret_cast<POINT*>(&icon), 2);
        icons.push_back({icon, tip});
    }
    // Sorts from right to left: left edges of 900, 948 and 924 come out as 948, 924, 900.
    std::sort(icons.begin(), icons.end(),
              [](const TrayIcon& a, const TrayIcon& b) { return a.bounds.left > b.bounds.left; });
    return icons;
}

} // namespace

std::vector<RECT> NotificationAreaIcons() {
    std::vector<RECT> icons;
    for (const TrayIcon& icon : ReadTrayIcons())
        icons.push_back(icon.bounds);
    return icons;
}

std::vector<std::wstring> NotificationAreaTips() {
    std::vector<std::wstring> tips;
    for (const TrayIcon& icon : ReadTrayIcons())
        tips.push_back(icon.tip);
    return tips;
}

} // namespace e2e
