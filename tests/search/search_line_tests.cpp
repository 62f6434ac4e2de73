// What typing does to the search line.

#include "search_line.h"

#include <gtest/gtest.h>

TEST(SearchLine, TakesPrintableCharactersAndOpensOnThoseThatAreNoBlanks) {
    // Two separate answers: a blank, also the ideographic one, can be typed into a search but does
    // not start one. The no-break space 0xA0 does open it.
    struct Case {
        wchar_t typed;
        bool types, opens;
    } cases[] = {
        {L'a', true, true},      {L'Z', true, true},      {L'7', true, true},
        {L'.', true, true},      {L'ア', true, true},     {L'ｱ', true, true},
        {L'漢', true, true},     {L' ', true, false},     {0x3000, true, false},
        {L'\r', false, false},   {L'\x1b', false, false}, {L'\b', false, false},
        {L'\x06', false, false}, // Ctrl+F
        {0x7F, false, false},    {0x85, false, false},    {0xA0, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypesIntoSearch(c.typed), c.types) << static_cast<int>(c.typed);
        EXPECT_EQ(OpensSearch(c.typed), c.opens) << static_cast<int>(c.typed);
    }
}

TEST(SearchLine, IsEditedAtItsEnd) {
    // Line breaks and tabs are dropped from the added text and its other characters join up.
    EXPECT_EQ(AddToSearch(L"no", L"te\r\npad\t"), L"notepad");
    EXPECT_EQ(AddToSearch(L"", L""), L"");
    // One short of the limit, so of "yz" only the "y" fits. The surplus is cut off; the addition
    // as a whole is not refused.
    std::wstring full(LongestSearchText - 1, L'x');
    EXPECT_EQ(AddToSearch(full, L"yz"), full + L"y") << "up to the longest line";

    EXPECT_EQ(WithoutLastCharacter(L"abc"), L"ab");
    EXPECT_EQ(WithoutLastCharacter(L"a"), L"");
    EXPECT_EQ(WithoutLastCharacter(L""), L"");
    // A character beyond the BMP takes two wchar_t on Windows; removing just one would leave half
    // a character behind.
    EXPECT_EQ(WithoutLastCharacter(L"a\xD83D\xDE00"), L"a") << "a surrogate pair";
    EXPECT_EQ(WithoutLastCharacter(L"a\xDE00"), L"a") << "a lone low surrogate";
}

TEST(SearchLine, SaysHowManyButtonsMatch) {
    // No query gives no text, unlike a query without matches.
    EXPECT_EQ(SearchStatusText(L"", 0), L"");
    EXPECT_EQ(SearchStatusText(L"zz", 0), L"該当なし");
    EXPECT_EQ(SearchStatusText(L"a", 1), L"1件");
    EXPECT_EQ(SearchStatusText(L"a", 10000), L"10000件");
}
