#pragma once
// The icon cache: one bitmap strip per page in the Cache folder (Cache\NN.bmp,
// NN the two-digit page id), one 32 × 32 cell per slot, in slot order.

#include "device_context.h"
#include "get_icon.h"
#include "graphic_utility.h"

#include <windows.h>

#include <string>
#include <vector>

namespace IconCache {

constexpr int CellSize = 32;

std::wstring CacheFolder();
std::wstring StripPath(int pageId);

// A page's strip as a grid draw uses it.
struct Strip {
    clsDeviceContext Image;
    bool Rebuilding = false;        // every occupied cell is made anew
    std::vector<bool> WrittenCells; // cells that hold a picture, by slot
};

// With the existence check on (1), a missing strip starts empty and is
// rebuilt; otherwise the stored strip is loaded as it is.
Strip PrepareForDraw(int pageId, int slots, int existCheck);

// Whether the strip can give the slot's cell: wide enough and written.
bool HasUsableCell(const Strip& strip, int slot);
void DrawCell(const Strip& strip, int slot, HDC target, int x, int y);
// Takes the 32 × 32 area at (x, y) of `source` into the slot's cell, widening
// the strip to `slots` cells when it is narrower. False when the strip is as
// it was: the cell held that picture already, so there is nothing to save.
bool StoreCell(Strip& strip, int slot, HDC source, int x, int y, int slots);
// Saves at 24 bits per pixel; makes the Cache folder when it is missing.
void SaveStrip(int pageId, const clsDeviceContext& image);

// The grid surface where a slot's icon is drawn before it is kept: its icon
// position and the 56 × 56 square from there.
struct GridSpot {
    HDC Surface;
    int IconX;
    int IconY;
};

// After a button was stored in a slot: its icon, drawn on the grid over the
// button face, becomes the slot's cell of the stored strip.
void UpdateCell(int pageId, int slot, int slots, const GridSpot& grid, const std::wstring& iconText,
                const clsGetIcon& icons, clsGraphicUtility& gu);
// After a button was deleted: the slot's cell and its grid square are blanked.
void ClearCell(int pageId, int slot, int slots, const GridSpot& grid, clsGraphicUtility& gu);
// When a page is deleted.
void DeleteStrip(int pageId);

// The cache rebuild command: asks, empties the Cache folder, confirms.
void RebuildCommand(HWND owner);

} // namespace IconCache
