// clsIniFileManager's saves on real files: one step from the old file to the
// new one with the old one kept, batches saved once, hand edits seen, and
// saves that cannot be made refused without losing what the file holds.

#include "ini_file_manager.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Each test gets its own INI path in the temporary folder, drives a clsIniFileManager bound to it,
// and checks the raw bytes left on disk as well as what the manager answers. The path joins the
// process id and the test's name, so tests running side by side do not share a file. SetUp clears
// leftovers before the manager is given the path, and TearDown clears the file, its backup and its
// temporary file again. Tests put files in place with Write and inspect them with Read and Exists,
// which go round the manager, so a wrong answer from its memory cannot hide a wrong file.
class SavedFile : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        // Test names are plain ASCII identifiers, so widening them character by character below is
        // enough.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = std::wstring(temp) + L"kobachi-save-" + std::to_wstring(GetCurrentProcessId()) +
               L"-" + std::wstring(name.begin(), name.end()) + L".ini";
        // Needs path to be set already. An aborted run that had the same process id may have left
        // files behind, and a stale backup would upset the tests that expect none.
        RemoveAll();
        ini.IniFileName(path);
    }
    void TearDown() override { RemoveAll(); }

    // DeleteFileW refuses a read-only file, and some tests set that attribute, so it is reset
    // first. Both calls just fail for a file that does not exist, which is fine here. The two
    // suffixes are spelled out, so they have to match the names the manager uses for its backup
    // and temporary file.
    void RemoveAll() const {
        for (const std::wstring& file : {path, path + L".bak", path + L".tmp"}) {
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(file.c_str());
        }
    }
    // Binary mode keeps each "\r\n" as written. The stream is a temporary that closes at the end
    // of the statement, so the bytes are in the file before the next call looks at it.
    static void Write(const std::wstring& file, const std::string& bytes) {
        std::ofstream(std::filesystem::path(file), std::ios::binary | std::ios::trunc) << bytes;
    }
    // A missing file gives an empty string, just as an empty file does; use Exists where the
    // difference matters.
    static std::string Read(const std::wstring& file) {
        std::ifstream in(std::filesystem::path(file), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static bool Exists(const std::wstring& file) {
        return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Joins the two halves of the FILETIME into one number that can be compared. A missing file
    // gives 0, because data starts zeroed and the failed call is not checked.
    static ULONGLONG WrittenAt(const std::wstring& file) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
        return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) |
               data.ftLastWriteTime.dwLowDateTime;
    }
    // Writes `bytes` again until the file's time is no longer the one before:
    // a write within the same tick of the file system's clock keeps it.
    static bool WriteAtALaterTime(const std::wstring& file, const std::string& bytes) {
        ULONGLONG before = WrittenAt(file);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            Write(file, bytes);
            if (WrittenAt(file) != before)
                return true;
            // Gives the clock time to move on. If it has not done so after ten seconds the result
            // is false, and the caller's assertion ends the test instead of letting it loop on.
            Sleep(1);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    std::wstring path;
    clsIniFileManager ini;
};

} // namespace

TEST_F(SavedFile, ASaveReplacesTheFileAndKeepsTheOldOne) {
    const std::string before = "; hand-written\r\n[S]\r\nK=1\r\nOther = kept \r\n";
    Write(path, before);
    EXPECT_EQ(ini.SaveSetting(L"S", L"K", L"2"), 1);
    // Just the value of K differs: the comment, the spaces around "Other = kept " and the line
    // ends all have to survive.
    EXPECT_EQ(Read(path), "; hand-written\r\n[S]\r\nK=2\r\nOther = kept \r\n");
    EXPECT_EQ(Read(ini.BackupFileName()), before);
    EXPECT_FALSE(Exists(ini.TemporaryFileName()));
    EXPECT_EQ(ini.LastSaveError(), 0u);
}

TEST_F(SavedFile, ALeftoverTemporaryFileIsIgnoredAndGoesAtTheNextSave) {
    Write(path, "[S]\r\nK=1\r\n");
    Write(ini.TemporaryFileName(), "[S]\r\nK=half writ");
    // Read-only makes the leftover as stubborn as possible: a plain delete or overwrite of it
    // would fail, yet the save below has to succeed.
    SetFileAttributesW(ini.TemporaryFileName().c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"1");
    EXPECT_EQ(ini.SaveSetting(L"S", L"L", L"2"), 1);
    EXPECT_FALSE(Exists(ini.TemporaryFileName()));
    EXPECT_EQ(Read(path), "[S]\r\nK=1\r\nL=2\r\n");
}

TEST_F(SavedFile, ABatchIsSavedOnceWhenItEnds) {
    Write(path, "[S]\r\nK=0\r\n");
    {
        clsIniFileManager::Batch batch(ini);
        // Inside a batch the result 1 means the edit was accepted; the file itself is still
        // untouched.
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(ini.SaveSetting(L"S", L"K" + std::to_wstring(i), std::to_wstring(i)), 1);
        {
            clsIniFileManager::Batch inner(ini);
            ini.DelEntry(L"S", L"K");
            EXPECT_TRUE(inner.Save()) << "the outer batch saves";
        }
        // Reads within the batch see its pending edits, although the file still holds K=0.
        EXPECT_EQ(ini.GetSetting(L"S", L"K9"), L"9");
        EXPECT_EQ(Read(path), "[S]\r\nK=0\r\n") << "nothing written before the end";
        EXPECT_TRUE(batch.Save());
    }
    EXPECT_EQ(Read(path), "[S]\r\nK1=1\r\nK2=2\r\nK3=3\r\nK4=4\r\nK5=5\r\nK6=6\r\nK7=7\r\nK8=8\r\n"
                          "K9=9\r\n");
    // The backup shows that there was one save. Had each edit been saved by itself, it would hold
    // the state just before the last edit, with K1 to K9 already in it.
    EXPECT_EQ(Read(ini.BackupFileName()), "[S]\r\nK=0\r\n");
}

TEST_F(SavedFile, NothingIsWrittenWhenNothingChanges) {
    Write(path, "[S]\r\nK=1\r\n");
    // Setting the value already there, or deleting a missing key, counts as success. That no
    // backup appears shows that no save took place, as a save over a file with content leaves one.
    EXPECT_EQ(ini.SaveSetting(L"S", L"K", L"1"), 1);
    EXPECT_EQ(ini.DelEntry(L"S", L"Missing"), 1);
    EXPECT_FALSE(Exists(ini.BackupFileName()));
    {
        clsIniFileManager::Batch reading(ini);
        ini.GetSetting(L"S", L"K");
    }
    EXPECT_FALSE(Exists(ini.BackupFileName()));
}

TEST_F(SavedFile, ChangesMadeByOthersBetweenCallsAreSeen) {
    Write(path, "[S]\r\nK=1\r\n");
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"1");
    // "K=1" and "K=2" are equally long, so the size cannot give the change away and the write time
    // has to differ. A plain Write could land in the same clock tick.
    ASSERT_TRUE(WriteAtALaterTime(path, "[S]\r\nK=2\r\n")); // the same size, by hand
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"2");
    WritePrivateProfileStringW(L"S", L"K", L"three", path.c_str()); // another program
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"three");
    clsIniFileManager other(path);
    other.SaveSetting(L"S", L"New", L"4");
    EXPECT_EQ(ini.GetSetting(L"S", L"New"), L"4");
    ini.SaveSetting(L"S", L"K", L"5");
    EXPECT_EQ(Read(path).find("New=4") != std::string::npos, true) << "kept by our save";
    // With the file gone, the answer must be the fallback and not the value last read.
    DeleteFileW(path.c_str());
    EXPECT_EQ(ini.GetSetting(L"S", L"K", L"gone"), L"gone");
}

// A save that cannot be made leaves the file as it was, drops the change and
// says why; once the obstacle is gone, saving works again.
TEST_F(SavedFile, SavesThatCannotBeMadeLoseNothing) {
    // The lambdas capture nothing, so they convert to plain function pointers. Whatever put opens
    // is therefore returned as a handle and passed to remove; the attribute case has nothing to
    // hold and returns INVALID_HANDLE_VALUE.
    struct Obstacle {
        const char* what;
        DWORD expectedError;
        HANDLE (*put)(const std::wstring& path);
        void (*remove)(const std::wstring& path, HANDLE held);
    } obstacles[] = {
        {"read-only attribute", ERROR_ACCESS_DENIED,
         [](const std::wstring& file) {
             SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
             return INVALID_HANDLE_VALUE;
         },
         [](const std::wstring& file, HANDLE) {
             SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
         }},
        {"held open without write sharing", ERROR_SHARING_VIOLATION,
         [](const std::wstring& file) {
             // Sharing for reading lets the manager and Read still open the file, while opening it
             // for writing or deletion fails.
             return CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
         },
         [](const std::wstring&, HANDLE held) { CloseHandle(held); }},
    };
    for (const Obstacle& obstacle : obstacles) {
        const std::string saved = "[S]\r\nK=saved\r\n";
        Write(path, saved);
        EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"saved");
        HANDLE held = obstacle.put(path);
        {
            clsIniFileManager::Batch batch(ini);
            ini.SaveSetting(L"S", L"K", L"lost");
            ini.SaveSetting(L"S", L"L", L"lost");
            // Save is called explicitly because the end of the batch's scope has no result to
            // check.
            EXPECT_FALSE(batch.Save()) << obstacle.what;
        }
        EXPECT_EQ(ini.LastSaveError(), obstacle.expectedError) << obstacle.what;
        // A single edit outside a batch is refused too, with 0 as its result.
        EXPECT_EQ(ini.SaveSetting(L"T", L"K", L"lost"), 0) << obstacle.what;
        EXPECT_EQ(Read(path), saved) << obstacle.what;
        // The refused edits must be gone from memory as well, or a later successful save would
        // write "lost" after all.
        EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"saved") << obstacle.what;
        EXPECT_EQ(ini.GetSetting(L"S", L"L", L"none"), L"none") << obstacle.what;
        EXPECT_FALSE(Exists(ini.TemporaryFileName())) << obstacle.what;
        obstacle.remove(path, held);
        EXPECT_EQ(ini.SaveSetting(L"S", L"K", L"later"), 1) << obstacle.what;
        EXPECT_EQ(ini.LastSaveError(), 0u);
        // K=later with neither L nor [T] shows that none of the refused edits came along with this
        // save.
        EXPECT_EQ(Read(path), "[S]\r\nK=later\r\n") << obstacle.what;
    }
}

// A file that cannot be read reads as empty, as the profile routines would
// have it, and is never saved over.
TEST_F(SavedFile, AFileThatCannotBeReadIsNeverSavedOver) {
    const std::string saved = "[S]\r\nK=saved\r\n";
    Write(path, saved);
    // Share mode 0 shuts out other opens, even for reading, unlike the obstacles above, where the
    // file could still be read.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ini.GetSetting(L"S", L"K", L"default"), L"default");
    EXPECT_EQ(ini.SaveSetting(L"S", L"Other", L"1"), 0);
    EXPECT_NE(ini.LastSaveError(), 0u);
    // The handle has to be closed before Read, which would otherwise fail to open the file and
    // return an empty string.
    CloseHandle(held);
    EXPECT_EQ(Read(path), saved);
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"saved");
}

TEST_F(SavedFile, TheBackupComesBackWhenTheFileIsMissingOrEmpty) {
    // The flag writeFile tells a missing file from an empty one, as the text in file is "" for
    // both.
    struct Case {
        const char* what;
        bool writeFile;
        const char* file;
        const char* backup; // nullptr: none
        bool restored;
    } cases[] = {
        {"missing", false, "", "[S]\r\nK=old\r\n", true},
        {"empty", true, "", "[S]\r\nK=old\r\n", true},
        {"present", true, "[S]\r\nK=new\r\n", "[S]\r\nK=old\r\n", false},
        {"no backup", false, "", nullptr, false},
        {"empty backup", true, "", "", false},
    };
    for (const Case& c : cases) {
        RemoveAll();
        if (c.writeFile)
            Write(path, c.file);
        if (c.backup)
            Write(ini.BackupFileName(), c.backup);
        EXPECT_EQ(ini.RestoreFromBackup(), c.restored) << c.what;
        if (c.restored) {
            EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"old") << c.what;
            // Restoring copies the backup and does not move it, so it is still there for another
            // time.
            EXPECT_EQ(Read(ini.BackupFileName()), c.backup) << c.what;
        }
    }
}

// An empty file is no state to go back to: its save keeps the backup there is.
TEST_F(SavedFile, AnEmptyFileDoesNotReplaceTheBackup) {
    // Moving this empty file into the backup's place would destroy the one copy that still has
    // K=old.
    Write(path, "");
    Write(ini.BackupFileName(), "[S]\r\nK=old\r\n");
    EXPECT_EQ(ini.SaveSetting(L"S", L"K", L"new"), 1);
    EXPECT_EQ(Read(ini.BackupFileName()), "[S]\r\nK=old\r\n");
}

namespace {
// Keeps the calls in the order they came. Take hands over the list and empties it, so each
// expectation covers just what happened since the previous one.
struct RecordingWatcher : clsIniFileManager::Watcher {
    std::vector<std::wstring> told; // section names, "*" for a new reading
    void SectionChanged(const std::wstring& section) override { told.push_back(section); }
    void DocumentReread() override { told.push_back(L"*"); }
    std::vector<std::wstring> Take() { return std::exchange(told, {}); }
};
} // namespace

// What is derived from the document follows it: each section an edit
// changed, and each reading of the file, which may change anything.
TEST_F(SavedFile, TheWatcherHearsOfEditedSectionsAndOfNewReadings) {
    using Told = std::vector<std::wstring>;
    Write(path, "[S]\r\nK=1\r\n[T]\r\nK=1\r\n");
    RecordingWatcher watcher;
    // Set before the first access, so that the first reading is heard too.
    ini.SetWatcher(&watcher);
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"1");
    EXPECT_EQ(watcher.Take(), Told{L"*"}) << "the first reading";
    ini.GetSetting(L"S", L"K");
    EXPECT_EQ(watcher.Take(), Told{}) << "an unchanged file is not read again";

    ini.SaveSetting(L"S", L"K", L"2");
    ini.SaveSetting(L"S", L"K", L"2"); // no change
    ini.DelEntry(L"T", L"Missing");    // no change
    ini.DelSection(L"T");
    {
        clsIniFileManager::Batch batch(ini);
        ini.SaveSetting(L"U", L"K", L"1");
    }
    // Three names for six calls: the two edits without effect stay silent. No "*" appears either,
    // so the manager's own saves do not count as a change on disk that needs a new reading.
    EXPECT_EQ(watcher.Take(), (Told{L"S", L"T", L"U"}));

    Sleep(20);
    Write(path, "[S]\r\nK=hand\r\n");
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"hand");
    EXPECT_EQ(watcher.Take(), Told{L"*"}) << "a change on disk";
    clsIniFileManager other(ini); // a copy has no watcher, and its save is a change on disk
    other.SaveSetting(L"S", L"K", L"other");
    // Nothing is heard yet: the change by the copy is noticed when ini is next asked for
    // something.
    EXPECT_EQ(watcher.Take(), Told{});
    ini.GetSetting(L"S", L"K");
    EXPECT_EQ(watcher.Take(), Told{L"*"});

    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ini.SaveSetting(L"S", L"K", L"lost"), 0);
    CloseHandle(held);
    EXPECT_EQ(ini.GetSetting(L"S", L"K"), L"other");
    // "S" comes from the edit made in memory, "*" from the reading that puts the file's K=other
    // back after the save failed.
    EXPECT_EQ(watcher.Take(), (Told{L"S", L"*"})) << "the lost change is read away again";

    // The manager belongs to the fixture and outlives this local watcher, so it must not keep the
    // pointer.
    ini.SetWatcher(nullptr);
    ini.SaveSetting(L"S", L"K", L"3");
    EXPECT_EQ(watcher.Take(), Told{});
}
