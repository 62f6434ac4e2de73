// The snapshots of the INI files on a real folder under Wine: taken before
// the first save of a day and not again that day, the newest 30 kept and
// nothing else removed, a damaged one found out, a restore of both files with
// a snapshot of the present ones first, a file another program holds
// refusing it, and a restore cut short completed or rolled back by the next
// start. The launcher's own clock is the test's.

#include "launcher_state.h"
#include "snapshots.h"

#include "../path/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

namespace {

// PageNum=2 and the one existing button of Store1 are what the summaries of a snapshot of these
// files count. The texts are compared byte by byte, so the line ends matter.
const std::string Settings1 = "[Kobachi]\r\nVersion=1.00\r\n[Settings]\r\nPageNum=2\r\n";
const std::string Store1 = "[00_00]\r\nName=first\r\nExistence=True\r\n";

// Every test starts with both files in place and no Backup folder. Tests move the time by changing
// now, also for a launcher that already runs.
class Snapshots : public ::testing::Test {
protected:
    void SetUp() override {
        folder.MakeFile(L"Kobachi.ini", Settings1);
        folder.MakeFile(L"ShellData.ini", Store1);
    }

    // The snapshot folders of Backup, by name.
    std::vector<std::wstring> Taken() const {
        // Names every folder in Backup, also those that are no snapshots. The date and time are
        // written with leading zeros, so sorting by name sorts by time and back() is the newest.
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found = {};
        HANDLE search = FindFirstFileW((folder / L"Backup\\*").c_str(), &found);
        // Backup may not exist yet, which is the same as having no snapshots.
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            std::wstring name = found.cFileName;
            if (name != L"." && name != L".." &&
                (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(name);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        // The order in which FindNextFileW returns entries depends on the file system, so it can't
        // be relied on.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string InSnapshot(const std::wstring& name, const std::wstring& file) const {
        return folder.Read(L"Backup\\" + name + L"\\" + file);
    }
    // A snapshot as the launcher writes it, of these files.
    void MakeSnapshot(const std::wstring& name, const std::string& settings,
                      const std::string& store) const {
        // The manifest records the size of each file, settings at 0 and store at 1. Tests damage a
        // snapshot by changing a file afterwards, so that it no longer agrees with its manifest.
        SnapshotManifest manifest;
        manifest.Sizes[0] = settings.size();
        manifest.Sizes[1] = store.size();
        folder.MakeFile(L"Backup\\" + name + L"\\Kobachi.ini", settings);
        folder.MakeFile(L"Backup\\" + name + L"\\ShellData.ini", store);
        folder.MakeFile(L"Backup\\" + name + L"\\Snapshot.ini", ManifestText(manifest));
    }

    TempFolder folder;
    SnapshotTime now{2026, 5, 21, 9, 30, 15};
    // Captures the fixture and not the value, so each call returns what now holds at that moment.
    clsSnapshots::Clock clock = [this] { return now; };
};

} // namespace

TEST_F(Snapshots, TheFirstSaveOfADayTakesOneOfTheFilesAsTheyWereBeforeIt) {
    clsLauncher launcher(folder.Path(), clock);
    // The snapshot has to be made before this save reaches the disk: it must still hold
    // Name=first.
    ASSERT_TRUE(launcher.ShellDataIni.SaveSetting(L"00_00", L"Name", L"second"));
    ASSERT_EQ(Taken(), std::vector<std::wstring>{L"20260521-093015"});
    EXPECT_EQ(InSnapshot(L"20260521-093015", L"Kobachi.ini"), Settings1);
    EXPECT_EQ(InSnapshot(L"20260521-093015", L"ShellData.ini"), Store1);

    // Later saves of the day, of either file, take none.
    now.Hour = 18;
    // Nine hours later but the same date, and the settings file this time: the two files share one
    // snapshot a day.
    ASSERT_TRUE(launcher.SettingsIni.SaveSetting(L"Settings", L"PageNum", L"3"));
    ASSERT_TRUE(launcher.ShellDataIni.SaveSetting(L"00_00", L"Name", L"third"));
    EXPECT_EQ(Taken().size(), 1u);
    // A batch that changes nothing writes nothing and takes nothing.
    now.Day = 22;
    { clsIniFileManager::Batch nothing(launcher.ShellDataIni); }
    EXPECT_EQ(Taken().size(), 1u);

    // The first real change of the 22nd. The empty batch before it must not have used up the day's
    // snapshot.
    ASSERT_TRUE(launcher.ShellDataIni.SaveSetting(L"00_00", L"Name", L"fourth"));
    std::vector<std::wstring> taken = Taken();
    ASSERT_EQ(taken.size(), 2u);
    // The hour is still the 18 set above, hence 183015.
    EXPECT_EQ(taken.back(), L"20260522-183015");
    // The state the 21st ended with, not the "fourth" that is being saved.
    EXPECT_NE(InSnapshot(taken.back(), L"ShellData.ini").find("Name=third"), std::string::npos);

    std::vector<SnapshotListing> listing = launcher.Snapshots.List();
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(listing[0].Name, L"20260522-183015") << "the newest first";
    EXPECT_FALSE(listing[0].Summary.Damaged);
    // PageNum was saved as 3 after the first snapshot, so only the newer one counts three pages.
    EXPECT_EQ(listing[0].Summary.Pages, 3);
    EXPECT_EQ(listing[1].Summary.Pages, 2);
    EXPECT_EQ(listing[1].Summary.Buttons, 1);
}

TEST_F(Snapshots, ADayThatHasOneAlreadyTakesNoSecondAtItsFirstSave) {
    // Made before the launcher exists, so it can know of this snapshot only from the folder in
    // Backup and not from anything it did itself.
    MakeSnapshot(L"20260521-000001", Settings1, Store1); // made by an earlier run today
    clsLauncher launcher(folder.Path(), clock);
    ASSERT_TRUE(launcher.ShellDataIni.SaveSetting(L"00_00", L"Name", L"second"));
    EXPECT_EQ(Taken(), std::vector<std::wstring>{L"20260521-000001"});
}

TEST_F(Snapshots, NothingIsTakenOfFilesThatAreNotThereAndEmptyOnesAreLeftOut) {
    DeleteFileW((folder / L"Kobachi.ini").c_str());
    DeleteFileW((folder / L"ShellData.ini").c_str());
    clsSnapshots snapshots(folder.Path(), clock);
    // With neither file there, Take must not leave an empty folder behind, which would look like a
    // snapshot.
    EXPECT_EQ(snapshots.Take(), clsSnapshots::Taken::NothingToKeep);
    EXPECT_TRUE(Taken().empty());

    folder.MakeFile(L"Kobachi.ini", Settings1);
    folder.MakeFile(L"ShellData.ini", "");
    EXPECT_EQ(snapshots.Take(), clsSnapshots::Taken::Taken);
    ASSERT_EQ(Taken().size(), 1u);
    // An empty file is not copied, and the manifest says "none" for it. That keeps a file left out
    // on purpose apart from one that got lost, so the snapshot is not damaged.
    EXPECT_FALSE(folder.Exists(L"Backup\\" + Taken()[0] + L"\\ShellData.ini"));
    // Settings1 has 48 bytes, so its line reads Kobachi.ini=48.
    EXPECT_EQ(InSnapshot(Taken()[0], L"Snapshot.ini"),
              "[Snapshot]\r\nKobachi.ini=" + std::to_string(Settings1.size()) +
                  "\r\nShellData.ini=none\r\n");
    EXPECT_FALSE(snapshots.List()[0].Summary.Damaged);
}

TEST_F(Snapshots, TheNewestThirtyStayAndFoldersOfOthersAreLeftAlone) {
    for (int day = 1; day <= 30; ++day)
        MakeSnapshot(SnapshotName({2026, 4, day, 12, 0, 0}), Settings1, Store1);
    folder.MakeFile(L"Backup\\my notes\\keep.txt", "mine");
    // An old snapshot that holds a file of someone else's stays, that file too.
    folder.MakeFile(L"Backup\\20260401-120000\\keep.txt", "mine");
    clsSnapshots snapshots(folder.Path(), clock);

    // The clock stands still, so both calls want the same name. The suffix of the second sorts
    // after the plain name, which keeps it the newer one.
    ASSERT_EQ(snapshots.Take(), clsSnapshots::Taken::Taken);
    ASSERT_EQ(snapshots.Take(), clsSnapshots::Taken::Taken); // the same second: "-2"
    std::vector<std::wstring> taken = Taken();
    // 30 of April and two of today make 32, so the two oldest have to go: the 1st and the 2nd. The
    // 3rd is the oldest that stays, and "my notes" does not count towards the thirty.
    EXPECT_EQ(std::count(taken.begin(), taken.end(), L"20260402-120000"), 0);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), L"20260403-120000"), 1);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), L"20260521-093015-2"), 1);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), L"my notes"), 1);
    EXPECT_EQ(folder.Read(L"Backup\\20260401-120000\\keep.txt"), "mine");
    // The snapshot's own files are removed even though the folder has to stay for the sake of
    // keep.txt.
    EXPECT_FALSE(folder.Exists(L"Backup\\20260401-120000\\Kobachi.ini"));
    // 28 of April and the two of today, and the one that could not go,
    // damaged now.
    std::vector<SnapshotListing> listing = snapshots.List();
    ASSERT_EQ(listing.size(), 31u);
    // The rest of the folder keeps its snapshot name, so it is still listed, and as the oldest it
    // comes last.
    EXPECT_EQ(listing.back().Name, L"20260401-120000");
    EXPECT_TRUE(listing.back().Summary.Damaged);
}

TEST_F(Snapshots, ASnapshotThatDoesNotParseIsListedDamagedAndIsNotRestored) {
    MakeSnapshot(L"20260520-120000", Settings1, Store1);
    // Leaves 10 of 37 bytes, while the manifest still says 37.
    folder.MakeFile(L"Backup\\20260520-120000\\ShellData.ini", Store1.substr(0, 10)); // cut short
    MakeSnapshot(L"20260519-120000", Settings1, Store1);
    // Both INI files are whole here, but without a manifest nothing says what the snapshot should
    // hold, so it counts as damaged too.
    DeleteFileW((folder / L"Backup\\20260519-120000\\Snapshot.ini").c_str()); // taking it was cut
    clsSnapshots snapshots(folder.Path(), clock);

    std::vector<SnapshotListing> listing = snapshots.List();
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_TRUE(listing[0].Summary.Damaged);
    EXPECT_TRUE(listing[1].Summary.Damaged);
    // Damage is found before anything else happens: the present files stay as they are and no
    // snapshot of them is taken.
    EXPECT_EQ(snapshots.RestoreSnapshot(L"20260520-120000"), clsSnapshots::Restore::Damaged);
    EXPECT_EQ(folder.Read(L"ShellData.ini"), Store1);
    EXPECT_EQ(Taken().size(), 2u) << "nothing was taken for a restore that was refused";
}

TEST_F(Snapshots, RestoringPutsBothFilesBackAfterASnapshotOfThePresentOnes) {
    const std::string settings0 = "[Settings]\r\nPageNum=9\r\n";
    const std::string store0 = "[05_00]\r\nName=deleted by mistake\r\nExistence=True\r\n";
    MakeSnapshot(L"20260520-120000", settings0, store0);
    clsLauncher launcher(folder.Path(), clock);
    // Makes the launcher read the old settings before the restore, so the 9 at the end must come
    // from reading the file again.
    ASSERT_EQ(launcher.SettingsIni.GetSetting(L"Settings", L"PageNum"), L"2");

    ASSERT_EQ(launcher.Snapshots.RestoreSnapshot(L"20260520-120000"),
              clsSnapshots::Restore::Restored);
    EXPECT_EQ(folder.Read(L"Kobachi.ini"), settings0);
    EXPECT_EQ(folder.Read(L"ShellData.ini"), store0);
    // The replaced files stay beside the restored ones as .bak, in addition to the snapshot of
    // them.
    EXPECT_EQ(folder.Read(L"Kobachi.ini.bak"), Settings1);
    EXPECT_EQ(folder.Read(L"ShellData.ini.bak"), Store1);
    EXPECT_EQ(InSnapshot(L"20260521-093015", L"ShellData.ini"), Store1) << "the present, first";
    EXPECT_EQ(InSnapshot(L"20260520-120000", L"ShellData.ini"), store0) << "the chosen one stays";
    // The staged copies and the journal must be gone after a restore, as the next start would take
    // them for one that was cut short.
    for (const wchar_t* leftover : {L"Kobachi.ini.new", L"ShellData.ini.new", L"Kobachi.restore"})
        EXPECT_FALSE(folder.Exists(leftover)) << leftover;
    // The files were replaced beneath the launcher, so its settings are read again before they are
    // compared.
    launcher.SettingsIni.ReadAgain();
    EXPECT_EQ(launcher.SettingsIni.GetSetting(L"Settings", L"PageNum"), L"9");

    // And back again, through the snapshot the restore took.
    ASSERT_EQ(launcher.Snapshots.RestoreSnapshot(L"20260521-093015"),
              clsSnapshots::Restore::Restored);
    EXPECT_EQ(folder.Read(L"ShellData.ini"), Store1);
}

TEST_F(Snapshots, AFileAnotherProgramHoldsRefusesTheRestoreAndChangesNothing) {
    MakeSnapshot(L"20260520-120000", "[Settings]\r\n", "[00_00]\r\n");
    // Others may still read the store but not replace it. The settings file is free, yet it must
    // stay unchanged as well: a restore puts back both files or neither.
    HANDLE held = CreateFileW((folder / L"ShellData.ini").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    clsSnapshots snapshots(folder.Path(), clock);
    EXPECT_EQ(snapshots.RestoreSnapshot(L"20260520-120000"), clsSnapshots::Restore::FilesLocked);
    CloseHandle(held);
    EXPECT_EQ(folder.Read(L"Kobachi.ini"), Settings1);
    EXPECT_EQ(folder.Read(L"ShellData.ini"), Store1);

    // The other way for a file to refuse, and on the other file: now the store is free and the
    // settings are read-only.
    SetFileAttributesW((folder / L"Kobachi.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(snapshots.RestoreSnapshot(L"20260520-120000"), clsSnapshots::Restore::FilesLocked);
    // Left read-only, the file would refuse later writes and DeleteFileW.
    SetFileAttributesW((folder / L"Kobachi.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder.Read(L"Kobachi.ini"), Settings1);
    // Just the snapshot made above: the two refused restores left none of their own.
    EXPECT_EQ(Taken().size(), 1u);
}

// The states a kill can leave, as the next start finds them on disk.
TEST_F(Snapshots, TheNextStartCompletesARestoreWithAJournalAndRollsBackOneWithout) {
    const std::string restoredSettings = "[Settings]\r\nPageNum=5\r\n";
    const std::string restoredStore = "[00_00]\r\nName=restored\r\n";
    // The journal decides the direction. Without it no file has been moved yet, so dropping the
    // staged copies leaves the old pair. With it both copies were complete, so the moves still
    // missing are carried out. Either way the two files belong together afterwards.
    struct Case {
        const char* what;
        bool journal;
        bool settingsStaged; // Kobachi.ini.new still there (else moved, or never made)
        bool storeStaged;
        bool settingsRestored; // what the files are afterwards
    } cases[] = {
        {"killed while staging", false, true, false, false},
        {"killed after staging, before the journal", false, true, true, false},
        {"killed after the journal", true, true, true, true},
        {"killed between the two moves", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A journal without the staged settings means their move was already done, so Kobachi.ini
        // has to hold the restored text from the start.
        folder.MakeFile(L"Kobachi.ini",
                        c.journal && !c.settingsStaged ? restoredSettings : Settings1);
        // All cases share one folder, so both files are written anew for each; the check for
        // leftovers keeps one case from reaching into the next.
        folder.MakeFile(L"ShellData.ini", Store1);
        if (c.settingsStaged)
            folder.MakeFile(L"Kobachi.ini.new", restoredSettings);
        if (c.storeStaged)
            folder.MakeFile(L"ShellData.ini.new", restoredStore);
        // Names both files even where the settings were moved already. Completing must take the
        // missing Kobachi.ini.new as done and not as a failure.
        if (c.journal)
            folder.MakeFile(L"Kobachi.restore",
                            "[Restore]\r\nKobachi.ini=replace\r\nShellData.ini=replace\r\n");
        // A new object has no memory of the restore, just as after a restart, and has to judge by
        // the files alone.
        clsSnapshots snapshots(folder.Path(), clock);

        EXPECT_EQ(snapshots.CompleteInterruptedRestore(),
                  c.journal ? InterruptedRestore::Completed : InterruptedRestore::RolledBack);
        EXPECT_EQ(folder.Read(L"Kobachi.ini"), c.settingsRestored ? restoredSettings : Settings1);
        EXPECT_EQ(folder.Read(L"ShellData.ini"), c.settingsRestored ? restoredStore : Store1);
        for (const wchar_t* leftover :
             {L"Kobachi.ini.new", L"ShellData.ini.new", L"Kobachi.restore"})
            EXPECT_FALSE(folder.Exists(leftover)) << leftover;
        // A second call finds nothing to do, so the first has cleared away every sign of the
        // interrupted restore.
        EXPECT_EQ(snapshots.CompleteInterruptedRestore(), InterruptedRestore::None);
    }
}
