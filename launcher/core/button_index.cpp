/*
 * Keeps the folded texts of all buttons in one string and their word starts in one array, with a
 * table of entries pointing into both by offset. Set appends at the end, and replaced texts are
 * only counted as unused until Pack copies the live ones together. An entry's position in the
 * table follows from its page id and slot and stays put; packing changes just the offsets. Find
 * walks the table for the requested pages and joins the hits rank by rank.
 */
#include "button_index.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// A stored text never reaches this (the store cuts values at 1023 bytes); a
// longer one is cut here so that its length fits its field.
constexpr size_t LongestText = std::numeric_limits<uint16_t>::max();

// The result is a view of the argument, so Set copies it into a string within the same expression.
std::wstring_view Cut(std::wstring_view text) {
    return text.substr(0, std::min(text.size(), LongestText));
}

} // namespace

bool ButtonIndex::IsValid(ButtonPlace place) {
    return place.PageId >= 0 && place.PageId < PageIds && place.Slot >= 0 &&
           place.Slot < SlotsPerPage;
}

size_t ButtonIndex::IndexOf(ButtonPlace place) {
    // Page 3, slot 7 is entry 307. The place must have passed IsValid.
    return static_cast<size_t>(place.PageId) * SlotsPerPage + static_cast<size_t>(place.Slot);
}

size_t ButtonIndex::Length(const Entry& entry) const {
    // Word starts are left out, since unused_ counts characters of text_ alone.
    return size_t{entry.nameLength} + entry.toolTipLength + entry.fileLength;
}

void ButtonIndex::Forget(Entry& entry) {
    if (!entry.used)
        return;
    // The lengths are read before the entry is reset. The reset also clears used, so forgetting
    // the same place twice counts nothing twice.
    unused_ += Length(entry);
    entry = Entry();
    --count_;
}

void ButtonIndex::Set(ButtonPlace place, std::wstring_view name, std::wstring_view toolTip,
                      std::wstring_view target) {
    if (!IsValid(place))
        return;
    // The first Set makes all 10,000 entries at once; until then the empty table lets Clear and
    // Find return early.
    if (entries_.empty())
        entries_.resize(static_cast<size_t>(PageIds) * SlotsPerPage);
    Entry& entry = entries_[IndexOf(place)];
    // The old texts must be counted as unused before their lengths are overwritten below.
    Forget(entry);

    std::vector<uint16_t> wordStarts;
    std::wstring foldedName(Cut(FoldForSearch(name, &wordStarts)));
    std::wstring foldedTip(Cut(FoldForSearch(toolTip)));
    // A tooltip that says what the name says (as registering makes it) holds
    // no match the name does not rank higher.
    if (foldedTip == foldedName)
        foldedTip.clear();
    std::wstring foldedFile(Cut(FoldForSearch(TargetFileName(target))));
    wordStarts.resize(std::min(wordStarts.size(), LongestText));
    // The offsets are the ends of both stores before anything is appended. Name, tooltip and file
    // name must then follow in this order, because RankOf finds them by adding up the lengths.
    entry.offset = static_cast<uint32_t>(text_.size());
    entry.startsOffset = static_cast<uint32_t>(starts_.size());
    entry.nameLength = static_cast<uint16_t>(foldedName.size());
    entry.wordStartCount = static_cast<uint16_t>(wordStarts.size());
    entry.toolTipLength = static_cast<uint16_t>(foldedTip.size());
    entry.fileLength = static_cast<uint16_t>(foldedFile.size());
    entry.used = true;
    text_ += foldedName;
    starts_.insert(starts_.end(), wordStarts.begin(), wordStarts.end());
    text_ += foldedTip;
    text_ += foldedFile;
    ++count_;
    // Comes last because Pack reads the entry's offsets and lengths, which have to describe text
    // already appended.
    CompactIfWasteful();
}

void ButtonIndex::Clear(ButtonPlace place) {
    if (!IsValid(place) || entries_.empty())
        return;
    Forget(entries_[IndexOf(place)]);
    CompactIfWasteful();
}

void ButtonIndex::ClearAll() {
    entries_.clear();
    // Clearing alone would keep the capacity; shrinking asks for the memory to be given back.
    entries_.shrink_to_fit();
    text_.clear();
    text_.shrink_to_fit();
    starts_.clear();
    starts_.shrink_to_fit();
    unused_ = 0;
    count_ = 0;
}

void ButtonIndex::ShrinkToFit() {
    // Pack reserves just what the live texts need, so copying them also sheds the spare capacity
    // of growth.
    Pack();
}

// Each change of a button leaves its old texts behind; once they are most of
// what is held, the live ones are copied together.
void ButtonIndex::CompactIfWasteful() {
    constexpr size_t Slack = 4096;
    // Both limits must be met: 5000 unused of 10,000 characters packs, 4000 of 5000 does not, so a
    // small index is not copied at every change.
    if (unused_ >= Slack && unused_ >= text_.size() / 2)
        Pack();
}

void ButtonIndex::Pack() {
    size_t live = text_.size() - unused_;
    size_t liveStarts = 0;
    for (const Entry& entry : entries_)
        liveStarts += entry.used ? entry.wordStartCount : 0;
    std::wstring packed;
    std::vector<uint16_t> packedStarts;
    packed.reserve(live);
    packedStarts.reserve(liveStarts);
    for (Entry& entry : entries_) {
        if (!entry.used)
            continue;
        uint32_t offset = static_cast<uint32_t>(packed.size());
        uint32_t startsOffset = static_cast<uint32_t>(packedStarts.size());
        // The copy reads from the old offset, so the entry gets its new one only afterwards. One
        // append moves all three texts, as they lie side by side.
        packed.append(text_, entry.offset, Length(entry));
        auto starts = starts_.begin() + entry.startsOffset;
        packedStarts.insert(packedStarts.end(), starts, starts + entry.wordStartCount);
        entry.offset = offset;
        entry.startsOffset = startsOffset;
    }
    text_ = std::move(packed);
    starts_ = std::move(packedStarts);
    unused_ = 0;
}

MatchRank ButtonIndex::RankOf(const Entry& entry, std::wstring_view query) const {
    // With lengths 6, 0 and 10 the name is characters 0 to 5, the tooltip is empty and the file
    // name starts at 6. The views point into text_ and hold only until it changes.
    const wchar_t* at = text_.data() + entry.offset;
    std::wstring_view name(at, entry.nameLength);
    at += entry.nameLength;
    std::span<const uint16_t> starts(starts_.data() + entry.startsOffset, entry.wordStartCount);
    std::wstring_view toolTip(at, entry.toolTipLength);
    at += entry.toolTipLength;
    std::wstring_view file(at, entry.fileLength);
    return RankMatch(query, name, starts, toolTip, file);
}

std::vector<SearchHit> ButtonIndex::Find(std::wstring_view query, std::span<const int> pageOrder,
                                         int slotsPerPage) const {
    std::wstring folded = FoldForSearch(query);
    if (folded.empty() || entries_.empty())
        return {};
    // The clamp keeps IndexOf within the page: slot 100 of page 3 would be entry 400, which is
    // page 4, slot 0.
    const int slots = std::clamp(slotsPerPage, 0, SlotsPerPage);
    // None serves as the number of real ranks, so it must stay the last enumerator, with the
    // others counting up from 0, best first.
    constexpr size_t Ranks = static_cast<size_t>(MatchRank::None);
    std::array<std::vector<SearchHit>, Ranks> byRank;
    std::array<bool, PageIds> visited = {};
    for (int pageId : pageOrder) {
        if (pageId < 0 || pageId >= PageIds || visited[static_cast<size_t>(pageId)])
            continue;
        visited[static_cast<size_t>(pageId)] = true;
        for (int slot = 0; slot < slots; ++slot) {
            ButtonPlace place{pageId, slot};
            const Entry& entry = entries_[IndexOf(place)];
            if (!entry.used)
                continue;
            MatchRank rank = RankOf(entry, folded);
            if (rank != MatchRank::None)
                byRank[static_cast<size_t>(rank)].push_back({place, rank});
        }
    }
    std::vector<SearchHit> hits;
    // Hits were added in page and slot order, so joining the lists from best to worst needs no
    // sort.
    for (const std::vector<SearchHit>& ranked : byRank)
        hits.insert(hits.end(), ranked.begin(), ranked.end());
    return hits;
}

size_t ButtonIndex::MemoryBytes() const {
    // Capacities are counted rather than sizes, so memory reserved but not yet filled is included.
    return sizeof *this + entries_.capacity() * sizeof(Entry) + text_.capacity() * sizeof(wchar_t) +
           starts_.capacity() * sizeof(uint16_t);
}
