// What the open-file dialog returns, as paths.

#include "open_file_result.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(SplitOpenFileResult, TurnsTheBufferIntoFullPaths) {
    struct Case {
        std::wstring buffer;
        std::vector<std::wstring> paths;
    } cases[] = {
        {L"C:\\Docs\\a.txt\0\0"s, {L"C:\\Docs\\a.txt"}},
        {L"C:\\Docs\0a.txt\0b.txt\0\0"s, {L"C:\\Docs\\a.txt", L"C:\\Docs\\b.txt"}},
        {L"C:\\Docs\0a.txt\0b.txt\0c.txt\0\0"s,
         {L"C:\\Docs\\a.txt", L"C:\\Docs\\b.txt", L"C:\\Docs\\c.txt"}},
        // Joined with one backslash whatever the folder ends with.
        {L"C:\\\0a.txt\0b.txt\0\0"s, {L"C:\\\\a.txt", L"C:\\\\b.txt"}},
        {L"\0\0"s, {L""}},
        {L""s, {L""}},
        // A buffer that the platform left without its final NUL pair.
        {L"C:\\Docs\0a.txt"s, {L"C:\\Docs"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitOpenFileResult(c.buffer), c.paths);
}
