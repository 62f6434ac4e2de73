#pragma once
// Makes a symbolic link to a folder for a test: through CreateSymbolicLinkW
// where the system allows it, and under Wine, whose links are the host's, with
// the host's ln. Gives false when neither can be done.

#include <windows.h>

#include <string>

inline bool IsFolderLink(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

inline std::string HostPath(const std::wstring& path) {
    using ToHost = char*(CDECL*)(const wchar_t*);
    auto toHost = reinterpret_cast<ToHost>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toHost)
        return {};
    char* host = toHost(path.c_str());
    std::string result = host ? host : "";
    HeapFree(GetProcessHeap(), 0, host);
    return result;
}

// Runs a program of the host system (under Wine) and waits for `done`.
template <typename Done> bool RunHostCommand(const std::wstring& command, Done done) {
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    std::wstring line = command;
    std::wstring program = line.substr(0, line.find(L' '));
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A host program's handle does not tell when it ends; its work does.
    for (int i = 0; i < 100 && !done(); ++i)
        Sleep(50);
    return done();
}

inline std::wstring Widened(const std::string& host) {
    return std::wstring(host.begin(), host.end());
}

inline bool MakeFolderLink(const std::wstring& link, const std::wstring& target) {
    constexpr DWORD AllowUnprivileged = 0x2;
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(),
                            SYMBOLIC_LINK_FLAG_DIRECTORY | AllowUnprivileged) &&
        IsFolderLink(link))
        return true;
    std::string hostLink = HostPath(link), hostTarget = HostPath(target);
    if (hostLink.empty() || hostTarget.empty())
        return false;
    return RunHostCommand(L"Z:\\bin\\ln -s \"" + Widened(hostTarget) + L"\" \"" +
                              Widened(hostLink) + L"\"",
                          [&] { return IsFolderLink(link); });
}

// Removes a link made by MakeFolderLink without touching what it points to.
inline bool RemoveFolderLink(const std::wstring& link) {
    if (RemoveDirectoryW(link.c_str()))
        return true;
    std::string hostLink = HostPath(link);
    return !hostLink.empty() && RunHostCommand(L"Z:\\bin\\rm \"" + Widened(hostLink) + L"\"", [&] {
        return GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES;
    });
}
