#pragma once
// The icons of the buttons a search shows, for as long as the search lasts.
// Each comes from the cache strip of its own page, read when a result of that
// page is first shown, or, where the strip has no cell for it, from what the
// window draws from the target's file. Up to twice the grid's cells are kept,
// the least recently shown going first, so that typing on reads a strip only
// for results that are new. Nothing is ever written to the cache.

#include "button_index.h"
#include "device_context.h"
#include "icon_cache.h"

#include <windows.h>

#include <map>
#include <span>
#include <utility>
#include <vector>

class clsResultIcons {
public:
    // Forgets every icon; room is made for twice `gridCells` icons of
    // `iconSize` pixels, read from the pages' strips of that size.
    void Reset(int gridCells, int iconSize);

    // The results shown now, in cell order: their icons are kept before
    // those of earlier results.
    void Showing(std::span<const ButtonPlace> places);
    // Whether the strip of the place's page was read for it.
    bool Knows(ButtonPlace place) const;
    // Reads the page's strip for those of `places` on that page.
    void ReadStrip(int pageId, std::span<const ButtonPlace> places);
    // Draws the icon kept for `place` at (x, y); false when there is none (its
    // strip was not read yet, or had no cell for it and none was kept since).
    bool Draw(ButtonPlace place, HDC target, int x, int y) const;
    // Keeps the icon-sized square at (x, y) of `source` as the icon of `place`.
    void Keep(ButtonPlace place, HDC source, int x, int y);

private:
    using Key = std::pair<int, int>;
    static constexpr int NoCell = -1;
    struct Entry {
        int cell = NoCell; // in `image_`
        unsigned lastUse = 0;
    };
    static Key KeyOf(ButtonPlace place) { return {place.PageId, place.Slot}; }
    int TakeCell();

    clsDeviceContext image_; // the kept icons side by side, an icon's size apart
    int iconSize_ = IconCache::CellSize;
    int capacity_ = 0;
    std::map<Key, Entry> entries_;
    unsigned use_ = 0; // counts the calls of Showing
};
