// Folding, word starts and the rank of a match, as tables.

#include "search_text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

std::string Show(std::wstring_view text) {
    std::string shown;
    for (wchar_t c : text) {
        if (c < 0x80) {
            shown += static_cast<char>(c);
            continue;
        }
        char code[16];
        snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
        shown += code;
    }
    return shown;
}

} // namespace

TEST(FoldForSearch, FoldsCaseWidthsAndKana) {
    struct Case {
        const wchar_t* text;
        const wchar_t* folded;
    } cases[] = {
        {L"Notepad ABC xyz", L"notepad abc xyz"},
        {L"ＡＢＣ１２３！", L"abc123!"},           // full-width ASCII
        {L"Ｗｉｎ\u3000Ｍｅｒｇｅ", L"win merge"}, // and the ideographic space
        {L"ÄÖÜ äöü", L"ÄÖÜ äöü"},                  // only ASCII letters change case
        {L"ﾒﾓ帳", L"メモ帳"},                      // half-width katakana
        {L"ｶﾞｲﾄﾞ", L"ガイド"},                     // voiced marks join their kana
        {L"ﾊﾟｿｺﾝ ﾊﾞｽ", L"パソコン バス"},          // semi-voiced and voiced ﾊ
        {L"ｳﾞｧｲｵﾘﾝ", L"ヴァイオリン"},
        {L"ｦﾞ", L"ヺ"},
        {L"カﾞ", L"ガ"},                // a half-width mark after a full-width kana
        {L"か\u3099は\u309A", L"ガパ"}, // combining marks
        {L"ｱﾞﾞ", L"ア゛゛"},            // marks with nothing to join
        {L"ﾟ", L"゜"},
        {L"ガﾞ", L"ガ゛"},
        {L"ひらがな ゝゞ", L"ヒラガナ ヽヾ"}, // hiragana becomes katakana
        {L"ゔぁ", L"ヴァ"},
        {L"｢ｺｰﾋｰ･ﾀｲﾑ｣､｡", L"「コーヒー・タイム」、。"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(FoldForSearch(c.text)), Show(c.folded)) << Show(c.text);
}

TEST(FoldForSearch, FindsTheStartsOfWords) {
    struct Case {
        const wchar_t* text;
        std::vector<uint16_t> starts; // in the folded text
    } cases[] = {
        {L"Visual Studio", {0, 7}},
        {L"visual_studio-code", {0, 7, 14}},
        {L"PowerShell", {0, 5}},           // lower case then upper case
        {L"ＰｏｗｅｒＳｈｅｌｌ", {0, 5}}, // the same in full width
        {L"HTMLEditor", {0}},              // upper case after upper case starts nothing
        {L"Win10", {0, 3}},                // letters then digits
        {L"x64", {0, 1}},
        {L"7zip", {0, 1}},
        {L"メモ帳", {0, 2}},           // katakana then an ideograph
        {L"ひらがなカタカナ", {0, 4}}, // hiragana then katakana
        {L"コーヒー豆", {0, 4}},       // the prolonged sound mark carries on the word
        {L"ｶﾞｲﾄﾞ ﾌﾞｯｸ", {0, 4}},       // joined marks take no place of their own
        {L"(旧)ツール", {1, 3}},       // punctuation separates
        {L"  two  words ", {2, 7}},
        {L"ーabc", {0, 1}}, // a mark with no word before it starts one
        {L"日本語", {0}},
        {L"", {}},
        {L"・・", {}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> starts;
        FoldForSearch(c.text, &starts);
        EXPECT_EQ(starts, c.starts) << Show(c.text);
    }
}

TEST(TargetFileName, IsTheLastPathElement) {
    struct Case {
        const wchar_t* target;
        const wchar_t* file;
    } cases[] = {
        {L"C:\\Windows\\notepad.exe", L"notepad.exe"},
        {L"C:\\Tools\\", L"Tools"},
        {L"C:\\", L"C:"},
        {L"\\\\server\\share\\", L"share"},
        {L"https://example.org/page", L"page"},
        {L"notepad", L"notepad"},
        {L"\\", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(TargetFileName(c.target)), c.file) << Show(c.target);
}

TEST(RankMatch, PutsNameStartsThenWordStartsThenTheRest) {
    struct Case {
        const wchar_t* query;
        const wchar_t* name;
        const wchar_t* toolTip;
        const wchar_t* target;
        MatchRank rank;
    } cases[] = {
        {L"note", L"Notepad", L"", L"C:\\Windows\\notepad.exe", MatchRank::NameStart},
        {L"ＮＯＴＥ", L"notepad", L"", L"", MatchRank::NameStart},
        {L"shell", L"PowerShell", L"", L"", MatchRank::WordStart},
        {L"studio", L"Visual Studio", L"", L"", MatchRank::WordStart},
        {L"pad", L"NotePad", L"", L"", MatchRank::WordStart},
        {L"pad", L"Notepad", L"", L"", MatchRank::InName},
        {L"isual", L"Visual Studio", L"", L"", MatchRank::InName},
        {L"o", L"Foo Oo", L"", L"", MatchRank::WordStart}, // a later match at a word start
        {L" ", L"Visual Studio", L"", L"", MatchRank::InName},
        {L"めも", L"メモ帳", L"", L"", MatchRank::NameStart}, // hiragana finds katakana
        {L"ﾒﾓ", L"めも帳", L"", L"", MatchRank::NameStart},
        {L"帳", L"メモ帳", L"", L"", MatchRank::WordStart},
        {L"ガイド", L"ｶﾞｲﾄﾞ", L"", L"", MatchRank::NameStart},
        {L"ｶﾞｲﾄﾞ", L"旅行ガイド", L"", L"", MatchRank::WordStart},
        {L"ｶ", L"ガイド", L"", L"", MatchRank::None}, // a voiced kana is another letter
        {L"editor", L"Notepad", L"Text editor", L"notepad.exe", MatchRank::InToolTipOrFile},
        {L".exe", L"Notepad", L"", L"C:\\Windows\\notepad.exe", MatchRank::InToolTipOrFile},
        {L"windows", L"Notepad", L"", L"C:\\Windows\\notepad.exe", MatchRank::None},
        {L"note", L"Notepad", L"notes", L"notepad.exe", MatchRank::NameStart},
        {L"", L"Notepad", L"Notepad", L"notepad.exe", MatchRank::None},           // an empty query
        {L"notepad plus plus", L"Notepad", L"", L"notepad.exe", MatchRank::None}, // too long
        {L"x", L"", L"", L"", MatchRank::None},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> starts;
        std::wstring name = FoldForSearch(c.name, &starts);
        EXPECT_EQ(RankMatch(FoldForSearch(c.query), name, starts, FoldForSearch(c.toolTip),
                            FoldForSearch(TargetFileName(c.target))),
                  c.rank)
            << Show(c.query) << " in " << Show(c.name);
    }
}
