/*
 * Puts one question to the probe DLL and returns its answer as text. The same shared memory
 * carries the request in and the answer out, so the order is fixed: write the request, set the
 * hook, send the message, then copy the answer before the view is unmapped.
 */
#include "probe_request.h"

#include "install_folder.h"
#include "probe.h"

namespace e2e {

std::wstring AskProbe(HWND programWindow, const char* hookName, const wchar_t* messageName,
                      WPARAM argument, const std::wstring& request) {
    // Loaded on the first call and kept for the later ones.
    static HMODULE probe = LoadLibraryW((TestProgramFolder() + L"\\kobachi_probe.dll").c_str());
    auto hookProc =
        reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(probe, hookName)));
    if (!probe || !hookProc)
        return {};

    wchar_t name[64];
    ProbeMemoryName(GetCurrentProcessId(), name, std::size(name));
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        KOBACHI_PROBE_BUFFER_SIZE, name);
    auto* view = static_cast<wchar_t*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, KOBACHI_PROBE_BUFFER_SIZE));
    lstrcpynW(view, request.c_str(), KOBACHI_PROBE_BUFFER_SIZE / sizeof(wchar_t));

    DWORD thread = GetWindowThreadProcessId(programWindow, nullptr);
    // Hooking a thread of another process makes Windows load the DLL there. This kind of hook sees
    // sent messages, not posted ones, so the question has to be sent.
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

} // namespace e2e
