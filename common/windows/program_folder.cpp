/*
 * Derives the folder and bare name of the running program by cutting the text of its full path,
 * which is asked from the system on each call.
 */
#include "program_folder.h"

#include <windows.h>

#include <vector>

std::wstring ProgramFile() {
    // A path longer than the buffer is cut by the system: grow until it fits.
    std::vector<wchar_t> path(MAX_PATH * 2);
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A cut path returns the full buffer size, 520 at first; a failure returns 0 and so gives
        // an empty string.
        if (length < path.size())
            return std::wstring(path.data(), length);
        path.resize(path.size() * 2);
    }
}

std::wstring ProgramFolder() {
    std::wstring file = ProgramFile();
    size_t slash = file.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash);
}

std::wstring ProgramBaseName() {
    std::wstring name = ProgramFile();
    size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    // Only the last dot counts: "a.b.exe" gives "a.b".
    size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos)
        name.erase(dot);
    return name;
}
