/*
 * Reads the running program's version resource and formats its major and minor numbers as text. If
 * any step of the reading fails, the version stays 0, 0, 0 and GetVersionText gives "0.00".
 */
#include "version_text.h"

#include "program_folder.h"

#include <windows.h>

#include <vector>

ProgramVersion ReadProgramVersion() {
    ProgramVersion version;
    const std::wstring file = ProgramFile();
    const wchar_t* path = file.c_str();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return version;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data()))
        return version;
    // Will point into block, not to a copy, so the numbers are taken out while block still lives.
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info)
        return version;
    // Each DWORD packs two 16-bit numbers: 0x00010014 gives major 1 and minor 20.
    version.Major = HIWORD(info->dwFileVersionMS);
    version.Minor = LOWORD(info->dwFileVersionMS);
    version.Revision = HIWORD(info->dwFileVersionLS);
    return version;
}

std::wstring FormatVersionText(int major, int minor) {
    // Higher digits are dropped, so minor 105 reads "05", just as 5 does.
    int lastTwo = minor % 100;
    std::wstring minorText = (lastTwo < 10 ? L"0" : L"") + std::to_wstring(lastTwo);
    return std::to_wstring(major) + L"." + minorText;
}

std::wstring GetVersionText() {
    ProgramVersion version = ReadProgramVersion();
    return FormatVersionText(version.Major, version.Minor);
}
