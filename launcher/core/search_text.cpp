/*
 * Folds texts into one comparable form and ranks a query against a button's texts. FoldForSearch
 * widens each character, then either joins a sound mark to the kana before it or classes the
 * character, notes a word start and folds kana and case. RankMatch looks matches up among those
 * word starts, so they must come from the same folded name. Neither RankMatch nor TargetFileName
 * folds anything, so the caller has to fold what it passes for comparison.
 */
#include "search_text.h"

#include <algorithm>
#include <limits>

namespace {

enum class CharClass : uint8_t { Separator, Letter, Digit, Hiragana, Katakana, Ideograph };

// Half-width katakana and punctuation, U+FF61 to U+FF9F, in full width.
constexpr wchar_t FullWidthKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};
// FoldWidth indexes the table by the distance from U+FF61, so its length must equal that range for
// each index to be valid.
static_assert(std::size(FullWidthKana) == 0xFF9F - 0xFF61 + 1);

constexpr wchar_t ProlongedSoundMark = 0x30FC;
constexpr wchar_t CombiningVoicedMark = 0x3099;
constexpr wchar_t CombiningSemiVoicedMark = 0x309A;
constexpr wchar_t SemiVoicedMark = 0x309C;

bool InRange(wchar_t c, unsigned first, unsigned last) {
    return static_cast<unsigned>(c) >= first && static_cast<unsigned>(c) <= last;
}

// Full-width ASCII, the ideographic space and half-width kana, in the width
// the rest of the folding works on.
wchar_t FoldWidth(wchar_t c) {
    // The two blocks run in the same order at a fixed distance: Ａ is U+FF21, and 0xFF21 - 0xFEE0 =
    // 0x41, "A".
    if (InRange(c, 0xFF01, 0xFF5E))
        return static_cast<wchar_t>(c - 0xFEE0);
    if (c == 0x3000)
        return L' ';
    // ｶ is U+FF76, so index 0x15 (21) gives U+30AB, カ.
    if (InRange(c, 0xFF61, 0xFF9F))
        return FullWidthKana[c - 0xFF61];
    return c;
}

// The combining marks and the spacing ones, ゛ (the half-width ﾞ once widened) and ゜.
bool IsSoundMark(wchar_t c) {
    return InRange(c, CombiningVoicedMark, SemiVoicedMark);
}

// Characters that carry on the word before them instead of starting one.
bool ContinuesWord(wchar_t widened) {
    return widened == ProlongedSoundMark || IsSoundMark(widened);
}

CharClass ClassOf(wchar_t c) {
    if (InRange(c, L'a', L'z') || InRange(c, L'A', L'Z'))
        return CharClass::Letter;
    if (InRange(c, L'0', L'9'))
        return CharClass::Digit;
    if ((InRange(c, 0x00C0, 0x024F) && c != 0x00D7 && c != 0x00F7) || InRange(c, 0x0370, 0x03FF) ||
        InRange(c, 0x0400, 0x04FF))
        return CharClass::Letter;
    if (InRange(c, 0x3041, 0x3096) || InRange(c, 0x309D, 0x309F))
        return CharClass::Hiragana;
    // The gap between the first two ranges leaves ・ and ー as separators here. FoldForSearch
    // overrides that for ー and for the sound marks, so only ・ really splits words.
    if (InRange(c, 0x30A1, 0x30FA) || InRange(c, 0x30FD, 0x30FF) || InRange(c, 0x31F0, 0x31FF))
        return CharClass::Katakana;
    if (InRange(c, 0x3005, 0x3007) || InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) ||
        InRange(c, 0xF900, 0xFAFF))
        return CharClass::Ideograph;
    return CharClass::Separator;
}

wchar_t FoldKanaAndCase(wchar_t c) {
    if (InRange(c, L'A', L'Z'))
        return static_cast<wchar_t>(c - L'A' + L'a');
    // Hiragana and katakana lie 0x60 apart: か U+304B becomes カ U+30AB.
    if (InRange(c, 0x3041, 0x3096) || InRange(c, 0x309D, 0x309E))
        return static_cast<wchar_t>(c + 0x60);
    return c;
}

// The katakana with the voiced (dakuten) or semi-voiced (handakuten) mark
// joined, or 0 when it has no such form.
wchar_t WithMark(wchar_t kana, bool semiVoiced) {
    // The ハ row repeats in threes of plain, voiced and semi-voiced. ヒ U+30D2 gives ビ U+30D3 or ピ
    // U+30D4, while バ, already voiced, fails the remainder test.
    if (InRange(kana, 0x30CF, 0x30DB) && (kana - 0x30CF) % 3 == 0)
        return static_cast<wchar_t>(kana + (semiVoiced ? 2 : 1));
    if (semiVoiced)
        return 0;
    // Plain and voiced kana alternate here, as カ and ガ do. The small ッ at U+30C3 breaks the
    // pairing, so the count starts afresh at ツ.
    if ((InRange(kana, 0x30AB, 0x30C1) && (kana - 0x30AB) % 2 == 0) ||
        (InRange(kana, 0x30C4, 0x30C8) && (kana - 0x30C4) % 2 == 0))
        return static_cast<wchar_t>(kana + 1);
    switch (kana) {
    case 0x30A6: // ウ
        return 0x30F4;
    case 0x30EF: // ワ ヰ ヱ ヲ
    case 0x30F0:
    case 0x30F1:
    case 0x30F2:
        return static_cast<wchar_t>(kana + 8);
    case 0x30FD: // ヽ
        return 0x30FE;
    default:
        return 0;
    }
}

bool IsUpperAscii(wchar_t c) {
    return InRange(c, L'A', L'Z');
}

bool IsLowerAscii(wchar_t c) {
    return InRange(c, L'a', L'z');
}

} // namespace

std::wstring FoldForSearch(std::wstring_view text, std::vector<uint16_t>* wordStarts) {
    std::wstring folded;
    folded.reserve(text.size());
    if (wordStarts)
        wordStarts->clear();
    CharClass previous = CharClass::Separator;
    bool previousLowerAscii = false;
    for (wchar_t original : text) {
        const wchar_t widened = FoldWidth(original);
        // The character before is already folded to katakana, so a mark after hiragana か joins
        // through the same katakana rules.
        if (IsSoundMark(widened) && !folded.empty()) {
            bool semiVoiced = widened == SemiVoicedMark || widened == CombiningSemiVoicedMark;
            if (wchar_t joined = WithMark(folded.back(), semiVoiced)) {
                // The mark adds no character, so the folded text can be shorter than the original;
                // word starts are therefore counted in folded positions. The class of the kana
                // stays in `previous`.
                folded.back() = joined;
                continue;
            }
        }
        CharClass kind = ClassOf(widened);
        // After a separator or at the start of the text there is no word to continue, so the mark
        // counts as katakana and starts one itself.
        if (ContinuesWord(widened))
            kind = previous == CharClass::Separator ? CharClass::Katakana : previous;
        // Case is judged on the widened character because folding would erase it. "PowerShell"
        // starts words at 0 and 5, but "PDFViewer" only at 0, since no lower-case letter stands
        // before its "V".
        bool starts = kind != CharClass::Separator &&
                      (kind != previous || (previousLowerAscii && IsUpperAscii(widened)));
        // A later position would wrap in 16 bits and mark a false word start, so it is left out.
        if (starts && wordStarts && folded.size() <= std::numeric_limits<uint16_t>::max())
            wordStarts->push_back(static_cast<uint16_t>(folded.size()));
        folded.push_back(FoldKanaAndCase(widened));
        previous = kind;
        previousLowerAscii = IsLowerAscii(widened);
    }
    return folded;
}

std::wstring_view TargetFileName(std::wstring_view target) {
    auto isSeparator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    // Without this a trailing slash would leave an empty last element. A target made only of
    // slashes gives an empty view.
    while (!target.empty() && isSeparator(target.back()))
        target.remove_suffix(1);
    size_t last = target.find_last_of(L"\\/");
    // The result points into the caller's text and must not outlive it.
    return last == std::wstring_view::npos ? target : target.substr(last + 1);
}

MatchRank RankMatch(std::wstring_view query, std::wstring_view name,
                    std::span<const uint16_t> nameWordStarts, std::wstring_view toolTip,
                    std::wstring_view fileName) {
    // find reports an empty query at 0, which would rank each button as NameStart.
    if (query.empty())
        return MatchRank::None;
    size_t at = name.find(query);
    if (at == 0)
        return MatchRank::NameStart;
    if (at != std::wstring_view::npos) {
        // Later occurrences count too: "st" in "test studio" is first found at 2, inside a word,
        // then at 5, where a word starts. The range test precedes the cast so that a large
        // position cannot wrap onto a recorded one, and the binary search relies on ascending word
        // starts.
        for (; at != std::wstring_view::npos; at = name.find(query, at + 1))
            if (at <= std::numeric_limits<uint16_t>::max() &&
                std::binary_search(nameWordStarts.begin(), nameWordStarts.end(),
                                   static_cast<uint16_t>(at)))
                return MatchRank::WordStart;
        return MatchRank::InName;
    }
    if (toolTip.find(query) != std::wstring_view::npos ||
        fileName.find(query) != std::wstring_view::npos)
        return MatchRank::InToolTipOrFile;
    return MatchRank::None;
}
