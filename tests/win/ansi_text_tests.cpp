// The ANSI code page (932 in the prefix and on the systems the launcher is
// written for) and the characters it cannot hold.

#include "ansi_text.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

struct OutsideCase {
    const wchar_t* text;
    const wchar_t* lost;
};

TEST(AnsiText, CharactersOutsideTheCodePageEachOnceInOrder) {
    ASSERT_EQ(GetACP(), 932u);
    const OutsideCase cases[] = {
        {L"", L""},
        {L"C:\\Tools\\edit.exe", L""},
        {L"メモ帳 ｶﾀｶﾅ ①", L""},
        {L"résumé.pdf", L"é"},
        {L"naïve café", L"ïé"},
        {L"한글 파일", L"한글파일"},
        {L"C:\\x\\\U0001F600.txt", L"\U0001F600"}, // a surrogate pair is one character
        {L"\U0001F600\U0001F600é", L"\U0001F600é"},
    };
    for (const OutsideCase& c : cases)
        EXPECT_EQ(CharactersOutsideAnsi(c.text), c.lost) << ToAnsi(c.text);
}

} // namespace
