/*
 * Both directions open the driver's existing mapping by the name built from its process id, and
 * release view and mapping before returning. Neither reports failure: a write is dropped, a read
 * gives an empty string, which `SendDpiChanged` answers with "bad request".
 */
#include "report.h"

#include "probe.h"

#include <algorithm>
#include <cstring>

void ReportToDriver(DWORD driverProcessId, const std::wstring& text) {
    wchar_t name[64];
    ProbeMemoryName(driverProcessId, name, std::size(name));
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
    if (!mapping)
        return;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, KOBACHI_PROBE_BUFFER_SIZE)) {
        // The buffer holds 32768 characters: a text of 40000 is cut to that, and the terminator
        // written below then replaces the last, leaving 32767.
        size_t bytes = std::min((text.size() + 1) * sizeof(wchar_t),
                                static_cast<size_t>(KOBACHI_PROBE_BUFFER_SIZE));
        memcpy(view, text.c_str(), bytes);
        static_cast<wchar_t*>(view)[KOBACHI_PROBE_BUFFER_SIZE / sizeof(wchar_t) - 1] = L'\0';
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
}

std::wstring ReadFromDriver(DWORD driverProcessId) {
    wchar_t name[64];
    ProbeMemoryName(driverProcessId, name, std::size(name));
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name);
    if (!mapping)
        return {};
    std::wstring text;
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, KOBACHI_PROBE_BUFFER_SIZE)) {
        const auto* chars = static_cast<const wchar_t*>(view);
        // The bounded length keeps the read inside the view even without a terminator.
        text.assign(chars, wcsnlen(chars, KOBACHI_PROBE_BUFFER_SIZE / sizeof(wchar_t) - 1));
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return text;
}
