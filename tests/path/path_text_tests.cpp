// clsPath on path text: trailing backslashes, compacting for display, names,
// extensions and quoting.

#include "ansi_text.h"
#include "path.h"

#include <gtest/gtest.h>

namespace {

// One object serves all tests of this file. It is const, so a text method must be const to be
// called through it.
const clsPath Path(clsPath::Program::Launcher);

struct TextCase {
    std::wstring input;
    std::wstring expected;
};

} // namespace

TEST(PathText, AddYenAndDelYenKeepExactlyOneOrNoTrailingBackslash) {
    const TextCase addYen[] = {
        {L"C:\\a\\\\", L"C:\\a\\"}, {L"C:\\a", L"C:\\a\\"}, {L"", L"\\"}, {L"\\\\\\", L"\\"}};
    for (const auto& c : addYen)
        EXPECT_EQ(Path.AddYen(c.input), c.expected) << ToAnsi(c.input);
    const TextCase delYen[] = {{L"C:\\a\\\\", L"C:\\a"},
                               {L"C:\\a", L"C:\\a"},
                               {L"", L""},
                               {L"\\\\\\", L""},
                               {L"C:\\", L"C:"}};
    for (const auto& c : delYen)
        EXPECT_EQ(Path.DelYen(c.input), c.expected) << ToAnsi(c.input);
}

struct CompactCase {
    std::wstring path;
    // Signed, so that a negative width can be tried as well.
    std::int16_t max;
    std::wstring expected;
};

class CompactPathCases : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactPathCases, FitsTheWidthWithDotsInTheMiddle) {
    const CompactCase& c = GetParam();
    std::wstring result = Path.CompactPath(c.path, c.max);
    EXPECT_EQ(result, c.expected);
    // Below 7 the answer is a fixed text of 19 characters, longer than the width asked for, so the
    // limit can be checked only from 7 up.
    if (c.max >= 7) {
        EXPECT_LE(AnsiByteLength(result), static_cast<size_t>(c.max));
    }
}

// The last part of the path is kept first and the start fills what is left. For width 30,
// \Application.exe takes 16 and the dots 3, which leaves 11 for "C:\Program ". The same path is
// exactly 46 long, so at 46 it comes back whole. If the last part is itself too long it is cut at
// its end, as with width 20: 4 for C:\P, 3 dots and 13 for \VeryLongAppl.
INSTANTIATE_TEST_SUITE_P(
    Examples, CompactPathCases,
    ::testing::Values(
        CompactCase{L"C:\\Program Files\\Sample Folder\\Application.exe", 30,
                    L"C:\\Program ...\\Application.exe"},
        CompactCase{L"C:\\Program Files\\Sample Folder\\Application.exe", 46,
                    L"C:\\Program Files\\Sample Folder\\Application.exe"},
        CompactCase{L"C:\\Program Files\\Sample Folder\\Tools\\", 20, L"C:\\Program...\\Tools\\"},
        CompactCase{L"C:\\Program Files\\Sample Folder\\VeryLongApplicationName.exe", 20,
                    L"C:\\P...\\VeryLongAppl"},
        // Widths are bytes of code page 932: each of these characters takes two,
        // and the result is one short when a double-byte character had to go.
        CompactCase{L"C:\\日本語フォルダ\\ファイル名.txt", 20, L"C:\\...\\ファイル名.t"},
        CompactCase{L"C:\\日本語フォルダ\\ファイル名.txt", 32,
                    L"C:\\日本語フォルダ\\ファイル名.txt"},
        // Too narrow for any path.
        CompactCase{L"C:\\a", 6, L"Fail to CompactPath"},
        CompactCase{L"", 0, L"Fail to CompactPath"},
        CompactCase{L"C:\\a", -5, L"Fail to CompactPath"},
        // Nothing to keep as a tail: the text is cut at its end.
        CompactCase{L"VeryLongApplicationName.exe", 10, L"VeryLon..."}));

TEST(PathText, CompactPathOfDoubleByteTextStaysWithinEveryWidth) {
    const std::wstring path = L"D:\\写真\\二〇二六年の旅行\\京都と奈良\\清水寺の夕暮れ.jpg";
    // Starts at the smallest width that gives a path and runs past the 54 bytes of this one, so
    // both cut and whole results are covered.
    for (std::int16_t max = 7; max <= 60; ++max) {
        std::wstring result = Path.CompactPath(path, max);
        EXPECT_LE(AnsiByteLength(result), static_cast<size_t>(max)) << max;
        // The result must also use the width it is given. The added 1 allows for the byte left
        // over when half of a double-byte character would not fit, and the minimum is there
        // because a path shorter than the width is not padded.
        EXPECT_GE(AnsiByteLength(result) + 1, std::min<size_t>(max, AnsiByteLength(path))) << max;
    }
}

// These methods work on the text alone, so none of the paths has to exist. Only a dot in the last
// part counts: the one in C:\a.b\c belongs to a folder.
TEST(PathText, NamesAndExtensionsOfText) {
    const TextCase removeExtension[] = {{L"a.txt", L"a"},
                                        {L"archive.tar.gz", L"archive.tar"},
                                        {L"abc", L"abc"},
                                        {L"C:\\a.b\\c", L"C:\\a.b\\c"}};
    for (const auto& c : removeExtension)
        EXPECT_EQ(Path.RemoveExtension(c.input), c.expected) << ToAnsi(c.input);
    const TextCase extension[] = {
        {L"a.txt", L"txt"}, {L"archive.tar.gz", L"gz"}, {L"abc", L""}, {L"C:\\a.b\\c", L""}};
    for (const auto& c : extension)
        EXPECT_EQ(Path.GetExtentionEx(c.input), c.expected) << ToAnsi(c.input);
    const TextCase containingFolder[] = {{L"C:\\a\\b.txt", L"C:\\a"},
                                         {L"C:\\a.txt", L"C:\\"},
                                         {L"C:\\Kobachi\\update\\", L"C:\\Kobachi\\update"},
                                         {L"C:\\", L""}};
    for (const auto& c : containingFolder)
        EXPECT_EQ(Path.GetPathNameEx(c.input), c.expected) << ToAnsi(c.input);
}

TEST(PathText, QuotingAddsQuotesOnceAndOnlyAroundSpaces) {
    // 309 characters, more than the 260 of MAX_PATH, so quoting must not depend on a buffer of
    // that size.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L" y.exe";
    const TextCase quote[] = {{L"C:\\a b\\c.exe", L"\"C:\\a b\\c.exe\""},
                              {L"\"C:\\a b\\c.exe\"", L"\"C:\\a b\\c.exe\""},
                              {L"C:\\ab\\c.exe", L"C:\\ab\\c.exe"},
                              {L"", L""},
                              {longPath, L"\"" + longPath + L"\""}};
    // The message is cut to 40 characters to keep the long path from flooding it.
    for (const auto& c : quote)
        EXPECT_EQ(Path.QuoteSpaces(c.input), c.expected) << ToAnsi(c.input).substr(0, 40);
    // Quotes come off only as a pair; a single one at the start stays.
    const TextCase unquote[] = {{L"\"x y\"", L"x y"}, {L"x y", L"x y"}, {L"\"x", L"\"x"}};
    for (const auto& c : unquote)
        EXPECT_EQ(Path.UnquoteSpaces(c.input), c.expected) << ToAnsi(c.input);
}

// Case is ignored, and a semicolon separates patterns of which one has to match.
TEST(PathText, MatchSpecFollowsTheShellsWildcards) {
    EXPECT_TRUE(Path.MatchSpec(L"a.txt", L"*.txt"));
    EXPECT_TRUE(Path.MatchSpec(L"A.TXT", L"*.txt"));
    EXPECT_TRUE(Path.MatchSpec(L"a.exe", L"*.txt;*.exe"));
    EXPECT_FALSE(Path.MatchSpec(L"a.txt", L"*.exe"));
}

TEST(PathText, CompactPathExUsesTheShellRoutineWithinTheWidth) {
    const std::wstring path = L"C:\\Program Files\\Sample Folder\\Application.exe";
    std::wstring result = Path.CompactPathEx(path, 30);
    // The place of the dots is the shell's choice, so the test checks the width and that something
    // was left out, not the exact text.
    EXPECT_LE(AnsiByteLength(result), 30u) << ToAnsi(result);
    EXPECT_NE(result.find(L"..."), std::wstring::npos) << ToAnsi(result);
    // The path is exactly 46 bytes long and needs no cut. A negative width also gives it back
    // unchanged.
    EXPECT_EQ(Path.CompactPathEx(path, 46), path);
    EXPECT_EQ(Path.CompactPathEx(path, -1), path);
}
