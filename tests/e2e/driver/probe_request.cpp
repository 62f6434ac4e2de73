#include "probe_request.h"

#include "install_folder.h"
#include "probe.h"

namespace e2e {

HOOKPROC ProbeHook(const char* hookName) {
    static HMODULE probe = LoadLibraryW((TestProgramFolder() + L"\\kobachi_probe.dll").c_str());
    if (!probe)
        return nullptr;
    return reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(probe, hookName)));
}

HHOOK SetProbeHook(HWND programWindow, const char* hookName) {
    return SetProbeHook(GetWindowThreadProcessId(programWindow, nullptr), hookName);
}

HHOOK SetProbeHook(DWORD thread, const char* hookName) {
    HOOKPROC hookProc = ProbeHook(hookName);
    if (!hookProc)
        return nullptr;
    HMODULE probe = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(hookProc)), &probe);
    return SetWindowsHookExW(WH_CALLWNDPROC, hookProc, probe, thread);
}

std::wstring SendToProbe(HWND programWindow, const wchar_t* messageName, WPARAM argument,
                         const std::wstring& request) {
    wchar_t name[64];
    ProbeMemoryName(GetCurrentProcessId(), name, std::size(name));
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        KOBACHI_PROBE_BUFFER_SIZE, name);
    auto* view = static_cast<wchar_t*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, KOBACHI_PROBE_BUFFER_SIZE));
    lstrcpynW(view, request.c_str(), KOBACHI_PROBE_BUFFER_SIZE / sizeof(wchar_t));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(programWindow, RegisterWindowMessageW(messageName), argument,
                        static_cast<LPARAM>(GetCurrentProcessId()), SMTO_ABORTIFHUNG, 5000,
                        &ignored);
    std::wstring answer(view);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    return answer;
}

std::wstring AskProbe(HWND programWindow, const char* hookName, const wchar_t* messageName,
                      WPARAM argument, const std::wstring& request) {
    HHOOK hook = SetProbeHook(programWindow, hookName);
    if (!hook)
        return {};
    std::wstring answer = SendToProbe(programWindow, messageName, argument, request);
    UnhookWindowsHookEx(hook);
    return answer;
}

} // namespace e2e
