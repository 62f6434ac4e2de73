// Icon texts: a path, a comma and an index.

#include "icon_text.h"

#include <gtest/gtest.h>

// Pins how an icon text is taken apart and put together. SplitIconText gives a path and an index,
// or nothing when the text names no icon, and MakeIconText writes the form that SplitIconText
// reads back.
TEST(SplitIconText, SplitsAtTheLastCommaFollowedByAnInteger) {
    struct Case {
        const wchar_t* text;
        const wchar_t* path; // nullptr: no icon
        int index;
    } cases[] = {
        {L"C:\\Tools\\edit.exe,0", L"C:\\Tools\\edit.exe", 0},
        {L"C:\\Tools\\edit.exe, 3 ", L"C:\\Tools\\edit.exe", 3},
        {L"C:\\shell32.dll,-154", L"C:\\shell32.dll", -154},
        {L"C:\\a,b\\c.exe,2", L"C:\\a,b\\c.exe", 2},
        {L"C:\\a,1\\c.exe,2", L"C:\\a,1\\c.exe", 2},
        {L"C:\\a,1\\c.exe,x", nullptr, 0},
        {L"", nullptr, 0},
        {L",0", nullptr, 0},
        {L"C:\\no-comma.exe", nullptr, 0},
        {L"C:\\a.exe,", nullptr, 0},
        {L"C:\\a.exe,1.5", nullptr, 0},
        {L"C:\\a.exe,99999999999999", nullptr, 0},
    };
    for (const Case& c : cases) {
        auto source = SplitIconText(c.text);
        // The continue is needed: a refused text leaves source empty, so its Path and Index must
        // not be read.
        if (!c.path) {
            EXPECT_FALSE(source) << c.text;
            continue;
        }
        ASSERT_TRUE(source) << c.text;
        EXPECT_EQ(source->Path, c.path);
        EXPECT_EQ(source->Index, c.index);
    }
}

TEST(MakeIconText, JoinsPathAndIndex) {
    EXPECT_EQ(MakeIconText(L"C:\\a,b\\c.exe", 0), L"C:\\a,b\\c.exe,0");
    // The joined text is C:\a,b\c.exe,4, so only a split at the last comma returns both parts
    // whole.
    auto back = SplitIconText(MakeIconText(L"C:\\a,b\\c.exe", 4));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Path, L"C:\\a,b\\c.exe");
    EXPECT_EQ(back->Index, 4);
}
