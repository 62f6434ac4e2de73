#pragma once
// The snapshots of Kobachi.ini and ShellData.ini in the Backup folder beside
// them (snapshot_rules.h): one on each day the files change, taken before
// that day's first save; one before every page deletion, every restore and
// every drive-letter repair; the newest 30 kept. A snapshot is a copy, made
// once; it never makes a save fail.

#include "snapshot_rules.h"

#include <functional>
#include <string>
#include <vector>

class clsSnapshots {
public:
    using Clock = std::function<SnapshotTime()>;
    // The snapshots of the files in `folder`; `clock` gives the local time
    // (by default the system's).
    explicit clsSnapshots(std::wstring folder, Clock clock = {});

    std::wstring BackupFolder() const;

    // Before a save of either file: the day's snapshot when the day has
    // none yet. Once the day is known to have one, this does nothing more
    // than read the clock.
    void BeforeSave();

    enum class Taken { Taken, NothingToKeep, Failed };
    // A snapshot of the files as they are now; nothing is left of one that
    // failed. NothingToKeep: neither file is there (or both are empty).
    Taken Take();

    // The snapshots, the newest first, each read and summed up.
    std::vector<SnapshotListing> List() const;

    enum class Restore { Restored, Pending, Damaged, FilesLocked, NoSnapshotOfPresent, NotStarted };
    // Puts the snapshot in place of both files, after taking a snapshot of
    // them as they are. Only Restored and Pending change the files; Pending
    // leaves the rest to the next start.
    Restore RestoreSnapshot(const std::wstring& name);

    // At start, before the files are read: a restore cut short is completed
    // or rolled back (snapshot_rules.h).
    InterruptedRestore CompleteInterruptedRestore();

private:
    std::vector<std::wstring> Names() const;
    Restore RestoreListed(const std::wstring& name);
    Taken TakeNamed(std::wstring& name);
    void Prune(const std::wstring& taken) const;
    void RemoveSnapshot(const std::wstring& name) const;
    std::wstring SnapshotFolder(const std::wstring& name) const;

    std::wstring folder_;
    Clock clock_;
    int dayTried_ = 0; // yyyymmdd of the day whose snapshot is there or was tried
};
