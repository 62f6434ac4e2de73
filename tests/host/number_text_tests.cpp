// Numbers as the INI files hold them.

#include "number_text.h"

#include <gtest/gtest.h>

// Checks the conversion of numbers from text and back. The parsers take a fallback and return it
// for text they cannot read, and -999 is no expected value in the table below, so a refused text
// cannot pass for a parsed one.
TEST(ParseWholeNumber, ReadsDecimalTextAndRoundsHalvesToEven) {
    struct Case {
        const wchar_t* text;
        int expected;
    } cases[] = {
        {L"0", 0},
        {L"42", 42},
        {L"-7", -7},
        {L"+3", 3},
        {L" 12 ", 12},
        {L"2.5", 2},
        {L"3.5", 4},
        {L"-2.5", -2},
        {L"0.49", 0},
        {L"1.51", 2},
        {L"1e2", 100},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseWholeNumber(c.text, -999), c.expected) << c.text;
}

TEST(ParseWholeNumber, AnythingElseGivesTheFallback) {
    // The whole text must be a number, so 12abc fails despite its start, and 2147483648 is one
    // more than an int holds.
    for (const wchar_t* text : {L"", L"   ", L"abc", L"12abc", L"1 2", L"--1", L"0x10",
                                L"2147483648", L"-2147483649", L"1e400", L"nan", L"inf", L"１２"})
        EXPECT_EQ(ParseWholeNumber(text, -999), -999) << text;
}

TEST(Single, ParsesAndWritesTheShortestText) {
    EXPECT_EQ(ParseSingle(L"10", 0.0f), 10.0f);
    EXPECT_EQ(ParseSingle(L"2.5", 0.0f), 2.5f);
    EXPECT_EQ(ParseSingle(L"soon", 7.0f), 7.0f);
    EXPECT_EQ(ParseSingle(L"1e39", 7.0f), 7.0f) << "outside the single range";
    struct Case {
        float value;
        const wchar_t* text;
    } cases[] = {{10.0f, L"10"}, {2.5f, L"2.5"}, {0.1f, L"0.1"}, {-3.0f, L"-3"}, {0.0f, L"0"}};
    // The float nearest 0.1 is not exactly 0.1, yet the short text is expected, not its further
    // digits.
    for (const Case& c : cases)
        EXPECT_EQ(FormatSingle(c.value), c.text);
}

TEST(TwoDigit, KeepsTheLastTwoCharacters) {
    EXPECT_EQ(TwoDigit(0), L"00");
    EXPECT_EQ(TwoDigit(3), L"03");
    EXPECT_EQ(TwoDigit(42), L"42");
    EXPECT_EQ(TwoDigit(99), L"99");
    EXPECT_EQ(TwoDigit(123), L"23");
}
