#include "mapped_drive.h"

#include <winioctl.h>

#include <cstring>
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

using UnixFileName = char*(CDECL*)(LPCWSTR);

UnixFileName WineUnixFileName() {
    return reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

bool AskWineMountManager(wchar_t letter, const char* unixPath) {
    HANDLE manager =
        CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE)
        return false;
    size_t pathBytes = unixPath ? std::strlen(unixPath) + 1 : 0;
    std::vector<char> buffer(sizeof(WineUnixDrive) + pathBytes);
    auto* drive = reinterpret_cast<WineUnixDrive*>(buffer.data());
    drive->size = static_cast<ULONG>(buffer.size());
    drive->type = DRIVE_FIXED;
    drive->letter = static_cast<WCHAR>(towlower(letter));
    if (unixPath) {
        drive->mountPointOffset = sizeof(WineUnixDrive);
        std::memcpy(buffer.data() + sizeof(WineUnixDrive), unixPath, pathBytes);
    }
    BOOL done = DeviceIoControl(manager, WineDefineUnixDrive, buffer.data(),
                                static_cast<DWORD>(buffer.size()), nullptr, 0, nullptr, nullptr);
    CloseHandle(manager);
    return done != FALSE;
}

// The mount manager notes a drive's type in the prefix's registry and leaves
// the note when the drive is removed; a letter the prefix did not know before
// has its note removed with the drive.
constexpr wchar_t WineDrivesKey[] = L"Software\\Wine\\Drives";

std::wstring WineDriveValueName(wchar_t letter) {
    return std::wstring(1, static_cast<wchar_t>(towlower(letter))) + L":";
}

bool HasWineDriveNote(wchar_t letter) {
    return RegGetValueW(HKEY_LOCAL_MACHINE, WineDrivesKey, WineDriveValueName(letter).c_str(),
                        RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void RemoveWineDriveNote(wchar_t letter) {
    HKEY drives = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WineDrivesKey, 0, KEY_SET_VALUE, &drives) !=
        ERROR_SUCCESS)
        return;
    RegDeleteValueW(drives, WineDriveValueName(letter).c_str());
    RegCloseKey(drives);
}

bool Reaches(wchar_t letter) {
    std::wstring root = std::wstring(1, letter) + L":\\";
    DWORD attributes = GetFileAttributesW(root.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

wchar_t UnusedDriveLetter(wchar_t preferred) {
    for (wchar_t letter = preferred; letter >= L'D'; --letter) {
        std::wstring root = std::wstring(1, letter) + L":\\";
        if (GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR && !Reaches(letter))
            return letter;
    }
    return 0;
}

MappedDrive::MappedDrive(const std::wstring& folder, wchar_t preferred) {
    wchar_t letter = UnusedDriveLetter(preferred);
    if (!letter)
        return;
    std::wstring device = std::wstring(1, letter) + L":";
    if (DefineDosDeviceW(0, device.c_str(), folder.c_str())) {
        if (Reaches(letter)) {
            letter_ = letter;
            return;
        }
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
    }
    UnixFileName unixName = WineUnixFileName();
    hadWineNote_ = HasWineDriveNote(letter);
    char* unixPath = unixName ? unixName(folder.c_str()) : nullptr;
    bool defined = unixPath && AskWineMountManager(letter, unixPath);
    if (unixPath)
        HeapFree(GetProcessHeap(), 0, unixPath);
    if (defined && Reaches(letter)) {
        letter_ = letter;
        byWine_ = true;
    } else if (defined) {
        AskWineMountManager(letter, nullptr);
        if (!hadWineNote_)
            RemoveWineDriveNote(letter);
    }
}

MappedDrive::~MappedDrive() {
    if (!letter_)
        return;
    std::wstring device = std::wstring(1, letter_) + L":";
    if (byWine_) {
        AskWineMountManager(letter_, nullptr);
        if (!hadWineNote_)
            RemoveWineDriveNote(letter_);
    } else
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
}

} // namespace e2e
