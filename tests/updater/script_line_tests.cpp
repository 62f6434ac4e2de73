// Install script lines: keyword and argument, and which arguments may be used
// as paths inside the install and work folders.

#include "script_line.h"

#include <gtest/gtest.h>

// Only the first space separates. "update   a b.txt" therefore keeps two of its three spaces at
// the front of the argument, and the space inside the name survives. An unknown keyword is still
// split and reported as Other.
TEST(ScriptLine, KeywordInAnyCaseAndTheArgumentAfterTheFirstSpace) {
    struct Case {
        const wchar_t* line;
        ScriptKeyword keyword;
        const wchar_t* argument;
    };
    const Case cases[] = {
        {L"UPDATE Kobachi.exe", ScriptKeyword::Update, L"Kobachi.exe"},
        {L"update   a b.txt", ScriptKeyword::Update, L"  a b.txt"},
        {L"Execute setup\\convert.exe", ScriptKeyword::Execute, L"setup\\convert.exe"},
        {L"REMOVE old.dll", ScriptKeyword::Remove, L"old.dll"},
        {L"program Kobachi.exe", ScriptKeyword::Program, L"Kobachi.exe"},
        {L"PARAMETERS /a /b", ScriptKeyword::Parameters, L"/a /b"},
        {L"COPY x", ScriptKeyword::Other, L"x"},
        {L"UPDATE ", ScriptKeyword::Update, L""},
    };
    for (const Case& c : cases) {
        auto line = SplitScriptLine(c.line);
        // The assertion comes first because the result is dereferenced on the next lines.
        ASSERT_TRUE(line) << c.line;
        EXPECT_EQ(line->Keyword, c.keyword) << c.line;
        EXPECT_EQ(line->Argument, c.argument) << c.line;
    }
}

// The space decides, not the keyword: "UPDATE" alone gives no result, while "UPDATE " gives the
// keyword with an empty argument.
TEST(ScriptLine, EmptyLinesAndLinesWithoutASpaceAreSkipped) {
    EXPECT_FALSE(SplitScriptLine(L""));
    EXPECT_FALSE(SplitScriptLine(L"UPDATE"));
}

TEST(ScriptLine, ArgumentsThatStayInsideTheFolder) {
    // These come close to the refused forms: dots inside a name, a name that merely begins with
    // CON, and COM10, which is no reserved device name. Leading spaces pass, as the splitter
    // leaves them in.
    for (const wchar_t* good : {L"Kobachi.exe", L"Help\\readme.txt", L"  a b.txt", L"Help\\",
                                L"a/b.txt", L"x..y.txt", L"CONSOLE.txt", L"COM10"})
        EXPECT_TRUE(IsContainedRelativePath(good)) << good;
}

TEST(ScriptLine, ArgumentsThatCouldLeaveTheFolderAreRefused) {
    // The less obvious forms follow Windows path rules. "C:x" is relative to the current folder of
    // that drive, a colon after a name selects a stream, and device names keep their meaning with
    // an extension or trailing spaces. An empty argument is refused as well.
    for (const wchar_t* bad : {L"",
                               L"..\\x.exe",
                               L"a\\..\\..\\x",
                               L"../x",
                               L"..",
                               L".",
                               L"a\\.\\b",
                               L"a\\. .\\b",
                               L"\\Windows\\x",
                               L"/etc/x",
                               L"C:\\x",
                               L"C:x",
                               L"\\\\server\\share\\x",
                               L"\\\\?\\C:\\x",
                               L"a.txt:stream",
                               L"CON",
                               L"con.txt",
                               L"a\\NUL",
                               L"LPT1",
                               L"COM3 .log",
                               L"*.exe",
                               L"a?.txt",
                               L"a\\\\b",
                               L"a|b",
                               L"a\tb"})
        EXPECT_FALSE(IsContainedRelativePath(bad)) << bad;
}
