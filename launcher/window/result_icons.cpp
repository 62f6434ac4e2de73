/*
 * Caches button icons side by side in one off-screen image, with a map from each button to its
 * cell and last use. Reset sets the sizes, Showing starts a new round and stamps the icons in
 * view, ReadStrip and Keep fill cells, and Draw copies them out. Showing has to come before the
 * filling, since its stamp protects those icons from being replaced.
 */
#include "result_icons.h"

#include "window_base.h"

#include <algorithm>

namespace {
constexpr int MinimumCapacity = 16;
} // namespace

void clsResultIcons::Reset(int gridCells, int iconSize) {
    entries_.clear();
    image_.Destroy();
    iconSize_ = iconSize;
    // A 5 by 4 grid gets 40 cells; one of 6 cells would get 12 and is raised to 16.
    capacity_ = std::max(2 * gridCells, MinimumCapacity);
    use_ = 0;
}

// A free cell, or the one of the icon shown longest ago; never one of the
// icons being made ready now.
int clsResultIcons::TakeCell() {
    // The image is created on the first demand after Reset, one row of capacity_ cells.
    if (!image_.hDC)
        image_.Create(ScreenSurface(), capacity_ * iconSize_, iconSize_);
    std::vector<bool> taken(static_cast<size_t>(capacity_), false);
    auto oldest = entries_.end();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->second.cell == NoCell)
            continue;
        taken[static_cast<size_t>(entry->second.cell)] = true;
        // Entries stamped with the current round are passed over; if they fill the whole image,
        // the result is NoCell.
        if (entry->second.lastUse != use_ &&
            (oldest == entries_.end() || entry->second.lastUse < oldest->second.lastUse))
            oldest = entry;
    }
    auto free = std::find(taken.begin(), taken.end(), false);
    if (free != taken.end())
        return static_cast<int>(free - taken.begin());
    if (oldest == entries_.end())
        return NoCell;
    int cell = oldest->second.cell;
    entries_.erase(oldest);
    return cell;
}

void clsResultIcons::Showing(std::span<const ButtonPlace> places) {
    ++use_;
    for (ButtonPlace place : places) {
        auto found = entries_.find(KeyOf(place));
        if (found != entries_.end())
            found->second.lastUse = use_;
    }
}

bool clsResultIcons::Knows(ButtonPlace place) const {
    return entries_.count(KeyOf(place)) != 0;
}

// The strip as the page's drawing would load it with the existence check off:
// whatever is stored, a missing file giving no cells.
void clsResultIcons::ReadStrip(int pageId, std::span<const ButtonPlace> places) {
    IconCache::Strip strip =
        IconCache::PrepareForDraw(pageId, ButtonIndex::SlotsPerPage, 0, iconSize_);
    for (ButtonPlace place : places) {
        if (place.PageId != pageId || entries_.count(KeyOf(place)))
            continue;
        // An entry without a cell records that the strip was read and gave no icon, so Knows
        // answers true and the button is not looked up again.
        Entry entry{NoCell, use_};
        if (IconCache::HasUsableCell(strip, place.Slot)) {
            entry.cell = TakeCell();
            if (entry.cell != NoCell)
                IconCache::DrawCell(strip, place.Slot, image_.hDC, entry.cell * iconSize_, 0);
        }
        // Stored before the next TakeCell, which finds the occupied cells from the entries alone.
        entries_[KeyOf(place)] = entry;
    }
}

bool clsResultIcons::Draw(ButtonPlace place, HDC target, int x, int y) const {
    auto found = entries_.find(KeyOf(place));
    if (found == entries_.end() || found->second.cell == NoCell)
        return false;
    image_.BitBlt(target, x, y, iconSize_, iconSize_, image_.hDC, found->second.cell * iconSize_, 0,
                  SRCCOPY);
    return true;
}

void clsResultIcons::Keep(ButtonPlace place, HDC source, int x, int y) {
    Entry& entry = entries_[KeyOf(place)];
    entry.lastUse = use_;
    // An icon that already has a cell is overwritten in place.
    if (entry.cell == NoCell)
        entry.cell = TakeCell();
    if (entry.cell != NoCell)
        image_.BitBlt(image_.hDC, entry.cell * iconSize_, 0, iconSize_, iconSize_, source, x, y,
                      SRCCOPY);
}
