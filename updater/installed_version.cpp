/*
 * Reads a file's version resource into a buffer and turns its fixed numeric version into text,
 * giving up with nullopt at the first call that fails.
 */
#include "installed_version.h"

#include <windows.h>

#include <cwchar>
#include <vector>

std::optional<std::wstring> InstalledVersionText(const std::wstring& programPath) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(programPath.c_str(), &ignored);
    if (size == 0)
        return std::nullopt;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(programPath.c_str(), 0, size, block.data()))
        return std::nullopt;
    // VerQueryValueW points info into block, so block must outlive each use of it.
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof *info)
        return std::nullopt;
    unsigned revision = HIWORD(info->dwFileVersionLS);
    unsigned build = LOWORD(info->dwFileVersionLS);
    wchar_t text[48];
    swprintf(text, std::size(text), L"%u.%02u", HIWORD(info->dwFileVersionMS),
             LOWORD(info->dwFileVersionMS));
    std::wstring version = text;
    if (revision != 0 || build != 0)
        version += L"." + std::to_wstring(revision);
    if (build != 0)
        version += L"." + std::to_wstring(build);
    return version;
}
