#include "snapshots.h"

#include "scoped_handle.h"

#include <windows.h>

#include <algorithm>
#include <exception>

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The INI files are small; anything larger is not one of ours.
constexpr ULONGLONG LargestFile = 512ull << 20;

SnapshotTime LocalTime() {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> ReadWhole(const std::wstring& path) {
    ScopedFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.Get(), &size) ||
        static_cast<ULONGLONG>(size.QuadPart) > LargestFile)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return std::nullopt;
    return bytes;
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ScopedFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD written = 0;
    if (!bytes.empty() && (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                      &written, nullptr) ||
                           written != bytes.size()))
        return false;
    return FlushFileBuffers(file.Get()) != FALSE;
}

bool RemoveFile(const std::wstring& path) {
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (DeleteFileW(path.c_str()))
        return true;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The files of the launcher's folder, as a save treats them.
class FolderFiles : public PairFileOperations {
public:
    bool Exists(const std::wstring& path) override { return IsFile(path); }
    std::optional<std::string> Read(const std::wstring& path) override { return ReadWhole(path); }
    bool CopyFlushed(const std::wstring& from, const std::wstring& to) override {
        std::optional<std::string> bytes = ReadWhole(from);
        return bytes && WriteWhole(to, *bytes);
    }
    bool WriteFlushed(const std::wstring& path, const std::string& bytes) override {
        return WriteWhole(path, bytes);
    }
    // A program that reads the file for a moment without delete sharing
    // holds the move up: it is tried again for a little while.
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override {
        constexpr int Attempts = 10;
        for (int attempt = 1;; ++attempt) {
            if (MoveFileExW(from.c_str(), to.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return true;
            DWORD error = GetLastError();
            if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) ||
                attempt == Attempts)
                return false;
            Sleep(10);
        }
    }
    bool Remove(const std::wstring& path) override { return RemoveFile(path); }
    void KeepAsBackup(const std::wstring& path, const std::wstring& backup) override {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
            (data.nFileSizeLow == 0 && data.nFileSizeHigh == 0))
            return;
        RemoveFile(backup);
        if (!CreateHardLinkW(backup.c_str(), path.c_str(), nullptr))
            CopyFileW(path.c_str(), backup.c_str(), FALSE);
    }
};

// A file that a restore cannot replace: read-only (respected as a save
// respects it), or held by another program without write sharing.
bool IsLocked(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return true;
    ScopedFileHandle probe(
        CreateFileW(path.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    return !probe;
}

int DayOf(const SnapshotTime& time) {
    return time.Year * 10000 + time.Month * 100 + time.Day;
}

} // namespace

clsSnapshots::clsSnapshots(std::wstring folder, Clock clock)
    : folder_(std::move(folder)), clock_(clock ? std::move(clock) : Clock(LocalTime)) {}

std::wstring clsSnapshots::BackupFolder() const {
    return folder_ + L"\\" + BackupFolderName;
}

std::wstring clsSnapshots::SnapshotFolder(const std::wstring& name) const {
    return BackupFolder() + L"\\" + name;
}

std::vector<std::wstring> clsSnapshots::Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found = {};
    ScopedFindHandle search(FindFirstFileW((BackupFolder() + L"\\*").c_str(), &found));
    if (!search)
        return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            ParseSnapshotName(found.cFileName))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search.Get(), &found));
    return names;
}

void clsSnapshots::BeforeSave() {
    SnapshotTime now = clock_();
    if (DayOf(now) == dayTried_)
        return;
    // Tried once a day: a snapshot that cannot be made does not slow every
    // save of the day with another attempt.
    dayTried_ = DayOf(now);
    try {
        if (!HasSnapshotOfDay(Names(), now))
            Take();
    } catch (const std::exception&) {
        // no snapshot today; the save goes ahead
    }
}

// A store too large to be held twice in memory makes no snapshot, and the
// save or command it comes before goes ahead.
clsSnapshots::Taken clsSnapshots::Take() {
    try {
        std::wstring name;
        Taken taken = TakeNamed(name);
        if (taken == Taken::Taken)
            Prune(name);
        return taken;
    } catch (const std::exception&) {
        return Taken::Failed;
    }
}

// The copies first, the manifest last: a snapshot cut short has none and
// counts as damaged.
clsSnapshots::Taken clsSnapshots::TakeNamed(std::wstring& name) {
    std::optional<std::string> files[SnapshotFileCount];
    SnapshotManifest manifest;
    bool anything = false;
    for (size_t file = 0; file < SnapshotFileCount; ++file) {
        files[file] = ReadWhole(folder_ + L"\\" + SnapshotFiles[file]);
        if (files[file] && files[file]->empty())
            files[file].reset(); // an empty file is no state to go back to
        if (files[file]) {
            manifest.Sizes[file] = files[file]->size();
            anything = true;
        }
    }
    if (!anything)
        return Taken::NothingToKeep;

    CreateDirectoryW(BackupFolder().c_str(), nullptr);
    std::vector<std::wstring> names = Names();
    for (;;) {
        name = NextSnapshotName(names, clock_());
        if (CreateDirectoryW(SnapshotFolder(name).c_str(), nullptr))
            break;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return Taken::Failed;
        names.push_back(name); // a folder of that name that is no snapshot of ours
    }
    bool written = true;
    for (size_t file = 0; file < SnapshotFileCount && written; ++file)
        if (files[file])
            written = WriteWhole(SnapshotFolder(name) + L"\\" + SnapshotFiles[file], *files[file]);
    written = written &&
              WriteWhole(SnapshotFolder(name) + L"\\" + ManifestFileName, ManifestText(manifest));
    if (written)
        return Taken::Taken;
    RemoveSnapshot(name);
    return Taken::Failed;
}

void clsSnapshots::Prune(const std::wstring& taken) const {
    for (const std::wstring& name : SnapshotsToRemove(Names(), taken))
        RemoveSnapshot(name);
}

// Only the files a snapshot holds: a folder that holds more (something put
// there by hand) keeps it, and stays.
void clsSnapshots::RemoveSnapshot(const std::wstring& name) const {
    std::wstring folder = SnapshotFolder(name);
    RemoveFile(folder + L"\\" + ManifestFileName);
    for (const wchar_t* file : SnapshotFiles)
        RemoveFile(folder + L"\\" + file);
    RemoveDirectoryW(folder.c_str());
}

std::vector<SnapshotListing> clsSnapshots::List() const {
    std::vector<SnapshotListing> listing;
    for (const std::wstring& name : NewestFirst(Names())) {
        std::wstring folder = SnapshotFolder(name);
        std::optional<std::string> files[SnapshotFileCount];
        for (size_t file = 0; file < SnapshotFileCount; ++file)
            files[file] = ReadWhole(folder + L"\\" + SnapshotFiles[file]);
        std::optional<std::string> manifest = ReadWhole(folder + L"\\" + ManifestFileName);
        listing.push_back({name, *ParseSnapshotName(name), SummarizeSnapshot(manifest, files)});
    }
    return listing;
}

clsSnapshots::Restore clsSnapshots::RestoreSnapshot(const std::wstring& name) {
    try {
        return RestoreListed(name);
    } catch (const std::exception&) {
        // Memory ran out before the journal: what was staged goes at the
        // next start, and the files are as they were.
        return Restore::NotStarted;
    }
}

clsSnapshots::Restore clsSnapshots::RestoreListed(const std::wstring& name) {
    std::vector<SnapshotListing> listing = List();
    auto chosen = std::find_if(listing.begin(), listing.end(),
                               [&](const SnapshotListing& entry) { return entry.Name == name; });
    std::optional<std::string> manifestBytes =
        ReadWhole(SnapshotFolder(name) + L"\\" + ManifestFileName);
    std::optional<SnapshotManifest> manifest =
        manifestBytes ? ParseManifest(*manifestBytes) : std::nullopt;
    if (chosen == listing.end() || chosen->Summary.Damaged || !manifest)
        return Restore::Damaged;
    for (const wchar_t* file : SnapshotFiles)
        if (IsLocked(folder_ + L"\\" + file))
            return Restore::FilesLocked;
    // The present files first, so that the restore can be taken back; it is
    // not pruned before the restore, which might remove the one chosen.
    std::wstring present;
    if (TakeNamed(present) == Taken::Failed)
        return Restore::NoSnapshotOfPresent;
    FolderFiles files;
    PairRestore result = RestoreFilePair(files, folder_, SnapshotFolder(name), *manifest);
    if (!present.empty())
        Prune(present);
    switch (result) {
    case PairRestore::Restored:
        return Restore::Restored;
    case PairRestore::Pending:
        return Restore::Pending;
    default:
        return Restore::NotStarted;
    }
}

InterruptedRestore clsSnapshots::CompleteInterruptedRestore() {
    FolderFiles files;
    return ::CompleteInterruptedRestore(files, folder_);
}
