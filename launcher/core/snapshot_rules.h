#pragma once
// Snapshots of the launcher's two INI files: dated copies of Kobachi.ini and
// ShellData.ini, each snapshot a folder of the Backup folder beside them
// named by the local time it was taken ("20260521-093015", "-2" and on for a
// second one in the same second). A snapshot folder holds the copies of the
// files that existed and were not empty, and Snapshot.ini, written last,
// which names each file's size or "none" for a file that was not there. A
// folder without it, or whose files do not match it, is damaged.
//
// Restoring puts both files back as one step: the snapshot's copies are
// staged beside the files ("<file>.new"), then a journal (Kobachi.restore)
// is moved into place, then each staged copy is moved over its file. A kill
// before the journal leaves the files as they were, and the next start
// removes what was staged; a kill after it leaves a journal, and the next
// start completes the restore from it. So the two files are either both as
// they were or both restored.
//
// Portable: the rules here work on names, bytes and the file operations
// given (PairFileOperations).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files a snapshot holds, in this order.
inline constexpr const wchar_t* SnapshotFiles[] = {L"Kobachi.ini", L"ShellData.ini"};
inline constexpr size_t SnapshotFileCount = std::size(SnapshotFiles);
inline constexpr const wchar_t* BackupFolderName = L"Backup";
inline constexpr const wchar_t* ManifestFileName = L"Snapshot.ini";
inline constexpr const wchar_t* RestoreJournalName = L"Kobachi.restore";
// Older snapshots than the newest 30 are removed.
inline constexpr size_t SnapshotsKept = 30;

struct SnapshotTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    auto operator<=>(const SnapshotTime&) const = default;
};

// "YYYYMMDD-HHMMSS", with "-N" for the Nth snapshot of one second (N > 1).
std::wstring SnapshotName(const SnapshotTime& time, int serial = 1);
struct SnapshotId {
    SnapshotTime Time;
    int Serial = 1;
    auto operator<=>(const SnapshotId&) const = default;
};
// Nothing for a name that no snapshot has: other folders are not ours.
std::optional<SnapshotId> ParseSnapshotName(std::wstring_view name);

// The name of a snapshot taken at `now` that none of `existing` has.
std::wstring NextSnapshotName(const std::vector<std::wstring>& existing, const SnapshotTime& now);
// Whether a snapshot of `existing` was taken on the day of `now`.
bool HasSnapshotOfDay(const std::vector<std::wstring>& existing, const SnapshotTime& now);
// The snapshots to remove so that the newest `kept` stay; `taken`, the one
// just made, stays whatever the clock says. Names of other folders are never
// among them.
std::vector<std::wstring> SnapshotsToRemove(const std::vector<std::wstring>& existing,
                                            const std::wstring& taken, size_t kept = SnapshotsKept);
// The snapshot names of `names`, the newest first.
std::vector<std::wstring> NewestFirst(const std::vector<std::wstring>& names);

// Snapshot.ini: each file's size, or nothing for a file the snapshot does not
// hold, in SnapshotFiles order.
struct SnapshotManifest {
    std::optional<std::uint64_t> Sizes[SnapshotFileCount];
    bool operator==(const SnapshotManifest& other) const;
};
std::string ManifestText(const SnapshotManifest& manifest);
std::optional<SnapshotManifest> ParseManifest(std::string_view bytes);

// What the restore list shows of a snapshot.
struct SnapshotSummary {
    bool Damaged = true;
    int Pages = 0;   // PageNum of its Kobachi.ini (9 without one)
    int Buttons = 0; // the occupied slots of those pages in its ShellData.ini
};
// The snapshot's files as read, nothing for a file that is not there or
// cannot be read. Damaged: no manifest, one that does not parse, a file it
// names missing or of another size, a file that is no INI text, or no file
// at all.
SnapshotSummary SummarizeSnapshot(const std::optional<std::string>& manifest,
                                  const std::optional<std::string> (&files)[SnapshotFileCount]);
// Text as the INI files hold it: no NUL byte, and every line blank, a
// comment (";"), a section header ("[") or a key with "=".
bool IsIniText(std::string_view bytes);

struct SnapshotListing {
    std::wstring Name;
    SnapshotId Id;
    SnapshotSummary Summary;
};

// The file operations a restore needs. Each gives whether it was done.
class PairFileOperations {
public:
    virtual ~PairFileOperations() = default;
    virtual bool Exists(const std::wstring& path) = 0;
    virtual std::optional<std::string> Read(const std::wstring& path) = 0;
    // Writes `to` anew (replacing it) and flushes it to the disk.
    virtual bool CopyFlushed(const std::wstring& from, const std::wstring& to) = 0;
    virtual bool WriteFlushed(const std::wstring& path, const std::string& bytes) = 0;
    // Moves `from` over `to` in one step.
    virtual bool MoveReplacing(const std::wstring& from, const std::wstring& to) = 0;
    // True once the file is gone, also when it never was there.
    virtual bool Remove(const std::wstring& path) = 0;
    // The file as it is becomes `backup`, as a save keeps it (an empty or
    // missing file leaves the backup alone). Failing does not matter.
    virtual void KeepAsBackup(const std::wstring& path, const std::wstring& backup) = 0;
};

enum class PairRestore {
    Restored,
    NotStarted, // nothing was changed: the files are as they were
    Pending,    // the journal is in place; the next start completes it
};
// Puts the snapshot in `snapshotFolder` (whose manifest is given) in place
// of the files in `folder`. Each file keeps its state before the restore as
// "<file>.bak", as a save does; a file the snapshot does not hold is
// removed, its backup with it, so that the next start does not take it for
// a file a crash lost.
PairRestore RestoreFilePair(PairFileOperations& files, const std::wstring& folder,
                            const std::wstring& snapshotFolder, const SnapshotManifest& manifest);

enum class InterruptedRestore {
    None,
    Completed,  // a journal was found: the restore was finished
    RolledBack, // staged copies without a journal: removed, the files as they were
    Pending,    // a journal was found and could not be finished yet
};
// At start, before the files are read.
InterruptedRestore CompleteInterruptedRestore(PairFileOperations& files,
                                              const std::wstring& folder);
