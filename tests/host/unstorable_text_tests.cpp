// What the user is told about texts the button store cannot hold.

#include "unstorable_text.h"

#include <gtest/gtest.h>

// Compares whole strings: first the helper that puts a space between characters, then the two
// Japanese messages that list such characters. The messages are given the list unspaced and show
// it spaced, L"한글" as 한 글.
TEST(UnstorableText, CharactersAreSpacedWithPairsKeptWhole) {
    struct Case {
        std::wstring characters, spaced;
    } cases[] = {
        {L"", L""},
        {L"é", L"é"},
        {L"é한", L"é 한"},
        {L"\xD83D\xDE00"
         L"é",
         L"\xD83D\xDE00 é"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpacedCharacters(c.characters), c.spaced);
}

TEST(UnstorableText, MessagesNameThePathOrEveryBox) {
    EXPECT_EQ(UnstorablePathMessage(L"C:\\résumé 한.pdf", L"é한"),
              L"\"C:\\résumé 한.pdf\" はボタンに登録できません。\r\n"
              L"名前に設定ファイルに保存できない文字 (é 한) があり、短い名前 (8.3 形式) "
              L"も使えません。\r\n"
              L"ファイルやフォルダの名前を変えてから、もう一度登録してください。");
    // Each field gets a line of its own, and a single character such as é takes no space.
    EXPECT_EQ(UnstorableFieldsMessage({{L"名前", L"é"}, {L"説明", L"한글"}}),
              L"次の欄には、設定ファイルに保存できない文字があります。\r\n\r\n"
              L"名前： é\r\n説明： 한 글\r\n\r\n"
              L"別の文字に直してから、もう一度 OK を押してください。");
}
