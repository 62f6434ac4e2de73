// Reading and writing text files line by line in code page 932.

#include "temp_folder.h"
#include "text_file_manager.h"

#include <gtest/gtest.h>

TEST(TextFileManager, ReadsLinesEndedByCrLfOrALoneLf) {
    TempFolder folder;
    // The three lines end in three ways: with CR LF, with LF alone and with the end of the file.
    // The last also holds double-byte characters.
    folder.Write(L"script.uds", "UPDATE a.exe\r\nREMOVE b.dll\nPROGRAM \x83\x52\x83\x6f.exe");
    clsTextFileManager text;
    ASSERT_TRUE(text.OpenTextFile(folder.PathOf(L"script.uds")));
    EXPECT_EQ(text.TextFileName, folder.PathOf(L"script.uds"));
    // The number is that of the line to be read next, counted from 1, so it becomes 2 after the
    // first read.
    EXPECT_EQ(text.TextLine(), 1);
    EXPECT_FALSE(text.AtEndOfStream());
    EXPECT_EQ(text.ReadLine(), L"UPDATE a.exe");
    EXPECT_EQ(text.TextLine(), 2);
    EXPECT_EQ(text.ReadLine(), L"REMOVE b.dll");
    EXPECT_FALSE(text.AtEndOfStream());
    // A last line without a break is still returned in full, and only then is the end of the
    // stream reached.
    EXPECT_EQ(text.ReadLine(), L"PROGRAM コバ.exe");
    EXPECT_TRUE(text.AtEndOfStream());
    EXPECT_TRUE(text.CloseText());
    // The second call has nothing left to close and reports that.
    EXPECT_FALSE(text.CloseText());
}

TEST(TextFileManager, ThreeLinesWithAFinalBreakGiveThreeReads) {
    TempFolder folder;
    folder.Write(L"a.txt", "1\r\n2\r\n3\r\n");
    clsTextFileManager text;
    ASSERT_TRUE(text.OpenTextFile(folder.PathOf(L"a.txt")));
    std::vector<std::wstring> lines;
    // The break after "3" ends that line and does not begin a fourth, empty one.
    while (!text.AtEndOfStream())
        lines.push_back(text.ReadLine());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"1", L"2", L"3"}));
}

TEST(TextFileManager, EmptyLinesAndEndOfLine) {
    TempFolder folder;
    folder.Write(L"a.txt", "\r\nab\n");
    clsTextFileManager text;
    ASSERT_TRUE(text.OpenTextFile(folder.PathOf(L"a.txt")));
    // The first line is empty, so the position is at a line end before anything has been read.
    EXPECT_TRUE(text.AtEndOfLine());
    EXPECT_EQ(text.ReadLine(), L"");
    EXPECT_FALSE(text.AtEndOfLine());
    // Unlike ReadLine, ReadAll returns the rest with its line break still in it.
    EXPECT_EQ(text.ReadAll(), L"ab\n");
    EXPECT_TRUE(text.AtEndOfStream());
    EXPECT_TRUE(text.AtEndOfLine());
    EXPECT_EQ(text.ReadLine(), L"") << "reading past the end gives nothing";
}

TEST(TextFileManager, MissingFileKeepsTheEarlierName) {
    TempFolder folder;
    folder.Write(L"a.txt", "x");
    clsTextFileManager text;
    ASSERT_TRUE(text.OpenTextFile(folder.PathOf(L"a.txt")));
    // A failed open has two effects: the file open before is closed, but its name is kept. That is
    // why OpenText, which takes no name, can open a.txt again below.
    EXPECT_FALSE(text.OpenTextFile(folder.PathOf(L"missing.txt")));
    EXPECT_EQ(text.TextFileName, folder.PathOf(L"a.txt"));
    EXPECT_FALSE(text.CloseText()) << "the failed open closed the earlier file";
    ASSERT_TRUE(text.OpenText());
    EXPECT_EQ(text.ReadAll(), L"x");
}

// AtEndOfStream is false here, although reading gives nothing. A loop that runs until the end of
// the stream would never finish without an open file, so callers must check the result of opening
// first. The line number 0 also differs from the 1 of a freshly opened file.
TEST(TextFileManager, WithNoFileOpenEveryMemberGivesItsEmptyResult) {
    clsTextFileManager text;
    EXPECT_EQ(text.TextFileName, L"");
    EXPECT_FALSE(text.OpenText());
    EXPECT_EQ(text.ReadLine(), L"");
    EXPECT_EQ(text.ReadAll(), L"");
    EXPECT_FALSE(text.WriteLine(L"x"));
    EXPECT_FALSE(text.WriteAll(L"x"));
    EXPECT_EQ(text.TextLine(), 0);
    EXPECT_FALSE(text.AtEndOfStream());
    EXPECT_FALSE(text.AtEndOfLine());
    EXPECT_FALSE(text.CloseText());
}

TEST(TextFileManager, WritesInTheAnsiCodePage) {
    TempFolder folder;
    clsTextFileManager text;
    ASSERT_TRUE(text.CreateTextFile(folder.PathOf(L"out.txt"), false));
    // WriteAll adds no line break, so "a" and the following "b" share the first line. Only the two
    // WriteLine calls advance the line number, from 1 to 3.
    EXPECT_TRUE(text.WriteAll(L"a"));
    EXPECT_TRUE(text.WriteLine(L"b"));
    EXPECT_TRUE(text.WriteLine(L"コバチ"));
    EXPECT_EQ(text.TextLine(), 3);
    EXPECT_FALSE(text.ReadLine().size()) << "a file being written is not read";
    EXPECT_TRUE(text.CloseText());
    EXPECT_EQ(folder.Read(L"out.txt"), "ab\r\n\x83\x52\x83\x6f\x83\x60\r\n");
}

TEST(TextFileManager, CreateOverwritesOnlyWhenAsked) {
    TempFolder folder;
    folder.Write(L"a.txt", "keep");
    clsTextFileManager text;
    EXPECT_FALSE(text.CreateTextFile(folder.PathOf(L"a.txt"), false));
    EXPECT_EQ(folder.Read(L"a.txt"), "keep");
    // Creating with overwriting empties the file at once, so closing it without a write leaves no
    // content.
    ASSERT_TRUE(text.CreateTextFile(folder.PathOf(L"a.txt"), true));
    EXPECT_TRUE(text.CloseText());
    EXPECT_EQ(folder.Read(L"a.txt"), "");
}

TEST(TextFileManager, OpenForReadingWhileWritingClosesTheWrittenFile) {
    TempFolder folder;
    clsTextFileManager text;
    ASSERT_TRUE(text.CreateTextFile(folder.PathOf(L"a.txt"), true));
    text.WriteLine(L"line");
    // OpenText uses the name set by CreateTextFile. The line can be read back only if the written
    // text has reached the file before it is opened again.
    ASSERT_TRUE(text.OpenText());
    EXPECT_EQ(text.ReadLine(), L"line");
}
