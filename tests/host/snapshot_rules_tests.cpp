// The snapshots' names, which of them stay, what the restore list shows of
// one, and the restore of both INI files as one step, killed after every
// operation it makes and then completed or rolled back as the next start
// does.

#include "snapshot_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>

namespace {

// Exercises the snapshot rules on plain texts and on a folder held in memory, with no real clock
// or disk. The first tests feed fixed times and names to the naming and removal rules; the next
// pair a manifest with file contents and look at the summary. The restore tests run against
// MemoryFiles, which counts changes and can stop at a chosen one. A test then clears the killed
// state, keeps the files and calls CompleteInterruptedRestore, just as a new process would find
// the folder.
SnapshotTime At(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    return {year, month, day, hour, minute, second};
}

} // namespace

// A serial is written only from 2 on, since the first snapshot of a second has no suffix. Parsing
// is strict so that a name has one spelling: "-1", "-02" and an empty serial are refused, as are
// month 13, hour 25 and a letter O among the digits.
TEST(SnapshotNames, AreTheLocalTimeAndReadBack) {
    EXPECT_EQ(SnapshotName(At(2026, 5, 21, 9, 30, 15)), L"20260521-093015");
    EXPECT_EQ(SnapshotName(At(2026, 5, 21, 9, 30, 15), 3), L"20260521-093015-3");
    for (const wchar_t* name : {L"20260521-093015", L"20260521-093015-2", L"16010101-000000-99"})
        EXPECT_EQ(SnapshotName(ParseSnapshotName(name)->Time, ParseSnapshotName(name)->Serial),
                  name);

    // Folders that no snapshot has are not ours: never listed, never removed.
    for (const wchar_t* other :
         {L"", L"old", L"20260521", L"20260521-0930", L"20261321-093015", L"20260521-253015",
          L"20260521_093015", L"20260521-093015-1", L"20260521-093015-02", L"20260521-093015-",
          L"20260521-093015x", L"2026O521-093015", L"20260521-093015-123456"})
        EXPECT_FALSE(ParseSnapshotName(other).has_value()) << other;

    // The plain name and "-2" are taken for 09:30:15, so the next one is "-3". One second later
    // nothing collides and the suffix is gone. The folder "notes" has no say in either.
    std::vector<std::wstring> existing = {L"20260521-093015", L"20260521-093015-2", L"notes"};
    EXPECT_EQ(NextSnapshotName(existing, At(2026, 5, 21, 9, 30, 15)), L"20260521-093015-3");
    EXPECT_EQ(NextSnapshotName(existing, At(2026, 5, 21, 9, 30, 16)), L"20260521-093016");
}

// Only the date part counts: a snapshot taken at 23:59:59 answers for a question asked at 00:00:01
// of the same day. Names that do not parse are passed over, and an empty list has no snapshot of
// the day.
TEST(SnapshotNames, TheDaysSnapshotIsFoundByItsDate) {
    std::vector<std::wstring> existing = {L"20260520-235959", L"notes", L"20260522-000000"};
    EXPECT_FALSE(HasSnapshotOfDay(existing, At(2026, 5, 21)));
    EXPECT_TRUE(HasSnapshotOfDay(existing, At(2026, 5, 20, 0, 0, 1)));
    EXPECT_TRUE(HasSnapshotOfDay(existing, At(2026, 5, 22, 23, 59, 59)));
    EXPECT_FALSE(HasSnapshotOfDay({}, At(2026, 5, 21)));
}

TEST(SnapshotNames, TheNewestThirtyStayTheOneJustTakenAlways) {
    std::vector<std::wstring> existing = {L"keep-me"};
    for (int day = 1; day <= 31; ++day)
        existing.push_back(SnapshotName(At(2026, 1, day)));
    // Same second as the one before it, so the serial has to decide the order: "-2" is the newer
    // and comes first in NewestFirst.
    existing.push_back(SnapshotName(At(2026, 1, 31), 2));
    // 32 snapshots: the two oldest go.
    EXPECT_EQ(SnapshotsToRemove(existing, SnapshotName(At(2026, 1, 31), 2)),
              (std::vector<std::wstring>{L"20260102-120000", L"20260101-120000"}));
    EXPECT_EQ(NewestFirst(existing).front(), L"20260131-120000-2");
    EXPECT_EQ(NewestFirst(existing).size(), 32u);

    // A clock set back makes the new one the oldest: it stays all the same.
    std::wstring early = SnapshotName(At(2025, 12, 31));
    // Now there are 33 snapshots and three must go. By age alone they would be this one, January 1
    // and January 2; as the new one is exempt, January 3 goes in its place and leads the list,
    // which runs from newer to older.
    existing.push_back(early);
    std::vector<std::wstring> removed = SnapshotsToRemove(existing, early);
    EXPECT_EQ(removed.size(), 3u);
    EXPECT_EQ(std::count(removed.begin(), removed.end(), early), 0);
    EXPECT_EQ(removed.front(), L"20260103-120000");

    EXPECT_TRUE(SnapshotsToRemove({L"20260101-120000"}, L"20260101-120000").empty());
}

// Sizes[0] belongs to Kobachi.ini and Sizes[1] to ShellData.ini; an empty entry is written as
// "none". A line that is absent is not the same as "none" and makes the manifest invalid, as do a
// negative size and text after the number.
TEST(SnapshotManifest, NamesEachFilesSizeOrItsAbsence) {
    SnapshotManifest both;
    both.Sizes[0] = 120;
    // Two to the power of 32, one more than 32 bits can hold, so a size narrowed anywhere on the
    // way would not read back.
    both.Sizes[1] = 0x1'0000'0000ull;
    SnapshotManifest settingsOnly;
    settingsOnly.Sizes[0] = 7;
    for (const SnapshotManifest& manifest : {both, settingsOnly})
        EXPECT_EQ(ParseManifest(ManifestText(manifest)), manifest);
    EXPECT_EQ(ManifestText(settingsOnly), "[Snapshot]\r\nKobachi.ini=7\r\nShellData.ini=none\r\n");
    for (const char* bad : {"", "[Snapshot]\r\nKobachi.ini=7\r\n",
                            "[Snapshot]\r\nKobachi.ini=7\r\nShellData.ini=-1\r\n",
                            "[Snapshot]\r\nKobachi.ini=7 bytes\r\nShellData.ini=none\r\n",
                            "[Other]\r\nKobachi.ini=7\r\nShellData.ini=none\r\n"})
        EXPECT_FALSE(ParseManifest(bad).has_value()) << bad;
}

namespace {

using Files = std::optional<std::string>[SnapshotFileCount];

// Takes the sizes from the very texts under test, so a case is damaged by its manifest only when
// it deliberately passes different contents to the summary.
std::string ManifestOf(const std::optional<std::string>& settings,
                       const std::optional<std::string>& store) {
    SnapshotManifest manifest;
    if (settings)
        manifest.Sizes[0] = settings->size();
    if (store)
        manifest.Sizes[1] = store->size();
    return ManifestText(manifest);
}

// The page list maps position 01 to page 07, so the pages shown are 0 and 7, and a section [07_xx]
// of the store counts while [01_xx] does not.
const std::string TwoPages =
    "[Kobachi]\r\nVersion=1.00\r\n[Settings]\r\nPageNum=2\r\n[PageIndex]\r\n00=00\r\n01=07\r\n";
// True, true and 1 all mark an existing button. With pages 0 and 7 listed, 00_00, 07_99 and 07_05
// make three; 00_01 says False and 01_00 lies on an unlisted page.
const std::string Store = "[00_00]\r\nExistence=True\r\nFileName=C:\\a.exe\r\n"
                          "[00_01]\r\nExistence=False\r\n"
                          "[07_99]\r\nExistence=1\r\n"
                          "[01_00]\r\nExistence=True\r\n" // page 1 is not in the list
                          "[07_05]\r\nExistence=true\r\n";

} // namespace

TEST(SummarizeSnapshot, CountsThePagesAndTheirButtons) {
    Files files = {TwoPages, Store};
    SnapshotSummary summary = SummarizeSnapshot(ManifestOf(TwoPages, Store), files);
    EXPECT_FALSE(summary.Damaged);
    EXPECT_EQ(summary.Pages, 2);
    EXPECT_EQ(summary.Buttons, 3);

    // Without a settings file the launcher shows its nine default pages, 0 to 8.
    Files storeOnly = {std::nullopt, Store};
    summary = SummarizeSnapshot(ManifestOf(std::nullopt, Store), storeOnly);
    EXPECT_FALSE(summary.Damaged);
    EXPECT_EQ(summary.Pages, 9);
    EXPECT_EQ(summary.Buttons, 4); // pages 1 and 7 among them

    // A missing store is a valid state as long as the manifest says "none" for it: no buttons, but
    // no damage either.
    Files settingsOnly = {TwoPages, std::nullopt};
    summary = SummarizeSnapshot(ManifestOf(TwoPages, std::nullopt), settingsOnly);
    EXPECT_FALSE(summary.Damaged);
    EXPECT_EQ(summary.Buttons, 0);
}

TEST(SummarizeSnapshot, ASnapshotThatDoesNotParseIsDamaged) {
    // Each row must be caught by a different check. The zeros and the binary text have exactly the
    // size their manifest names, so the size comparison passes and the content has to give them
    // away. The last row has a manifest that parses, yet a snapshot holding neither file is of no
    // use for a restore.
    struct Case {
        const char* what;
        std::optional<std::string> manifest;
        std::optional<std::string> settings;
        std::optional<std::string> store;
    } cases[] = {
        {"no manifest", std::nullopt, TwoPages, Store},
        {"a manifest that does not parse", std::string("garbage"), TwoPages, Store},
        {"a file the manifest names is missing", ManifestOf(TwoPages, Store), TwoPages,
         std::nullopt},
        {"a file cut short", ManifestOf(TwoPages, Store), TwoPages, Store.substr(0, 20)},
        {"a file of zeros", ManifestOf(TwoPages, Store), TwoPages, std::string(Store.size(), '\0')},
        {"a file that is no INI text", ManifestOf(TwoPages, "MZ\x90 binary\r\n"), TwoPages,
         std::string("MZ\x90 binary\r\n")},
        {"no file at all", ManifestOf(std::nullopt, std::nullopt), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Files files = {c.settings, c.store};
        EXPECT_TRUE(SummarizeSnapshot(c.manifest, files).Damaged) << c.what;
    }
}

// Line ends may be CR, LF or both, the last line may lack one, and a key may be empty. Bytes
// outside ASCII pass in keys and values alike. What fails is a NUL byte or a line that is neither
// blank, comment, section nor has an equals sign.
TEST(IsIniText, TakesWhatTheLauncherAndAnEditorWriteAndNothingElse) {
    for (const char* text : {"", "[a]\r\nb=c\r\n", "; note\n\n  [x]\rkey = v", "[a]\r\n=x\r\n",
                             "\xe3\x81\x82=\x82\xa0\r\n", "k=v"})
        EXPECT_TRUE(IsIniText(text)) << text;
    // The length 12 is given because the text holds a NUL. Built from the bare literal, the string
    // would end at "b=c" and be valid INI text.
    for (std::string text : {std::string("[a]\r\nb=c\0d\r\n", 12), std::string("just words\r\n"),
                             std::string("[a]\r\nline without equals\r\n")})
        EXPECT_FALSE(IsIniText(text)) << text;
}

namespace {

// A folder in memory whose process can be killed at any operation that
// changes it. A copy or write killed midway leaves half of its bytes; a move
// or a removal is one step.
class MemoryFiles : public PairFileOperations {
public:
    std::map<std::wstring, std::string> files;
    // How many changes still succeed before the kill: with 2, two go through and the third is the
    // one that dies. INT_MAX stands for a process that is not killed.
    int changesLeft = INT_MAX;
    // Stays set once the kill has happened, so nothing the code tries afterwards reaches the
    // files. A test clears it to play the next process.
    bool killed = false;

    bool Exists(const std::wstring& path) override { return files.count(path) != 0; }
    // Reading is not a change: it uses up nothing and still works after the kill, which lets the
    // tests inspect the folder.
    std::optional<std::string> Read(const std::wstring& path) override {
        auto found = files.find(path);
        if (found == files.end())
            return std::nullopt;
        return found->second;
    }
    // A missing source fails before any change is counted; otherwise the copy is torn or completed
    // by Write.
    bool CopyFlushed(const std::wstring& from, const std::wstring& to) override {
        auto source = Read(from);
        if (!source)
            return false;
        return Write(to, *source);
    }
    bool WriteFlushed(const std::wstring& path, const std::string& bytes) override {
        return Write(path, bytes);
    }
    // The kill is checked before the map is touched, so the target holds either its old bytes or
    // all of the new ones. A move whose source is missing still uses up a change.
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override {
        if (!Change() || !Exists(from))
            return false;
        files[to] = files[from];
        files.erase(from);
        return true;
    }
    // Removing a path that does not exist succeeds, but counts as a change all the same.
    bool Remove(const std::wstring& path) override {
        if (!Change())
            return false;
        files.erase(path);
        return true;
    }
    // Copies and leaves the source where it is. An empty file does not replace an earlier backup,
    // and a failure is not reported to the caller.
    void KeepAsBackup(const std::wstring& path, const std::wstring& backup) override {
        if (!Change())
            return;
        auto file = Read(path);
        if (file && !file->empty())
            files[backup] = *file;
    }

private:
    // Because of the short circuit the counter stands still once killed is set. The change that
    // finds 0 left is itself lost.
    bool Change() {
        if (killed || changesLeft-- == 0)
            killed = true;
        return !killed;
    }
    // Does its own counting instead of calling Change, since a write that dies must leave a trace:
    // 7 bytes leave the first 3, even over a file that was whole before.
    bool Write(const std::wstring& path, const std::string& bytes) {
        if (killed)
            return false;
        if (changesLeft-- == 0) {
            killed = true;
            files[path] = bytes.substr(0, bytes.size() / 2);
            return false;
        }
        files[path] = bytes;
        return true;
    }
};

const std::wstring Folder = L"D:\\Kobachi";
const std::wstring SnapshotFolder = L"D:\\Kobachi\\Backup\\20260521-093015";

// An absent file is nullopt and differs from an empty one, so the comparison also notices a file
// that was wrongly created or left behind.
struct Pair {
    std::optional<std::string> settings;
    std::optional<std::string> store;
    bool operator==(const Pair&) const = default;
};

Pair LivePair(MemoryFiles& folder) {
    return {folder.Read(Folder + L"\\Kobachi.ini"), folder.Read(Folder + L"\\ShellData.ini")};
}

// Fills the map directly, past the change counter, so a kill point set afterwards counts the
// changes of the code under test alone.
MemoryFiles Prepared(const Pair& live, const Pair& snapshot) {
    MemoryFiles folder;
    if (live.settings)
        folder.files[Folder + L"\\Kobachi.ini"] = *live.settings;
    if (live.store)
        folder.files[Folder + L"\\ShellData.ini"] = *live.store;
    if (snapshot.settings)
        folder.files[SnapshotFolder + L"\\Kobachi.ini"] = *snapshot.settings;
    if (snapshot.store)
        folder.files[SnapshotFolder + L"\\ShellData.ini"] = *snapshot.store;
    return folder;
}

SnapshotManifest ManifestFor(const Pair& snapshot) {
    SnapshotManifest manifest;
    if (snapshot.settings)
        manifest.Sizes[0] = snapshot.settings->size();
    if (snapshot.store)
        manifest.Sizes[1] = snapshot.store->size();
    return manifest;
}

// Nothing of the restore is left beside the files.
void ExpectNoLeftovers(const MemoryFiles& folder) {
    // Looks at every path in the folder, the snapshot's own included, so leftovers beside either
    // pair are found.
    for (const auto& [path, bytes] : folder.files) {
        EXPECT_EQ(path.find(L".new"), std::wstring::npos) << path;
        EXPECT_EQ(path.find(L"Kobachi.restore"), std::wstring::npos) << path;
    }
}

} // namespace

TEST(RestoreFilePair, ReplacesBothFilesAndKeepsTheOldOnesAsBackups) {
    Pair live{"[Settings]\r\nPageNum=1\r\n", "[00_00]\r\nName=now\r\n"};
    Pair snapshot{"[Settings]\r\nPageNum=2\r\n", "[00_00]\r\nName=then\r\n"};
    MemoryFiles folder = Prepared(live, snapshot);

    EXPECT_EQ(RestoreFilePair(folder, Folder, SnapshotFolder, ManifestFor(snapshot)),
              PairRestore::Restored);
    EXPECT_EQ(LivePair(folder), snapshot);
    EXPECT_EQ(folder.Read(Folder + L"\\Kobachi.ini.bak"), live.settings);
    EXPECT_EQ(folder.Read(Folder + L"\\ShellData.ini.bak"), live.store);
    ExpectNoLeftovers(folder);
    // A completed restore must not look interrupted, or the next start would act on it again.
    EXPECT_EQ(CompleteInterruptedRestore(folder, Folder), InterruptedRestore::None);
}

TEST(RestoreFilePair, AFileTheSnapshotDidNotHoldIsRemovedWithItsBackup) {
    Pair live{"[Settings]\r\n", "[00_00]\r\nName=now\r\n"};
    Pair snapshot{"[Settings]\r\nPageNum=2\r\n", std::nullopt};
    MemoryFiles folder = Prepared(live, snapshot);
    folder.files[Folder + L"\\ShellData.ini.bak"] = "[00_00]\r\nName=older\r\n";

    EXPECT_EQ(RestoreFilePair(folder, Folder, SnapshotFolder, ManifestFor(snapshot)),
              PairRestore::Restored);
    EXPECT_EQ(LivePair(folder), snapshot);
    EXPECT_FALSE(folder.Exists(Folder + L"\\ShellData.ini.bak"))
        << "the next start would take it for a lost file and put it back";
}

// The manifest still names the store's size, as it is made from the pair and not from the folder.
// The settings file can be staged, the store cannot, so what was staged must be cleared away and
// the live pair stay untouched.
TEST(RestoreFilePair, ACopyThatCannotBeStagedChangesNothing) {
    Pair live{"[Settings]\r\n", "[00_00]\r\n"};
    Pair snapshot{"[Settings]\r\nPageNum=2\r\n", "[00_00]\r\nName=then\r\n"};
    MemoryFiles folder = Prepared(live, snapshot);
    folder.files.erase(SnapshotFolder + L"\\ShellData.ini"); // gone since it was listed

    EXPECT_EQ(RestoreFilePair(folder, Folder, SnapshotFolder, ManifestFor(snapshot)),
              PairRestore::NotStarted);
    EXPECT_EQ(LivePair(folder), live);
    ExpectNoLeftovers(folder);
}

// However the restore is cut short, and however the start that follows is
// cut short too, the start after leaves both files as they were or both
// restored, and nothing of the restore beside them.
TEST(RestoreFilePair, AKillAtAnyStepLeavesTheOldPairOrTheRestoredOne) {
    struct Story {
        const char* what;
        Pair live;
        Pair snapshot;
    } stories[] = {
        {"both files replaced",
         {"[Settings]\r\nPageNum=1\r\n", "[00_00]\r\nName=now\r\n"},
         {"[Settings]\r\nPageNum=2\r\n", "[00_00]\r\nName=then, and longer\r\n"}},
        {"the store removed", {"[Settings]\r\n", "[00_00]\r\nName=now\r\n"}, {"[S]\r\n", {}}},
        {"a file that was missing comes back", {"[Settings]\r\n", {}}, {"[S]\r\n", "[00_00]\r\n"}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.what);
        bool finished = false;
        // The number of changes in a restore is not written down here: killAt grows until a run
        // ends without being killed. If a restore made 6 changes, killAt 0 to 5 would cut it short
        // and 6 would end the loop, after the inner loop has run through.
        for (int killAt = 0; !finished; ++killAt) {
            // -1 leaves out the interrupted start; 0 to 7 kill it at that change, so recovery
            // itself has to be repeatable from any state it leaves.
            for (int recoveryKilledAt = -1; recoveryKilledAt < 8; ++recoveryKilledAt) {
                SCOPED_TRACE("restore killed at change " + std::to_string(killAt) +
                             ", the next start at " + std::to_string(recoveryKilledAt));
                MemoryFiles folder = Prepared(story.live, story.snapshot);
                folder.changesLeft = killAt;
                PairRestore result =
                    RestoreFilePair(folder, Folder, SnapshotFolder, ManifestFor(story.snapshot));
                if (!folder.killed) {
                    EXPECT_EQ(result, PairRestore::Restored);
                    finished = true;
                }
                if (recoveryKilledAt >= 0) {
                    // A new process on the same files: only the kill state is reset. The result is
                    // not looked at, since this start may die as well.
                    folder.killed = false;
                    folder.changesLeft = recoveryKilledAt;
                    CompleteInterruptedRestore(folder, Folder);
                }
                // The last start runs to its end; only after it are the files judged.
                folder.killed = false;
                folder.changesLeft = INT_MAX;
                CompleteInterruptedRestore(folder, Folder);

                Pair after = LivePair(folder);
                // Compared as pairs, so new settings beside an old store fail even though each
                // file is intact.
                EXPECT_TRUE(after == story.live || after == story.snapshot);
                ExpectNoLeftovers(folder);
                // The backup is checked only when the restore won. After a roll back the old
                // settings are live again, and this test asks nothing of their backup.
                if (after == story.snapshot && story.live.settings) {
                    EXPECT_EQ(folder.Read(Folder + L"\\Kobachi.ini.bak"), story.live.settings);
                }
            }
        }
    }
}
