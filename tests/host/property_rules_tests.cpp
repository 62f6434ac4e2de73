// The property dialog's rules: the window-size list, the drive completion of
// a typed target, and what OK writes in which order.

#include "drive_root.h"
#include "property_rules.h"

#include <gtest/gtest.h>

using namespace PropertyRules;

// Checks what a property dialog reads and writes without opening a window. Stored show commands
// become list positions and back, short targets become drive roots, and the typed fields become a
// list of key writes, either for an existing button or for one entered directly. Typed builds the
// fields for both modes, and the order of the resulting keys is part of what is compared.
TEST(WindowSizeList, MapsStoredShowCommandsToEntriesAndBack) {
    struct Case {
        int stored;
        int position;
    } loading[] = {{1, 0}, {3, 1}, {6, 2}, {2, 0}, {0, 0}, {11, 0}, {-1, 0}};
    // Only 1, 3 and 6 have entries of their own; other stored values such as 2 or 11 fall back to
    // position 0.
    for (const Case& c : loading)
        EXPECT_EQ(WindowSizeListPosition(c.stored), c.position) << c.stored;

    struct TypedText {
        const wchar_t* text;
        int position;
    } typed[] = {{L"通常のウィンドウ", 0}, {L"最大化", 1}, {L"最小化", 2},
                 {L"最大化 ", -1},         {L"", -1},      {L"全画面", -1}};
    // The text must equal an entry exactly: a single trailing space already gives -1.
    for (const TypedText& c : typed)
        EXPECT_EQ(WindowSizeEntryOf(c.text), c.position) << c.text;

    struct Saving {
        int position;
        int stored;
    } saving[] = {{0, 1}, {1, 3}, {2, 6}, {-1, 1}, {3, 1}};
    // Positions outside the three entries, -1 and 3 here, store 1, so a missing selection still
    // writes a usable show command.
    for (const Saving& c : saving)
        EXPECT_EQ(WindowSizeForListPosition(c.position), c.stored) << c.position;
}

TEST(CompleteDriveRoot, MakesARootOfPathsShorterThanFourCharacters) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* completed;
    } cases[] = {
        {L"C", L"C:\\"},
        {L"C:", L"C:\\"},
        {L"C:\\", L"C:\\"},
        {L"", L":\\"}, // no drive of that name exists, so it is refused later
        {L"C:\\a", L"C:\\a"},
        {L"ここ以外は、特に入力しなくてもOKです。", L"ここ以外は、特に入力しなくてもOKです。"},
        // the short forms read relative to the launcher are no drives
        {L".", L"."},
        {L"..", L".."},
        {L".\\", L".\\"},
        {L"\\", L"\\"},
        {L"\\x", L"\\x"},
        {L"%A%", L"%A%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompleteDriveRoot(c.typed), c.completed) << c.typed;
}

namespace {

// The texts stand in the order Name, ToolTip, FileName, FolderPath, Parameter, Verb. A position of
// -1 means that no window size is selected, and an empty iconText that no icon was chosen.
DialogFields Typed(std::array<std::wstring, FieldCount> texts, int position,
                   std::wstring iconText) {
    return DialogFields{std::move(texts), position, std::move(iconText)};
}

// Keeps the order of the writes but drops their values, which need checks of their own.
std::vector<std::wstring> KeysOf(const OkWrites& writes) {
    std::vector<std::wstring> keys;
    for (const KeyWrite& write : writes.Keys)
        keys.push_back(write.Key);
    return keys;
}

} // namespace

TEST(OkWrites, EditModeWritesEveryFieldInTagOrderEmptyOnesIncluded) {
    OkWrites writes = EditModeWrites(
        Typed({L"Editor", L"", L"C:\\Tools\\edit.exe", L"C:\\Tools", L"/x", L""}, 2, L""));

    EXPECT_EQ(writes.Keys, (std::vector<KeyWrite>{{L"Name", L"Editor"},
                                                  {L"ToolTip", L""},
                                                  {L"FileName", L"C:\\Tools\\edit.exe"},
                                                  {L"FolderPath", L"C:\\Tools"},
                                                  {L"Parameter", L"/x"},
                                                  {L"Verb", L""},
                                                  {L"WindowSize", L"6"},
                                                  {L"Icon", L""}}));
    EXPECT_TRUE(writes.SaveStrip);
}

TEST(OkWrites, DirectEntryLeavesWhatRegistrationMadeWhereNothingWasTyped) {
    struct Case {
        const char* what;
        DialogFields fields;
        std::vector<std::wstring> keys;
        bool saveStrip;
    } cases[] = {
        {"only the file and the name",
         Typed({L"Mine", L"", L"C:\\a.exe", L"", L"", L""}, 0, L""),
         {L"Name", L"FileName", L"WindowSize"},
         false},
        {"an icon chosen",
         Typed({L"", L"", L"C:\\", L"", L"", L""}, -1, L"C:\\b.dll,4"),
         {L"FileName", L"WindowSize", L"Icon"},
         true},
        {"every box",
         Typed({L"n", L"t", L"f", L"d", L"p", L"v"}, 1, L""),
         {L"Name", L"ToolTip", L"FileName", L"FolderPath", L"Parameter", L"Verb", L"WindowSize"},
         false},
    };
    for (const Case& c : cases) {
        OkWrites writes = DirectEntryWrites(c.fields);
        // WindowSize is written even at position -1, whereas an empty text or icon text adds no
        // key.
        EXPECT_EQ(KeysOf(writes), c.keys) << c.what;
        // Here SaveStrip depends on the icon text; edit mode sets it even when that is empty.
        EXPECT_EQ(writes.SaveStrip, c.saveStrip) << c.what;
    }
    EXPECT_EQ(DirectEntryWrites(cases[1].fields).Keys.back().Value, L"C:\\b.dll,4");
    // No icon was chosen in this case, so WindowSize is the last key, and position 1 is stored as
    // 3.
    EXPECT_EQ(DirectEntryWrites(cases[2].fields).Keys.back().Value, L"3");
}

TEST(FolderForRetry, ADriveRootIsItsOwnFolder) {
    EXPECT_EQ(FolderForRetry(L"C:\\", L""), L"C:\\");
    EXPECT_EQ(FolderForRetry(L"C:\\Tools\\edit.exe", L"C:\\Tools"), L"C:\\Tools");
    EXPECT_EQ(FolderForRetry(L"C:", L""), L"") << "only a completed root counts";
}
