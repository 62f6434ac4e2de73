#include "process_probe.h"

#include "desktop.h"
#include "inspect.h"
#include "install_folder.h"
#include "probe.h"

#include <sstream>
#include <string>

namespace e2e {

namespace {

// Sends the probe message `messageName` to the program's window with the
// probe's inspect hook in place and returns what the probe wrote back.
std::wstring AskProbe(HWND programWindow, const wchar_t* messageName, WPARAM argument) {
    static HMODULE probe = LoadLibraryW((TestProgramFolder() + L"\\kobachi_probe.dll").c_str());
    auto hookProc = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(probe, KOBACHI_PROBE_INSPECT_HOOK)));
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
    SendMessageTimeoutW(programWindow, RegisterWindowMessageW(messageName), argument,
                        static_cast<LPARAM>(GetCurrentProcessId()), SMTO_ABORTIFHUNG, 5000,
                        &ignored);
    UnhookWindowsHookEx(hook);

    std::wstring answer(view);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return answer;
}

} // namespace

std::vector<RECT> ProbeOpenMenuItemRects(HWND programWindow) {
    HWND menuWindow = OpenPopupMenuWindow();
    if (!menuWindow)
        return {};
    auto menu = static_cast<WPARAM>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    std::wistringstream lines(AskProbe(programWindow, KOBACHI_PROBE_ITEM_RECTS, menu));
    std::vector<RECT> rects;
    RECT rect = {};
    while (lines >> rect.left >> rect.top >> rect.right >> rect.bottom)
        rects.push_back(rect);
    return rects;
}

int ProbeGdiObjectCount(HWND programWindow) {
    std::wstring answer = AskProbe(programWindow, KOBACHI_PROBE_GDI_COUNT, 0);
    return answer.empty() ? -1 : std::stoi(answer);
}

} // namespace e2e
