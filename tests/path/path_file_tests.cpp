// clsPath on real files and folders: existence, names, delete, copy, move,
// rename, create and shortcuts.

#include "ansi_text.h"
#include "drive_letter.h"
#include "folder_link.h"
#include "path.h"
#include "temp_folder.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own empty folder and
// a launcher object. Tests that need the updater's answers make a second clsPath beside this one.
// The folder is declared first and so is destroyed last, after the path object.
class PathFiles : public ::testing::Test {
protected:
    TempFolder temp;
    clsPath path{clsPath::Program::Launcher};
};

// This sets the whole attribute set to read-only instead of adding a flag. TempFolder puts the
// attributes back to normal before it deletes, so a file locked here does not outlive the test.
void MakeReadOnly(const std::wstring& file) {
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
}

// Polls until the condition holds (a drive's letter takes a moment to reach
// everything), at most ten seconds.
template <typename Condition> bool WaitUntil(Condition condition) {
    // The limit comes from 200 rounds of 50 ms. The condition is tried before the first sleep, so
    // one that already holds costs no time.
    for (int i = 0; i < 200; ++i) {
        if (condition())
            return true;
        Sleep(50);
    }
    // One more look after the last sleep, so that a condition that came true during it still
    // counts.
    return condition();
}

// A drive letter that names no drive, so that nothing can be made on it.
std::wstring UnusedDrive() {
    // Nine letters are tried, in order. For a root that has no volume behind it, GetDriveTypeW
    // answers DRIVE_NO_ROOT_DIR.
    for (wchar_t letter = L'Q'; letter <= L'Y'; ++letter) {
        std::wstring root = std::wstring(1, letter) + L":\\";
        if (GetDriveTypeW(root.c_str()) == DRIVE_NO_ROOT_DIR)
            return root;
    }
    // Empty means that all nine letters are taken. Callers must test for it before joining a path
    // to it, since L"" + L"a\\b" would be a relative path in the current folder.
    return {};
}

} // namespace

TEST_F(PathFiles, ExistenceTellsFilesFromFolders) {
    // The same two items are put to every test of existence. IsFileExists and IsFolderExists must
    // each refuse the other's kind, while IsFileExistsEx and IsExists take both.
    std::wstring file = temp.MakeFile(L"a.txt");
    std::wstring folder = temp.MakeFolder(L"sub");
    const clsPath updater(clsPath::Program::Updater);
    EXPECT_TRUE(path.IsFileExists(file));
    EXPECT_FALSE(path.IsFileExists(folder));
    EXPECT_TRUE(path.IsFolderExists(folder));
    // A trailing backslash must not change the answer for a folder.
    EXPECT_TRUE(path.IsFolderExists(folder + L"\\"));
    EXPECT_FALSE(path.IsFolderExists(file));
    EXPECT_TRUE(path.IsFileExistsEx(file));
    EXPECT_TRUE(path.IsFileExistsEx(folder));
    // The cast gives both list elements the type const clsPath*. Without it one would be a plain
    // pointer and the other a const one, and the braced list would have no single type.
    for (const clsPath* program : {static_cast<const clsPath*>(&path), &updater}) {
        EXPECT_TRUE(program->IsExists(file));
        EXPECT_TRUE(program->IsExists(folder));
        EXPECT_FALSE(program->IsExists(temp / L"missing.txt"));
        // An empty target is no target, not the current drive.
        EXPECT_FALSE(program->IsExists(L""));
    }
    EXPECT_FALSE(path.IsFileExists(L""));
    EXPECT_FALSE(path.IsFolderExists(L""));
    EXPECT_FALSE(path.IsFileExistsEx(L""));
}

// A drive root the system lists that is no folder (an empty CD-ROM drive):
// the launcher counts it, so that a button for the drive runs (the shell asks
// for a disc); the updater's test is the folder test. Under Wine the test
// makes such a drive; on Windows it looks for one.
TEST_F(PathFiles, OnlyTheLauncherCountsADriveRootThatNoFolderTestSees) {
    const clsPath updater(clsPath::Program::Updater);
    EXPECT_TRUE(path.IsExists(L"C:\\"));
    EXPECT_TRUE(updater.IsExists(L"C:\\"));
    std::wstring root;
    // Declared outside the branch so that the drive object lives until the expectations at the end
    // have run.
    std::unique_ptr<TestDrive> drive;
    if (TestDrive::IsWine()) {
        root = UnusedDrive();
        ASSERT_FALSE(root.empty());
        drive = std::make_unique<TestDrive>(root, TestDrive::Kind::EmptyCdDrive);
        ASSERT_TRUE(drive->IsMade());
        // The new letter may not be visible at once, so the test waits until the system reports
        // the drive as a CD-ROM. Otherwise the expectations could run against a letter that names
        // nothing yet.
        ASSERT_TRUE(WaitUntil([&] { return GetDriveTypeW(root.c_str()) == DRIVE_CDROM; }));
    } else {
        // The empty root in the loop condition ends the search at the first drive that fits.
        for (wchar_t letter = L'A'; letter <= L'Z' && root.empty(); ++letter) {
            std::wstring candidate = std::wstring(1, letter) + L":\\";
            // DRIVE_UNKNOWN is 0 and DRIVE_NO_ROOT_DIR is 1, so the comparison leaves just the
            // roots whose drive type the system knows.
            if (GetDriveTypeW(candidate.c_str()) > DRIVE_NO_ROOT_DIR &&
                !path.IsFolderExists(candidate))
                root = candidate;
        }
        if (root.empty())
            GTEST_SKIP() << "every drive of this system is also a readable folder";
    }
    // Confirms for both branches that the root is no folder. The two results after it show a
    // difference between the programs only if this holds.
    EXPECT_FALSE(path.IsFolderExists(root));
    EXPECT_TRUE(path.IsExists(root)) << ToAnsi(root);
    EXPECT_FALSE(updater.IsExists(root)) << ToAnsi(root);
}

// These methods look at the disk: a path that does not exist gives an empty name, however well
// formed its text is.
TEST_F(PathFiles, NamesOfFilesAndFolders) {
    std::wstring archive = temp.MakeFile(L"archive.tar.gz");
    std::wstring readme = temp.MakeFile(L"README");
    std::wstring dotted = temp.MakeFolder(L"my.folder");
    std::wstring missing = temp / L"missing.txt";

    EXPECT_EQ(path.GetFileName(archive), L"archive.tar.gz");
    EXPECT_EQ(path.GetFileName(dotted + L"\\"), L"my.folder");
    EXPECT_EQ(path.GetFileName(missing), L"");

    // The bare name ends at the first dot and the extension starts after the last, so the two do
    // not add up to the whole: archive.tar.gz gives "archive" and "gz", and "tar" is in neither. A
    // folder's dots are part of its name, so my.folder stays whole and has no extension.
    EXPECT_EQ(path.GetJustFileName(archive), L"archive");
    EXPECT_EQ(path.GetJustFileName(readme), L"README");
    EXPECT_EQ(path.GetJustFileName(dotted), L"my.folder");
    EXPECT_EQ(path.GetJustFileName(missing), L"");

    EXPECT_EQ(path.GetExtention(archive), L"gz");
    EXPECT_EQ(path.GetExtention(readme), L"");
    EXPECT_EQ(path.GetExtention(dotted), L"");
    EXPECT_EQ(path.GetExtention(missing), L"");
}

// The parent comes without a trailing backslash, whether or not the folder asked about had one. A
// missing item gives an empty string, even though its parent exists.
TEST_F(PathFiles, GetPathNameGivesTheContainingFolder) {
    std::wstring file = temp.MakeFile(L"sub\\a.txt");
    EXPECT_EQ(path.GetPathName(file), temp / L"sub");
    EXPECT_EQ(path.GetPathName(temp / L"sub"), temp.Path());
    EXPECT_EQ(path.GetPathName(temp / L"sub\\"), temp.Path());
    EXPECT_EQ(path.GetPathName(temp / L"missing.txt"), L"");
    EXPECT_EQ(path.GetPathName(L"C:\\"), L"") << "a drive root has no parent";
}

// No fixture here, because the items must lie directly in the root of the drive. The process id in
// the name keeps runs at the same time apart.
TEST(PathDriveRoot, GetPathNameInARootIsTheDriveForAFileAndTheRootForAFolder) {
    const clsPath path(clsPath::Program::Launcher);
    std::wstring name = L"C:\\kobachi_path_" + std::to_wstring(GetCurrentProcessId());
    std::wstring file = name + L".txt";
    // CREATE_NEW fails when the name is taken, so the test cannot overwrite a file that was there
    // before. The handle is closed at once, since a file opened with no sharing could not be
    // deleted later.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    CloseHandle(handle);
    ASSERT_TRUE(CreateDirectoryW(name.c_str(), nullptr));

    // The two answers differ on purpose of this test: for a file in the root the backslash is
    // dropped, for a folder it stays. Code that joins a name to the result has to cope with both
    // forms.
    EXPECT_EQ(path.GetPathName(file), L"C:");
    EXPECT_EQ(path.GetPathName(name), L"C:\\");

    // EXPECT does not end the test when it fails, so the root is cleaned up even after a wrong
    // answer above.
    DeleteFileW(file.c_str());
    RemoveDirectoryW(name.c_str());
}

TEST_F(PathFiles, DeleteFileFailsOnAReadOnlyFileAndKeepsIt) {
    std::wstring plain = temp.MakeFile(L"plain.txt");
    std::wstring locked = temp.MakeFile(L"locked.txt");
    MakeReadOnly(locked);

    EXPECT_TRUE(path.DeleteFile(plain));
    EXPECT_FALSE(temp.Exists(L"plain.txt"));
    EXPECT_FALSE(path.DeleteFile(locked));
    EXPECT_TRUE(temp.Exists(L"locked.txt"));
    EXPECT_FALSE(path.DeleteFile(temp / L"missing.txt"));
    EXPECT_FALSE(path.DeleteFile(temp.MakeFolder(L"folder"))) << "a folder is no file";
    EXPECT_TRUE(temp.Exists(L"folder"));
}

// The result tells whether the folder is absent afterwards, not whether something was removed. So
// a folder that never existed gives true, while a single read-only file inside gives false.
TEST_F(PathFiles, DeleteFolderTellsWhetherTheFolderIsGone) {
    temp.MakeFile(L"full\\a.txt");
    temp.MakeFile(L"full\\deep\\b.txt");
    MakeReadOnly(temp.MakeFile(L"stuck\\locked.txt"));

    EXPECT_TRUE(path.DeleteFolder(temp / L"full"));
    EXPECT_FALSE(temp.Exists(L"full"));
    EXPECT_FALSE(path.DeleteFolder(temp / L"stuck")) << "a read-only member stops the deletion";
    EXPECT_TRUE(temp.Exists(L"stuck\\locked.txt"));
    EXPECT_TRUE(path.DeleteFolder(temp / L"never")) << "a folder that is not there is gone";
}

TEST_F(PathFiles, ADriveRootIsNeverDeleted) {
    // A drive letter of our own for a temporary folder, so that a fault here
    // can only ever remove the test's files.
    std::wstring root = UnusedDrive();
    // An empty root must stop the test here, before it is handed to the deletions below.
    ASSERT_FALSE(root.empty());
    std::wstring target = temp.MakeFolder(L"drive");
    temp.MakeFile(L"drive\\kept.txt");
    {
        // The inner scope ends the drive object before the last check, which looks for the file by
        // its path in the temporary folder and not through the letter.
        TestDrive drive(root, TestDrive::Kind::Folder, target);
        ASSERT_TRUE(drive.IsMade());
        // Without this wait the refusals below would prove nothing, because a deletion could also
        // fail when the drive has not appeared yet.
        ASSERT_TRUE(WaitUntil([&] { return path.IsFileExists(root + L"kept.txt"); }))
            << "the drive reaches the folder";
        EXPECT_FALSE(path.DeleteFolder(root));
        EXPECT_FALSE(path.Delete(root));
    }
    EXPECT_TRUE(temp.Exists(L"drive\\kept.txt"));
}

// Deleting a folder that holds a link to another folder removes the link and
// leaves what it points to. Where links cannot be removed at all (Wine's are
// the host's), the deletion must say that it failed.
TEST_F(PathFiles, DeletionNeverReachesThroughALink) {
    temp.MakeFile(L"elsewhere\\precious.txt");
    temp.MakeFile(L"doomed\\a.txt");
    temp.MakeFolder(L"cache");
    // Four links to one folder, one for each way of removing: inside a deleted folder, inside a
    // cleared folder, given directly to Delete, and a spare. The first that cannot be made skips
    // the test.
    if (!MakeFolderLink(temp / L"doomed\\link", temp / L"elsewhere") ||
        !MakeFolderLink(temp / L"cache\\link", temp / L"elsewhere") ||
        !MakeFolderLink(temp / L"top", temp / L"elsewhere") ||
        !MakeFolderLink(temp / L"spare", temp / L"elsewhere"))
        GTEST_SKIP() << "no folder links can be made here";
    // The spare link is a probe: it shows whether RemoveDirectoryW can take away a link on this
    // system, without going through clsPath.
    const bool linksGo = RemoveDirectoryW((temp / L"spare").c_str()) != FALSE;

    EXPECT_EQ(path.DeleteFolder(temp / L"doomed"), !temp.Exists(L"doomed"));
    EXPECT_EQ(path.ClearFolder(temp / L"cache"), !temp.Exists(L"cache\\link"));
    EXPECT_EQ(path.Delete(temp / L"top"), !temp.Exists(L"top"));
    // Where the probe succeeded, a failure honestly reported is not enough and the links must
    // really be gone.
    if (linksGo) {
        EXPECT_FALSE(temp.Exists(L"doomed"));
        EXPECT_FALSE(temp.Exists(L"cache\\link"));
        EXPECT_FALSE(temp.Exists(L"top"));
    }
    // "x" is what MakeFile writes by default. Reading the content also proves that the file
    // exists, since Read gives an empty string for a missing one.
    EXPECT_EQ(temp.Read(L"elsewhere\\precious.txt"), "x");
}

// Delete takes either kind of item. Unlike DeleteFolder, it fails on a path that is not there.
TEST_F(PathFiles, DeleteTakesFilesAndFoldersAndFailsOnNothing) {
    std::wstring file = temp.MakeFile(L"a.txt");
    temp.MakeFile(L"sub\\b.txt");
    std::wstring locked = temp.MakeFile(L"locked.txt");
    MakeReadOnly(locked);

    EXPECT_TRUE(path.Delete(file));
    EXPECT_TRUE(path.Delete(temp / L"sub"));
    EXPECT_FALSE(temp.Exists(L"sub"));
    EXPECT_FALSE(path.Delete(temp / L"missing"));
    EXPECT_FALSE(path.Delete(locked));
    EXPECT_TRUE(temp.Exists(L"locked.txt"));
}

TEST_F(PathFiles, ClearFolderEmptiesTheFolderButKeepsIt) {
    temp.MakeFile(L"Cache\\00.bmp");
    temp.MakeFile(L"Cache\\01.bmp");
    temp.MakeFile(L"Cache\\old\\02.bmp");

    EXPECT_TRUE(path.ClearFolder(temp / L"Cache"));
    EXPECT_TRUE(path.IsFolderExists(temp / L"Cache"));
    // A listing that finds nothing holds one empty string, so an emptied folder compares equal to
    // that and not to an empty list.
    EXPECT_EQ(path.GetFilesEx(temp / L"Cache"), std::vector<std::wstring>{L""});
    EXPECT_EQ(path.GetFoldersEx(temp / L"Cache"), std::vector<std::wstring>{L""});
    EXPECT_FALSE(path.ClearFolder(temp / L"missing"));

    // The folder survived the first clearing, so it is used again, now with a file that cannot be
    // deleted.
    MakeReadOnly(temp.MakeFile(L"Cache\\locked.bmp"));
    EXPECT_FALSE(path.ClearFolder(temp / L"Cache")) << "a member that stays is reported";
}

// The last argument is the permission to overwrite. Without it an existing target makes the copy
// fail and keeps its bytes; with it the same call succeeds.
TEST_F(PathFiles, CopyFileKeepsTheTargetUnlessAskedToOverwrite) {
    std::wstring source = temp.MakeFile(L"new.txt", "new");
    temp.MakeFile(L"old.txt", "old");
    temp.MakeFolder(L"into");

    EXPECT_FALSE(path.CopyFile(source, temp / L"old.txt", false));
    EXPECT_EQ(temp.Read(L"old.txt"), "old");
    EXPECT_TRUE(path.CopyFile(source, temp / L"old.txt", true));
    EXPECT_EQ(temp.Read(L"old.txt"), "new");
    // A target that ends in a backslash names the folder to copy into, and the file keeps its own
    // name there: into\new.txt.
    EXPECT_TRUE(path.CopyFile(source, temp / L"into\\", false)) << "into an existing folder";
    EXPECT_EQ(temp.Read(L"into\\new.txt"), "new");
    EXPECT_FALSE(path.CopyFile(temp / L"missing.txt", temp / L"x.txt", true));
    EXPECT_FALSE(temp.Exists(L"x.txt"));
}

// The install folder holds one file that the work folder also has and one that it lacks. After the
// merge the first has the new bytes, Cache has been added and ShellData.ini is as it was.
TEST_F(PathFiles, CopyFolderMergesIntoAnExistingFolder) {
    temp.MakeFile(L"work\\app\\Kobachi.exe", "new program");
    temp.MakeFile(L"work\\app\\Cache\\readme.txt", "new readme");
    temp.MakeFile(L"install\\app\\Kobachi.exe", "old program");
    temp.MakeFile(L"install\\app\\ShellData.ini", "buttons");

    EXPECT_FALSE(path.CopyFolder(temp / L"work\\app", temp / L"install\\app", false));
    EXPECT_EQ(temp.Read(L"install\\app\\Kobachi.exe"), "old program");
    EXPECT_TRUE(path.Copy(temp / L"work\\app", temp / L"install\\app", true));
    EXPECT_EQ(temp.Read(L"install\\app\\Kobachi.exe"), "new program");
    EXPECT_EQ(temp.Read(L"install\\app\\Cache\\readme.txt"), "new readme");
    EXPECT_EQ(temp.Read(L"install\\app\\ShellData.ini"), "buttons");

    temp.MakeFolder(L"into");
    // With a backslash the source folder goes inside the destination under its own name, which
    // gives into\app.
    EXPECT_TRUE(path.Copy(temp / L"work\\app", temp / L"into\\", false));
    EXPECT_EQ(temp.Read(L"into\\app\\Kobachi.exe"), "new program");
    EXPECT_FALSE(path.Copy(temp / L"work\\app", temp / L"nowhere\\", false))
        << "a destination with a backslash is a folder that exists";
    // Without a backslash the destination is the copy itself, so the readme lies in fresh\Cache
    // and not in fresh\app\Cache.
    EXPECT_TRUE(path.CopyFolder(temp / L"work\\app", temp / L"fresh", false));
    EXPECT_EQ(temp.Read(L"fresh\\Cache\\readme.txt"), "new readme");
    EXPECT_FALSE(path.Copy(temp / L"missing", temp / L"other", true));
    // A copy that lies within its own source could go on finding what it has just written. The
    // refusal must come before the inner folder is made.
    EXPECT_FALSE(path.CopyFolder(temp / L"work", temp / L"work\\inner", true))
        << "a folder is never copied into itself";
    EXPECT_FALSE(temp.Exists(L"work\\inner"));
}

// The steps build on each other: a.txt becomes c.txt, then into\c.txt and at last moved\c.txt. A
// step added or moved changes the paths that the later ones rely on.
TEST_F(PathFiles, MoveAndRenameNeverReplaceWhatIsThere) {
    std::wstring file = temp.MakeFile(L"a.txt", "a");
    temp.MakeFile(L"b.txt", "b");
    temp.MakeFolder(L"into");
    temp.MakeFile(L"folder\\inside.txt");

    EXPECT_FALSE(path.RenameFile(file, L"b.txt"));
    EXPECT_EQ(temp.Read(L"b.txt"), "b");
    // A name with a path in it would take the file out of its folder, which is a move and not a
    // rename.
    EXPECT_FALSE(path.RenameFile(file, L"..\\escaped.txt")) << "a new name is a bare name";
    EXPECT_TRUE(path.RenameFile(file, L"c.txt"));
    EXPECT_EQ(temp.Read(L"c.txt"), "a");
    EXPECT_TRUE(path.RenameFolder(temp / L"folder", L"renamed"));
    EXPECT_TRUE(temp.Exists(L"renamed\\inside.txt"));
    EXPECT_FALSE(path.RenameFolder(temp / L"c.txt", L"x")) << "a file is no folder";

    EXPECT_FALSE(path.MoveFile(temp / L"c.txt", temp / L"b.txt"));
    EXPECT_TRUE(path.Move(temp / L"c.txt", temp / L"into\\"));
    EXPECT_EQ(temp.Read(L"into\\c.txt"), "a");
    EXPECT_TRUE(path.Move(temp / L"renamed", temp / L"into\\"));
    EXPECT_TRUE(temp.Exists(L"into\\renamed\\inside.txt"));
    // The target does not exist, so the folder itself takes the new name along with everything
    // moved into it before.
    EXPECT_TRUE(path.MoveFolder(temp / L"into", temp / L"moved"));
    EXPECT_TRUE(temp.Exists(L"moved\\c.txt"));
    EXPECT_FALSE(path.Move(temp / L"missing", temp / L"x"));
}

TEST_F(PathFiles, CreateFolderMakesEveryMissingParent) {
    EXPECT_TRUE(path.CreateFolder(temp / L"a\\b\\c"));
    EXPECT_TRUE(path.IsFolderExists(temp / L"a\\b\\c"));
    EXPECT_TRUE(path.CreateFolder(temp / L"a\\b\\c")) << "an existing folder is fine";
    EXPECT_TRUE(path.CreateFolder(temp / L"x\\y\\"));
    EXPECT_TRUE(path.IsFolderExists(temp / L"x\\y"));

    // A file with the name of a needed parent cannot be replaced by a folder, so the whole
    // creation fails.
    temp.MakeFile(L"file");
    EXPECT_FALSE(path.CreateFolder(temp / L"file\\sub")) << "a file stands in the way";
    std::wstring drive = UnusedDrive();
    // When no letter is free this step is left out, since the rest of the test does not depend on
    // it.
    if (!drive.empty()) {
        EXPECT_FALSE(path.CreateFolder(drive + L"a\\b"));
    }
}

TEST_F(PathFiles, CreateShortcutPointsAtTheProgram) {
    std::wstring program = temp.MakeFile(L"Kobachi.exe");
    // The shortcut's name is given without an extension; the file that appears has .lnk added. The
    // Japanese name shows that wide text reaches the file system intact.
    ASSERT_TRUE(path.CreateShortcut(temp.Path(), L"コバチ", program));
    ASSERT_TRUE(temp.Exists(L"コバチ.lnk"));

    // The shell link object read below is a COM object, so this thread needs COM initialised
    // before it can be created.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        IShellLinkW* link = nullptr;
        ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                  IID_IShellLinkW,
                                                  reinterpret_cast<void**>(&link)));
        // The link's own interface cannot read a file. IPersistFile on the same object loads the
        // .lnk, after which GetPath gives the target stored in it.
        IPersistFile* file = nullptr;
        link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
        ASSERT_HRESULT_SUCCEEDED(file->Load((temp / L"コバチ.lnk").c_str(), STGM_READ));
        wchar_t target[MAX_PATH] = {};
        link->GetPath(target, MAX_PATH, nullptr, 0);
        // Windows paths ignore case, so the stored target may differ from the given one in case
        // alone.
        EXPECT_EQ(_wcsicmp(target, program.c_str()), 0) << ToAnsi(target);
        // Both interfaces must be released before CoUninitialize, which may unload the library
        // their code is in.
        file->Release();
        link->Release();
    }
    CoUninitialize();

    EXPECT_FALSE(path.CreateShortcut(temp / L"missing", L"x", program));
}
