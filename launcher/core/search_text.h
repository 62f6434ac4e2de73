#pragma once
// What the button search compares: texts folded into one form, so that a
// query finds a name however either of them was typed, the places in a name
// where its words start, and how well a query matches a button. Portable.
//
// Folding (FoldForSearch) goes character by character:
// - ASCII letters become lower case (A–Z → a–z); no other letter changes case;
// - full-width ASCII (U+FF01–U+FF5E) becomes ASCII, so Ａ → a and ０ → 0, and
//   the ideographic space U+3000 becomes a space;
// - half-width katakana and its punctuation (U+FF61–U+FF9F) become their
//   full-width forms (ｱ → ア, ｰ → ー, ･ → ・);
// - hiragana becomes katakana (ぁ–ゖ → ァ–ヶ, ゝ ゞ → ヽ ヾ);
// - a voiced or semi-voiced sound mark, half-width (U+FF9E, U+FF9F) or
//   combining (U+3099, U+309A), right after a kana that has such a form joins
//   it into that one character: ｶﾞ, カﾞ and か + U+3099 all become ガ, ﾊﾟ
//   becomes パ, ｳﾞ becomes ヴ. A half-width mark after anything else becomes
//   the full-width ゛ or ゜.
// Every other character stays as it is.
//
// Words. Each character of a text belongs to one class, judged after the
// width folding but before kana are folded: a letter (ASCII, Latin U+00C0–
// U+024F without × and ÷, Greek, Cyrillic), a digit, hiragana, katakana
// (full- and half-width), an ideograph (CJK ideographs, 々 〆 〇), or a
// separator (blanks, punctuation, symbols and everything else). The
// prolonged sound mark (ー, ｰ) and the sound marks continue the word before
// them and take its class. A word starts at a character that is no separator
// when the character before it is a separator or of another class, or is a
// lower-case ASCII letter while this one is upper case: "Visual Studio",
// "visual_studio", "メモ帳", "ひらがなカタカナ", "Win10" and "PowerShell" each
// hold two words; "x64" holds "x" and "64". The first character of a text
// starts a word when it is no separator.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The folded form of `text`. With `wordStarts`, the positions in the folded
// form where words start are put there, in ascending order.
std::wstring FoldForSearch(std::wstring_view text, std::vector<uint16_t>* wordStarts = nullptr);

// The part of a button's target the search compares: its last path element
// ("C:\Tools\grep.exe" → "grep.exe"; "C:\" → "C:"; "notepad" → "notepad"),
// either slash separating elements and trailing ones dropped.
std::wstring_view TargetFileName(std::wstring_view target);

// How well a query matches a button, best first; ties are left to the order
// of the buttons.
enum class MatchRank : uint8_t {
    NameStart,       // the name starts with the query
    WordStart,       // a word of the name does
    InName,          // the name holds it elsewhere
    InToolTipOrFile, // the tooltip or the target's file name holds it
    None,
};

// The rank of a button for a query, every text already folded; the word
// starts are those of the folded name. An empty query matches nothing.
MatchRank RankMatch(std::wstring_view query, std::wstring_view name,
                    std::span<const uint16_t> nameWordStarts, std::wstring_view toolTip,
                    std::wstring_view fileName);
