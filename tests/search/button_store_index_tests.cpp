// The search index over a real button store: built from the document the
// store holds, kept in step with the writes of the commands, and read anew
// after a change on disk or a save that failed.

#include "button_store_index.h"
#include "ini_fixture.h"
#include "shell_data.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest makes a new fixture for each test, so every test starts with its own store and an
// index whose count of builds begins anew.
class StoreIndex : public ::testing::Test {
protected:
    // Asks for Current() at every search instead of keeping its result, so each call sees the
    // store as it is by then. Only slots 0 to 14 are searched.
    std::vector<std::pair<int, int>> Found(const std::wstring& query) {
        std::vector<std::pair<int, int>> places;
        for (const SearchHit& hit : index.Current().Find(query, pageOrder, 15))
            places.emplace_back(hit.Place.PageId, hit.Place.Slot);
        return places;
    }
    // A record that counts as a present button, as Existence is set. The name is also part of the
    // file name, so a query for it can match in either.
    static ShellData Button(const std::wstring& name) {
        ShellData record;
        record.Name = name;
        record.FileName = L"C:\\Tools\\" + name + L".exe";
        record.Existence = true;
        return record;
    }

    // Members are constructed in the order of declaration, and the index takes store.ini, so the
    // store has to stay above it.
    IniFixture store;
    clsButtonStoreIndex index{store.ini};
    // Page 3 stands before page 1, so a result sorted by page number would fail the tests.
    std::vector<int> pageOrder{0, 3, 1};
};

using Places = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(StoreIndex, IsBuiltFromTheButtonsOfTheStore) {
    store.Write(L"[00_02]\nName=Editor\nExistence=True\n"
                L"[03_00]\nName=エディタ\nExistence=true\nToolTip=an editor\n"
                L"[00_01]\nName=Editor (empty slot)\nExistence=False\n"
                L"[01_04]\nName=No existence key\n"
                L"[Other]\nName=Editor\nExistence=True\n"
                L"[3_01]\nName=Editor\nExistence=True\n"
                L"[ 01_05 ]\nName=Editor in a spaced section\nExistence=1\n");
    // (1, 5) comes before (3, 0) against the page order, because its name starts with the query
    // while (3, 0) has it only in the tooltip. [00_01] is out by its Existence, [Other] and [3_01]
    // by their section names.
    EXPECT_EQ(Found(L"editor"), (Places{{0, 2}, {1, 5}, {3, 0}}));
    EXPECT_EQ(Found(L"ｴﾃﾞｨﾀ"), (Places{{3, 0}}));
    EXPECT_EQ(index.Builds(), 1);
}

TEST_F(StoreIndex, FollowsTheWritesOfTheCommandsWithoutBuildingAgain) {
    store.Write(L"[00_00]\nName=Alpha\nExistence=True\n[03_07]\nName=Beta\nExistence=True\n");
    EXPECT_EQ(Found(L"a"), (Places{{0, 0}, {3, 7}}));

    ASSERT_TRUE(WriteShellData(store.ini, ShellDataSection(1, 3), Button(L"Gamma")));
    ASSERT_TRUE(WriteShellData(store.ini, ShellDataSection(0, 0), EmptyShellData)); // deleted
    // Beta and Gamma both have the "a" inside the name, so the page order decides and page 3
    // leads. Alpha went with the empty record.
    EXPECT_EQ(Found(L"a"), (Places{{3, 7}, {1, 3}}));
    {
        clsIniFileManager::Batch batch(store.ini); // a command's writes, seen once saved or not
        WriteShellData(store.ini, ShellDataSection(0, 5), Button(L"Delta"));
        // Searched while the batch is still open: the new button has to be found before the batch
        // ends.
        EXPECT_EQ(Found(L"delta"), (Places{{0, 5}}));
    }
    ASSERT_TRUE(DeletePageSections(store.ini, 3));
    EXPECT_EQ(Found(L"a"), (Places{{0, 5}, {1, 3}}));
    // Still the one build of the first search, after a new button, a deleted one, a batch and a
    // deleted page.
    EXPECT_EQ(index.Builds(), 1);
}

TEST_F(StoreIndex, ReadsEverythingAgainAfterAChangeOnDiskOrAFailedSave) {
    store.Write(L"[00_00]\nName=Alpha\nExistence=True\n");
    EXPECT_EQ(Found(L"alpha"), (Places{{0, 0}}));
    // Keeps the two writes apart in time, as files written in quick succession can carry the same
    // time stamp.
    Sleep(20);
    store.Write(L"[01_01]\nName=Alpha by hand\nExistence=True\n");
    EXPECT_EQ(Found(L"alpha"), (Places{{1, 1}}));
    EXPECT_EQ(index.Builds(), 2);

    // Sharing for reading only: while this handle is open, nobody else can open the file for
    // writing or replace it, so the save below must fail.
    HANDLE held = CreateFileW(store.ini.IniFileName().c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Page 0 and slot 9 are within what Found searches, so a record kept in memory after the
    // failed save would turn up as a second hit.
    EXPECT_FALSE(WriteShellData(store.ini, ShellDataSection(0, 9), Button(L"Alpha lost")));
    CloseHandle(held);
    EXPECT_EQ(Found(L"alpha"), (Places{{1, 1}})) << "the file as it is";
}

TEST(ParseShellDataSection, TakesOnlyTheTwoDigitForms) {
    struct Case {
        const wchar_t* name;
        bool parsed;
        // The refused names leave these two out, which makes them 0; they are compared only where
        // parsed is true.
        int pageId, slot;
    } cases[] = {
        {L"03_11", true, 3, 11}, {L" 99_00\t", true, 99, 0},
        {L"00_99", true, 0, 99}, {L"3_11", false},
        {L"003_11", false},      {L"03-11", false},
        {L"0a_11", false},       {L"", false},
        {L"03_1 1", false},
    };
    for (const Case& c : cases) {
        // Starts outside the store, so a parse that reports success without filling in the place
        // fails the comparison.
        ButtonPlace place{-1, -1};
        EXPECT_EQ(ParseShellDataSection(c.name, place), c.parsed) << c.name;
        if (c.parsed) {
            EXPECT_EQ(place, (ButtonPlace{c.pageId, c.slot})) << c.name;
        }
    }
}
