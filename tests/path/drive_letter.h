#pragma once
// A drive letter of a test's own, given back when the object goes: one that
// reaches a folder of the test, or (under Wine) a CD-ROM drive without a disc,
// a drive root that the system lists but that is no folder. On Windows the
// letter is a DOS device (DefineDosDeviceW); under Wine, whose drives are the
// host's, its mount manager makes and removes it, as winecfg does.

#include "folder_link.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <string>
#include <vector>

class TestDrive {
public:
    enum class Kind { Folder, EmptyCdDrive };

    // `root` is "X:\"; `folder` the folder it reaches (Kind::Folder only).
    TestDrive(const std::wstring& root, Kind kind, const std::wstring& folder = {})
        : letter_(root.substr(0, 2)) {
        if (IsWine()) {
            hadWineNote_ = HasWineNote();
            made_ = DefineOnWine(kind == Kind::Folder ? DRIVE_FIXED : DRIVE_CDROM,
                                 kind == Kind::Folder ? HostPath(folder) : NowhereOnTheHost());
        } else if (kind == Kind::Folder)
            made_ = DefineDosDeviceW(0, letter_.c_str(), folder.c_str()) != FALSE;
        folder_ = folder;
    }
    ~TestDrive() {
        if (!made_)
            return;
        if (IsWine()) {
            DefineOnWine(DRIVE_NO_ROOT_DIR, {});
            if (!hadWineNote_)
                RemoveWineNote();
        } else
            DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, letter_.c_str(),
                             folder_.c_str());
    }
    TestDrive(const TestDrive&) = delete;
    TestDrive& operator=(const TestDrive&) = delete;

    bool IsMade() const { return made_; }

    static bool IsWine() {
        return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    }

private:
    // Wine's mount manager (include/ddk/mountmgr.h of Wine).
    static constexpr DWORD DefineUnixDrive =
        CTL_CODE(0x6D, 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
    struct UnixDrive {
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

    // The mount manager notes a drive's type in the prefix's registry and
    // leaves the note when the drive goes: a note the prefix did not have
    // before goes with the drive.
    static constexpr const wchar_t* WineDrivesKey = L"Software\\Wine\\Drives";
    std::wstring WineNoteName() const {
        return std::wstring(1, static_cast<wchar_t>(towlower(letter_[0]))) + L":";
    }
    bool HasWineNote() const {
        return RegGetValueW(HKEY_LOCAL_MACHINE, WineDrivesKey, WineNoteName().c_str(), RRF_RT_ANY,
                            nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    void RemoveWineNote() const {
        HKEY drives = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, WineDrivesKey, 0, KEY_SET_VALUE, &drives) !=
            ERROR_SUCCESS)
            return;
        RegDeleteValueW(drives, WineNoteName().c_str());
        RegCloseKey(drives);
    }

    static std::string NowhereOnTheHost() {
        return "/nonexistent-kobachi-cd-" + std::to_string(GetCurrentProcessId());
    }

    bool DefineOnWine(ULONG type, const std::string& mountPoint) const {
        HANDLE manager =
            CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (manager == INVALID_HANDLE_VALUE)
            return false;
        const size_t pointBytes = mountPoint.empty() ? 0 : mountPoint.size() + 1;
        std::vector<char> request(sizeof(UnixDrive) + pointBytes);
        auto* drive = reinterpret_cast<UnixDrive*>(request.data());
        drive->size = static_cast<ULONG>(request.size());
        drive->type = type;
        drive->letter = static_cast<WCHAR>(towlower(letter_[0]));
        drive->mountPointOffset = pointBytes ? sizeof(UnixDrive) : 0;
        if (pointBytes)
            std::memcpy(request.data() + sizeof(UnixDrive), mountPoint.c_str(), pointBytes);
        DWORD returned = 0;
        BOOL done =
            DeviceIoControl(manager, DefineUnixDrive, request.data(),
                            static_cast<DWORD>(request.size()), nullptr, 0, &returned, nullptr);
        CloseHandle(manager);
        return done != FALSE;
    }

    std::wstring letter_; // "X:"
    std::wstring folder_;
    bool made_ = false;
    bool hadWineNote_ = false;
};
