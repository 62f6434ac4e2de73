/*
 * Finds a free drive letter and ties it to a folder, first as a DOS device and, if that does not
 * lead to a directory, through Wine's drive mapping. The constructor records which way worked and
 * the destructor undoes that same way. A letter of 0 means that nothing is mapped and nothing has
 * to be undone.
 */
#include "mapped_drive.h"

#include "wine_drives.h"

namespace e2e {

namespace {

using UnixFileName = char*(CDECL*)(LPCWSTR);

UnixFileName WineUnixFileName() {
    return reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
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
        // The letter must pass both tests, since a letter that opens as a directory is in use
        // whatever its drive type says.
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
        // Takes the definition back before the same letter is tried through Wine.
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
    }
    UnixFileName unixName = WineUnixFileName();
    // Has to be read before the drive is defined: a note that was there already stays when the
    // mapping is removed.
    hadWineNote_ = HasWineDriveNote(letter);
    char* unixPath = unixName ? unixName(folder.c_str()) : nullptr;
    bool defined = unixPath && DefineWineDrive(letter, DRIVE_FIXED, unixPath);
    // The path was allocated on the process heap for the caller, who has to free it.
    if (unixPath)
        HeapFree(GetProcessHeap(), 0, unixPath);
    if (defined && Reaches(letter)) {
        letter_ = letter;
        byWine_ = true;
    } else if (defined) {
        DefineWineDrive(letter, DRIVE_FIXED, nullptr);
        if (!hadWineNote_)
            RemoveWineDriveNote(letter);
    }
}

MappedDrive::~MappedDrive() {
    if (!letter_)
        return;
    std::wstring device = std::wstring(1, letter_) + L":";
    if (byWine_) {
        DefineWineDrive(letter_, DRIVE_FIXED, nullptr);
        if (!hadWineNote_)
            RemoveWineDriveNote(letter_);
    } else
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
}

} // namespace e2e
