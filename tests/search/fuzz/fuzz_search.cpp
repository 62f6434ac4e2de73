// libFuzzer target: a script of button changes and queries drawn from the
// input, run against the index and against the same buttons compared one by
// one with the folding and ranking functions. Both must find the same buttons
// in the same order; every word start must lie inside its folded text.
#include "button_index.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Characters that the folding treats each in its own way.
const wchar_t Alphabet[] = {
    L'a',   L'B',   L'z',   L'Q',  L'0',  L'9',   L' ',  L'_',   L'-',   L'(',   L'.',  L'\\',
    L'/',   L'Ａ',  L'ｂ',  L'０', L'！', 0x3000, L'ｶ',  L'ﾊ',   L'ｳ',   L'ﾜ',   L'ｰ',  0xFF9E,
    0xFF9F, L'｡',   L'･',   L'か', L'は', L'ゝ',  L'ゔ', 0x3099, 0x309A, 0x309B, L'カ', L'ハ',
    L'ヲ',  L'ヽ',  L'ー',  L'ガ', L'漢', L'字',  L'々', L'・',  L'Ä',   L'ß',   L'×',  L'Ω',
    L'Ж',   0xD83D, 0xDE00, L'\r', L'\t', 0x7F,   L'~',  L'ｧ',   L'ぁ',  L'ヶ',  L'㐀', L'豈',
};

// Reads the input as a row of decisions. Every byte is valid, because the callers reduce it with a
// modulo, and at_ never passes size_.
class Script {
public:
    Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    // Gives 0 once the input is used up, so a step that began near the end can still finish
    // without checks of its own.
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // At most 11 characters. The bytes 14, 0, 1 give a length of 14 % 12 = 2 and the text "aB".
    std::wstring Text() {
        std::size_t length = Byte() % 12;
        std::wstring text;
        // Stops at the end of the input, or the zeros from Byte would pad the text with the first
        // character of the alphabet. The last decrement wraps the unsigned length, which is not
        // read again.
        while (length-- && !AtEnd())
            text += Alphabet[Byte() % std::size(Alphabet)];
        return text;
    }
    ButtonPlace Place() {
        // Mostly places of the store, sometimes outside it.
        int page = Byte() % 8;
        // The few pages and slots make later steps hit the same places again, so buttons are
        // really replaced and cleared. Pages 0 to 5 and slots 0 to 22 stay as drawn; the bytes 6
        // and 23 give {-1, 100}.
        int slot = Byte() % 24;
        if (page == 7)
            page = 100;
        return {page == 6 ? -1 : page, slot == 23 ? 100 : slot};
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Unlike assert, this stays in builds with NDEBUG. The trap ends the process, which libFuzzer
// reports as a crash with its input.
void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The texts as given, not folded. The model is a map keyed by page and slot, so walking it visits
// the slots of a page in ascending order.
struct Texts {
    std::wstring name, toolTip, target;
};
using Model = std::map<std::pair<int, int>, Texts>;

// The model has to leave out the same places as the index ignores, or the counts would differ
// after the first step outside.
bool Valid(ButtonPlace place) {
    return place.PageId >= 0 && place.PageId < ButtonIndex::PageIds && place.Slot >= 0 &&
           place.Slot < ButtonIndex::SlotsPerPage;
}

// The search as the index defines it, button by button.
std::vector<SearchHit> Expected(const Model& model, const std::wstring& query,
                                const std::vector<int>& pageOrder, int slots) {
    // One list for each rank before None, which therefore has to be the last value. Filling them
    // in page and slot order and joining them at the end sorts by rank and keeps that order within
    // each.
    std::vector<SearchHit> byRank[static_cast<int>(MatchRank::None)];
    std::wstring folded = FoldForSearch(query);
    std::vector<bool> seen(ButtonIndex::PageIds, false);
    for (int page : pageOrder) {
        // The range is tested before seen is read, as -1 or a page beyond the store would index
        // outside the vector.
        if (page < 0 || page >= ButtonIndex::PageIds || seen[page])
            continue;
        seen[page] = true;
        for (const auto& [place, texts] : model) {
            if (place.first != page || place.second >= slots)
                continue;
            std::vector<uint16_t> starts;
            // The starts are positions in the folded name, not in the original, so both have to
            // come from the same call.
            std::wstring name = FoldForSearch(texts.name, &starts);
            MatchRank rank = RankMatch(folded, name, starts, FoldForSearch(texts.toolTip),
                                       FoldForSearch(TargetFileName(texts.target)));
            if (rank != MatchRank::None)
                byRank[static_cast<int>(rank)].push_back({{place.first, place.second}, rank});
        }
    }
    std::vector<SearchHit> hits;
    for (const auto& ranked : byRank)
        hits.insert(hits.end(), ranked.begin(), ranked.end());
    return hits;
}

} // namespace

// Index and model are new for each input, so a failure can be repeated from its input alone. Each
// pass reads at least one byte, which ends the loop.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Script script(data, size);
    ButtonIndex index;
    Model model;
    while (!script.AtEnd()) {
        switch (script.Byte() % 5) {
        case 0:
        case 1: {
            ButtonPlace place = script.Place();
            // Braces evaluate their elements from left to right, so an input means the same texts
            // with every compiler. Arguments of a function call would not promise that order.
            Texts texts{script.Text(), script.Text(), script.Text()};
            std::vector<uint16_t> starts;
            std::wstring folded = FoldForSearch(texts.name, &starts);
            for (size_t i = 0; i < starts.size(); ++i)
                Check(starts[i] < folded.size() && (i == 0 || starts[i - 1] < starts[i]));
            index.Set(place, texts.name, texts.toolTip, texts.target);
            if (Valid(place))
                model[{place.PageId, place.Slot}] = texts;
            break;
        }
        case 2: {
            ButtonPlace place = script.Place();
            // Also called for places outside the store. The model never holds those, so erase does
            // nothing and the count must stay.
            index.Clear(place);
            model.erase({place.PageId, place.Slot});
            break;
        }
        case 3:
            // The model has no counterpart to this: shrinking may not change the count or what
            // later queries find.
            index.ShrinkToFit();
            break;
        default: {
            std::wstring query = script.Text();
            std::vector<int> pageOrder;
            // Up to five pages with ids from -1 to 7, so lists with repeats, invalid ids and pages
            // without buttons all occur.
            for (int pages = script.Byte() % 6; pages > 0; --pages)
                pageOrder.push_back(script.Byte() % 9 - 1);
            int slots = script.Byte() % 26;
            std::vector<SearchHit> hits = index.Find(query, pageOrder, slots);
            std::vector<SearchHit> expected = Expected(model, query, pageOrder, slots);
            // The sizes are compared first, as the loop reads expected at every index of hits.
            Check(hits.size() == expected.size());
            for (size_t i = 0; i < hits.size(); ++i)
                Check(hits[i].Place == expected[i].Place && hits[i].Rank == expected[i].Rank);
            break;
        }
        }
        Check(index.Count() == model.size());
    }
    return 0;
}
