/*
 * Adds or removes a Wine drive letter through a request to the mount manager device, and looks up
 * or deletes the registry value named after that letter. Both halves lower-case the letter, so `X`
 * and `x` mean the same drive. No handle outlives a call.
 */
#include "wine_drives.h"

#include <winioctl.h>

#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

namespace e2e {

namespace {

// Wine's mount manager: the control code and record that its winecfg uses
// to define a drive letter by a Unix path (an empty path removes it).
constexpr DWORD WineDefineUnixDrive =
    CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
struct WineUnixDrive {
    ULONG size;
    ULONG type;
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset;
    USHORT deviceOffset;
    USHORT labelOffset;
};

constexpr wchar_t WineDrivesKey[] = L"Software\\Wine\\Drives";

std::wstring WineDriveValueName(wchar_t letter) {
    return std::wstring(1, static_cast<wchar_t>(towlower(letter))) + L":";
}

} // namespace

bool DefineWineDrive(wchar_t letter, ULONG type, const char* unixPath) {
    HANDLE manager =
        CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE)
        return false;
    size_t pathBytes = unixPath ? std::strlen(unixPath) + 1 : 0;
    // The path follows the record in one block, its terminator included: the record takes 32
    // bytes, so "/tmp" makes 37. The vector starts zeroed, so a null path leaves
    // `mountPointOffset` at 0, which asks for removal.
    std::vector<char> buffer(sizeof(WineUnixDrive) + pathBytes);
    auto* drive = reinterpret_cast<WineUnixDrive*>(buffer.data());
    drive->size = static_cast<ULONG>(buffer.size());
    drive->type = type;
    drive->letter = static_cast<WCHAR>(towlower(letter));
    if (unixPath) {
        drive->mountPointOffset = sizeof(WineUnixDrive);
        std::memcpy(buffer.data() + sizeof(WineUnixDrive), unixPath, pathBytes);
    }
    DWORD returned = 0;
    BOOL done = DeviceIoControl(manager, WineDefineUnixDrive, buffer.data(),
                                static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    CloseHandle(manager);
    return done != FALSE;
}

bool HasWineDriveNote(wchar_t letter) {
    // With no type, data or size pointer this only tests that the value exists, whatever its type.
    return RegGetValueW(HKEY_LOCAL_MACHINE, WineDrivesKey, WineDriveValueName(letter).c_str(),
                        RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void RemoveWineDriveNote(wchar_t letter) {
    HKEY drives = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WineDrivesKey, 0, KEY_SET_VALUE, &drives) !=
        ERROR_SUCCESS)
        return;
    // The result is ignored, so a letter without a note is no error.
    RegDeleteValueW(drives, WineDriveValueName(letter).c_str());
    RegCloseKey(drives);
}

} // namespace e2e
