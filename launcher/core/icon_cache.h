#pragma once
// The icon cache: one bitmap strip per page and icon size in the Cache folder,
// one square cell of the icon's size per slot, in slot order. The strip of
// 32-pixel icons (96 DPI) is Cache\NN.bmp (NN the two-digit page id); the
// strips of other sizes lie beside it, under the size's name (Cache\48\NN.bmp
// at 144 DPI), so that a strip made at one DPI is never shown at another.

#include "device_context.h"
#include "get_icon.h"
#include "graphic_utility.h"

#include <windows.h>

#include <string>
#include <vector>

namespace IconCache {

// The icon size of the strips at 96 DPI.
constexpr int CellSize = 32;

std::wstring CacheFolder();
std::wstring StripPath(int pageId, int cellSize = CellSize);

// A page's strip as a grid draw uses it.
struct Strip {
    clsDeviceContext Image;
    int CellSize = IconCache::CellSize;
    bool Rebuilding = false;        // every occupied cell is made anew
    std::vector<bool> WrittenCells; // cells that hold a picture, by slot
};

// With the existence check on (1), a missing strip starts empty and is
// rebuilt; otherwise the stored strip is loaded as it is.
Strip PrepareForDraw(int pageId, int slots, int existCheck, int cellSize = CellSize);

// Whether the strip can give the slot's cell: wide enough and written.
bool HasUsableCell(const Strip& strip, int slot);
void DrawCell(const Strip& strip, int slot, HDC target, int x, int y);
// Takes the cell-sized area at (x, y) of `source` into the slot's cell,
// widening the strip to `slots` cells when it is narrower.
void StoreCell(Strip& strip, int slot, HDC source, int x, int y, int slots);
// Saves at 24 bits per pixel as the strip of its cell size; makes the folders
// when they are missing.
void SaveStrip(int pageId, const Strip& strip);
void SaveStrip(int pageId, const clsDeviceContext& image, int cellSize = CellSize);
// After a slot's cell changed in the strip of one size: the slot's cell in the
// stored strips of every other size is blanked, so that they take the new
// icon from its file when they are next shown.
void ForgetCellInOtherSizes(int pageId, int slot, int keptCellSize);

// The grid surface where a slot's icon is drawn before it is kept: its icon
// position and size, and the cell's square from there (56 × 56 at 96 DPI).
struct GridSpot {
    HDC Surface;
    int IconX;
    int IconY;
    int IconSize = CellSize;
    int Square = 56;
};

// After a button was stored in a slot: its icon, drawn on the grid over the
// button face, becomes the slot's cell of the stored strip of its size; the
// strips of other sizes forget the slot's cell.
void UpdateCell(int pageId, int slot, int slots, const GridSpot& grid, const std::wstring& iconText,
                const clsGetIcon& icons, clsGraphicUtility& gu);
// After a button was deleted: the slot's cell in the strips of every size and
// its grid square are blanked.
void ClearCell(int pageId, int slot, int slots, const GridSpot& grid, clsGraphicUtility& gu);
// When a page is deleted: its strips of every size.
void DeleteStrip(int pageId);
// The icon sizes other than 32 that have a folder of strips in the cache.
std::vector<int> OtherCellSizes();

// The cache rebuild command: asks, empties the Cache folder, confirms.
void RebuildCommand(HWND owner);

} // namespace IconCache
