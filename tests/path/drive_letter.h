#pragma once
// A drive letter of a test's own, given back when the object goes: one that
// reaches a folder of the test, or (under Wine) a CD-ROM drive without a disc,
// a drive root that the system lists but that is no folder. On Windows the
// letter is a DOS device (DefineDosDeviceW); under Wine, whose drives are the
// host's, its mount manager makes and removes it, as winecfg does.

#include "folder_link.h"
#include "wine_drives.h"

#include <windows.h>

#include <string>

class TestDrive {
public:
    enum class Kind { Folder, EmptyCdDrive };

    // `root` is "X:\"; `folder` the folder it reaches (Kind::Folder only).
    TestDrive(const std::wstring& root, Kind kind, const std::wstring& folder = {})
        : letter_(root.substr(0, 2)) {
        if (IsWine()) {
            hadWineNote_ = e2e::HasWineDriveNote(letter_[0]);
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
                e2e::RemoveWineDriveNote(letter_[0]);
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
    static std::string NowhereOnTheHost() {
        return "/nonexistent-kobachi-cd-" + std::to_string(GetCurrentProcessId());
    }

    bool DefineOnWine(ULONG type, const std::string& mountPoint) const {
        return e2e::DefineWineDrive(letter_[0], type,
                                    mountPoint.empty() ? nullptr : mountPoint.c_str());
    }

    std::wstring letter_; // "X:"
    std::wstring folder_;
    bool made_ = false;
    bool hadWineNote_ = false;
};
