// clsPath listings and tree walks: what they list, the one empty element for
// nothing, and the order of the walk's events.

#include "ansi_text.h"
#include "folder_link.h"
#include "path.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using List = std::vector<std::wstring>;

// The list comes by value, so the caller's stays as it was. Sorting is needed because the system
// promises no order for what a folder search finds.
List Sorted(List list) {
    std::sort(list.begin(), list.end());
    return list;
}

// The listings and walks are tested with the updater's object, where the file tests use the
// launcher's.
class PathListing : public ::testing::Test {
protected:
    TempFolder temp;
    clsPath path{clsPath::Program::Updater};
};

// The events of a walk as "D path" and "F path" lines.
class WalkRecorder {
public:
    // Installs both handlers on the given object. They capture this recorder, so it has to stay
    // alive and in place for as long as walks run on that object.
    explicit WalkRecorder(clsPath& path) {
        path.GetTreeFolder = [this](const std::wstring& folder) {
            events.push_back(L"D " + folder);
        };
        path.GetTreeFile = [this](const std::wstring& file) { events.push_back(L"F " + file); };
    }
    // The files of one folder come in search order; sort each run of them.
    List Normalised() const {
        // Works on a copy, so events keeps the true order. For D r, F b, F a, D s the first run is
        // empty, the second is F b, F a and gets sorted, and the last is empty again. Sibling
        // folders are not sorted, which is why the trees in these tests have at most one subfolder
        // in each folder.
        List result = events;
        auto run = result.begin();
        while (run != result.end()) {
            auto end =
                std::find_if(run, result.end(), [](const std::wstring& e) { return e[0] == L'D'; });
            std::sort(run, end);
            // The step beyond end skips the folder event that closed the run. At the end of the
            // list there is none to skip, and stepping further would be invalid.
            run = end == result.end() ? end : end + 1;
        }
        return result;
    }
    List events;
};

} // namespace

TEST_F(PathListing, ListsFilesAndFoldersDirectlyInTheFolder) {
    temp.MakeFile(L"a.txt");
    temp.MakeFile(L"b");
    // deep.txt lies one level down and must be in none of the lists; its folder must be listed.
    temp.MakeFile(L"sub\\deep.txt");
    temp.MakeFolder(L"other.dir");
    const List files = {temp / L"a.txt", temp / L"b"};
    const List folders = {temp / L"other.dir", temp / L"sub"};

    // Both spellings of the folder must give the same paths, with a single backslash before each
    // name.
    for (const std::wstring& folder : {temp.Path(), temp.Path() + L"\\"}) {
        EXPECT_EQ(Sorted(path.GetFilesEx(folder)), files);
        EXPECT_EQ(Sorted(path.GetFoldersEx(folder)), folders);
        EXPECT_EQ(Sorted(path.GetFiles(folder)), files);
        EXPECT_EQ(Sorted(path.GetFolders(folder)), folders);
    }
}

TEST_F(PathListing, NothingFoundIsOneEmptyElement) {
    std::wstring empty = temp.MakeFolder(L"empty");
    std::wstring missing = temp / L"missing";
    // An empty folder and a missing one give this same answer, so a caller cannot tell them apart
    // from the listing.
    const List nothing = {L""};
    for (const std::wstring& folder : {empty, missing}) {
        EXPECT_EQ(path.GetFilesEx(folder), nothing) << ToAnsi(folder);
        EXPECT_EQ(path.GetFoldersEx(folder), nothing) << ToAnsi(folder);
        EXPECT_EQ(path.GetFiles(folder), nothing) << ToAnsi(folder);
        EXPECT_EQ(path.GetFolders(folder), nothing) << ToAnsi(folder);
    }
    temp.MakeFile(L"only_files\\a.txt");
    EXPECT_EQ(path.GetFoldersEx(temp / L"only_files"), nothing);
}

TEST_F(PathListing, GetTreeRaisesEachFolderThenItsFilesThenItsSubFolders) {
    temp.MakeFile(L"root\\a.txt");
    temp.MakeFile(L"root\\b.txt");
    temp.MakeFile(L"root\\sub\\c.txt");
    temp.MakeFile(L"root\\sub\\deeper\\d.txt");
    std::wstring root = temp / L"root";
    WalkRecorder walk(path);

    EXPECT_TRUE(path.GetTree(root));
    // GetTree gives every folder with a trailing backslash, the first one included, though root
    // was passed without it.
    EXPECT_EQ(walk.Normalised(),
              (List{L"D " + root + L"\\", L"F " + root + L"\\a.txt", L"F " + root + L"\\b.txt",
                    L"D " + root + L"\\sub\\", L"F " + root + L"\\sub\\c.txt",
                    L"D " + root + L"\\sub\\deeper\\", L"F " + root + L"\\sub\\deeper\\d.txt"}));
}

TEST_F(PathListing, GetTreeExReportsFoldersWithoutTheirBackslash) {
    temp.MakeFile(L"root\\a.txt");
    temp.MakeFile(L"root\\sub\\c.txt");
    temp.MakeFolder(L"root\\sub\\empty");
    std::wstring root = temp / L"root";
    WalkRecorder walk(path);

    // The backslash passed here comes back in the first event, while the subfolders are reported
    // without one.
    EXPECT_TRUE(path.GetTreeEx(root + L"\\"));
    EXPECT_EQ(walk.Normalised(),
              (List{L"D " + root + L"\\", L"F " + root + L"\\a.txt", L"D " + root + L"\\sub",
                    L"F " + root + L"\\sub\\c.txt", L"D " + root + L"\\sub\\empty"}))
        << "the first folder comes as given";
}

TEST_F(PathListing, WalksOfAMissingFolder) {
    std::wstring missing = temp / L"missing";
    WalkRecorder walk(path);
    // The two walks differ on a missing folder: GetTree still reports it and gives true, GetTreeEx
    // raises no event and gives false.
    EXPECT_TRUE(path.GetTree(missing));
    EXPECT_EQ(walk.events, List{L"D " + missing + L"\\"});

    // The recorder only adds to its list, so events of the first walk would otherwise be counted
    // for the second.
    walk.events.clear();
    EXPECT_FALSE(path.GetTreeEx(missing));
    EXPECT_EQ(walk.events, List{});
}

// No recorder is made here, so this test sets neither handler, and both walks must still finish
// with true.
TEST_F(PathListing, AWalkWithoutHandlersJustRuns) {
    temp.MakeFile(L"root\\a.txt");
    EXPECT_TRUE(path.GetTree(temp / L"root"));
    EXPECT_TRUE(path.GetTreeEx(temp / L"root"));
}

// Links to folders: a walk reports them without entering them, so that a link
// back up the tree cannot make it run for ever.
TEST_F(PathListing, WalksDoNotEnterLinkedFolders) {
    temp.MakeFile(L"root\\a.txt");
    std::wstring root = temp / L"root";
    if (!MakeFolderLink(root + L"\\up", root))
        GTEST_SKIP() << "no folder links can be made here";
    WalkRecorder walk(path);
    EXPECT_TRUE(path.GetTree(root));
    EXPECT_EQ(walk.Normalised(),
              (List{L"D " + root + L"\\", L"F " + root + L"\\a.txt", L"D " + root + L"\\up\\"}));
    walk.events.clear();
    EXPECT_TRUE(path.GetTreeEx(root));
    EXPECT_EQ(walk.Normalised(),
              (List{L"D " + root, L"F " + root + L"\\a.txt", L"D " + root + L"\\up"}));
}
