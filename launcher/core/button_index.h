#pragma once
// The search index of the button store: for every page id and slot that holds
// a button, the folded texts the search compares (search_text.h): the name
// with its word starts, the tooltip and the target's file name. It answers a
// query by going through the pages in their list order, so that it needs no
// text of the store's at query time. Portable.

#include "search_text.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a button lives: the page id and the slot of its section.
struct ButtonPlace {
    int PageId = 0;
    int Slot = 0;
    bool operator==(const ButtonPlace&) const = default;
};

struct SearchHit {
    ButtonPlace Place;
    MatchRank Rank = MatchRank::None;
};

class ButtonIndex {
public:
    // The places the store's two-digit section names can name.
    static constexpr int PageIds = 100;
    static constexpr int SlotsPerPage = 100;

    // The button at `place`, its texts as stored (`target` is its FileName).
    // A place outside the ranges above is ignored.
    void Set(ButtonPlace place, std::wstring_view name, std::wstring_view toolTip,
             std::wstring_view target);
    // The place holds no button (an empty slot, a deleted section).
    void Clear(ButtonPlace place);
    void ClearAll();
    // Gives back what growing left unused (after a build of the whole store).
    void ShrinkToFit();
    size_t Count() const { return count_; }

    // Every button that matches `query` (folded here) on the pages of
    // `pageOrder` (page ids in list order; a repeated id counts once) in the
    // slots below `slotsPerPage`, best rank first; buttons of one rank keep
    // the order of their pages and, within a page, of their slots. Nothing for
    // an empty query.
    std::vector<SearchHit> Find(std::wstring_view query, std::span<const int> pageOrder,
                                int slotsPerPage) const;

    // What the index holds in memory, its own bookkeeping included.
    size_t MemoryBytes() const;

private:
    // One place's texts lie one after another in `text_` from `offset`: the
    // name, the tooltip, the file name; the name's word starts in `starts_`
    // from `startsOffset`.
    struct Entry {
        uint32_t offset = 0;
        uint32_t startsOffset = 0;
        uint16_t nameLength = 0;
        uint16_t wordStartCount = 0;
        uint16_t toolTipLength = 0;
        uint16_t fileLength = 0;
        bool used = false;
    };
    static bool IsValid(ButtonPlace place);
    static size_t IndexOf(ButtonPlace place);
    size_t Length(const Entry& entry) const;
    void Forget(Entry& entry);
    void CompactIfWasteful();
    void Pack();
    MatchRank RankOf(const Entry& entry, std::wstring_view query) const;

    std::vector<Entry> entries_; // by page id × SlotsPerPage + slot, made at the first Set
    std::wstring text_;
    std::vector<uint16_t> starts_;
    size_t unused_ = 0; // characters of `text_` that no entry refers to any more
    size_t count_ = 0;
};
