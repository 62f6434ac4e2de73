#pragma once
// A drive letter that names a folder for the time of a test, as a USB stick
// or a synced folder comes back under another letter. On Windows the letter
// is a substitute drive (DefineDosDevice, as `subst` makes). Wine keeps its
// drives as links in the prefix's dosdevices folder, which its mount manager
// makes and removes; a substitute drive of Wine's does not reach the file
// system, so there the letter is asked of the mount manager. The letter goes
// when the object does, with the note of it in the prefix's registry.

#include <windows.h>

#include <string>

namespace e2e {

class MappedDrive {
public:
    // Maps the first letter from `preferred` down to D that names no drive
    // now to `folder`, which must exist.
    explicit MappedDrive(const std::wstring& folder, wchar_t preferred = L'X');
    ~MappedDrive();
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    bool IsMapped() const { return letter_ != 0; }
    wchar_t Letter() const { return letter_; }
    // "X:"
    std::wstring Root() const { return std::wstring(1, letter_) + L":"; }

private:
    wchar_t letter_ = 0;
    bool byWine_ = false;
    bool hadWineNote_ = false; // the prefix's registry knew the letter before
};

// A letter from `preferred` down to D that names no drive now, or 0.
wchar_t UnusedDriveLetter(wchar_t preferred);

} // namespace e2e
