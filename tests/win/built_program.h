#pragma once
// The path of a file the build put beside this test program (Kobachi.exe).

#include <windows.h>

#include <iterator>
#include <string>

inline std::wstring BuiltProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}
