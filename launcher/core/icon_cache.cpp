#include "icon_cache.h"

#include "number_text.h"
#include "path.h"
#include "program_folder.h"
#include "window_base.h"

#include <algorithm>

namespace IconCache {

namespace {

COLORREF ButtonFaceColour() {
    return GetSysColor(COLOR_BTNFACE);
}

clsPath CachePath() {
    return clsPath(clsPath::Program::Launcher);
}

// A cell that was never written holds one colour throughout (a new strip is
// black); an icon drawn over the button face never does.
std::vector<bool> WrittenCellsOf(clsDeviceContext& image) {
    std::vector<bool> written;
    if (image.width < CellSize || image.height < CellSize)
        return written;
    std::vector<DWORD> bits = image.GetBits();
    int cells = image.width / CellSize;
    written.assign(static_cast<size_t>(cells), false);
    for (int cell = 0; cell < cells; ++cell) {
        // Rows are stored bottom-up; the cells are the top 32 rows.
        DWORD first = bits[static_cast<size_t>((image.height - 1) * image.width + cell * CellSize)];
        for (int y = 0; y < CellSize && !written[static_cast<size_t>(cell)]; ++y) {
            size_t row = static_cast<size_t>((image.height - 1 - y) * image.width);
            for (int x = 0; x < CellSize; ++x) {
                if (bits[row + static_cast<size_t>(cell * CellSize + x)] != first) {
                    written[static_cast<size_t>(cell)] = true;
                    break;
                }
            }
        }
    }
    return written;
}

// Loads the stored strip into a working image; a missing or unreadable file
// leaves the image empty.
void LoadStored(clsDeviceContext& image, int pageId) {
    image.Create(ScreenSurface(), 0, 0);
    image.LoadPictureEX(StripPath(pageId));
}

// False when the image was wide enough already.
bool WidenTo(clsDeviceContext& image, int slots) {
    int width = std::max(slots, 1) * CellSize;
    if (image.width >= width && image.height >= CellSize && image.hDC)
        return false;
    if (!image.hDC || image.width <= 0 || image.height <= 0) {
        image.Destroy();
        image.Create(ScreenSurface(), width, CellSize);
        return true;
    }
    image.Resize(std::max<LONG>(image.width, width), CellSize);
    return true;
}

// The colours of a cell; the fourth byte, which an icon drawn with an alpha
// channel may leave behind, is not kept by the 24-bit strip file.
std::vector<DWORD> CellColours(HDC source, int x, int y) {
    clsDeviceContext cell;
    cell.Create(ScreenSurface(), CellSize, CellSize);
    ::BitBlt(cell.hDC, 0, 0, CellSize, CellSize, source, x, y, SRCCOPY);
    std::vector<DWORD> bits = cell.GetBits();
    for (DWORD& bit : bits)
        bit &= 0x00FFFFFF;
    return bits;
}

} // namespace

std::wstring CacheFolder() {
    return ProgramFolder() + L"\\Cache";
}

std::wstring StripPath(int pageId) {
    return CacheFolder() + L"\\" + TwoDigit(pageId) + L".bmp";
}

Strip PrepareForDraw(int pageId, int slots, int existCheck) {
    Strip strip;
    if (existCheck == 1 && !CachePath().IsFileExists(StripPath(pageId))) {
        strip.Image.Create(ScreenSurface(), std::max(slots, 1) * CellSize, CellSize);
        strip.Rebuilding = true;
        return strip;
    }
    LoadStored(strip.Image, pageId);
    strip.WrittenCells = WrittenCellsOf(strip.Image);
    return strip;
}

bool HasUsableCell(const Strip& strip, int slot) {
    return slot >= 0 && static_cast<size_t>(slot) < strip.WrittenCells.size() &&
           strip.WrittenCells[static_cast<size_t>(slot)];
}

void DrawCell(const Strip& strip, int slot, HDC target, int x, int y) {
    strip.Image.BitBlt(target, x, y, CellSize, CellSize, strip.Image.hDC, slot * CellSize, 0,
                       SRCCOPY);
}

// An icon that draws nothing leaves a cell of one colour, which counts as
// never written and is taken again at the next draw: that must not rewrite
// the strip each time.
bool StoreCell(Strip& strip, int slot, HDC source, int x, int y, int slots) {
    bool changed = WidenTo(strip.Image, std::max(slots, slot + 1)) || strip.Rebuilding ||
                   CellColours(source, x, y) != CellColours(strip.Image.hDC, slot * CellSize, 0);
    if (changed)
        strip.Image.BitBlt(strip.Image.hDC, slot * CellSize, 0, CellSize, CellSize, source, x, y,
                           SRCCOPY);
    if (strip.WrittenCells.size() <= static_cast<size_t>(slot))
        strip.WrittenCells.resize(static_cast<size_t>(slot) + 1, false);
    strip.WrittenCells[static_cast<size_t>(slot)] = true;
    return changed;
}

void SaveStrip(int pageId, const clsDeviceContext& image) {
    // The folder ships with the program; should it be gone, make it again
    // rather than lose the strip.
    if (!CachePath().IsFolderExists(CacheFolder()))
        CachePath().CreateFolder(CacheFolder());
    image.SavePicture(StripPath(pageId), 24);
}

void UpdateCell(int pageId, int slot, int slots, const GridSpot& grid, const std::wstring& iconText,
                const clsGetIcon& icons, clsGraphicUtility& gu) {
    clsDeviceContext working;
    LoadStored(working, pageId);
    WidenTo(working, slots);
    gu.FillRect(grid.Surface, grid.IconX, grid.IconY, 56, 56, ButtonFaceColour());
    icons.GetIconFromCommand(grid.Surface, iconText, grid.IconX, grid.IconY, false);
    working.BitBlt(working.hDC, slot * CellSize, 0, CellSize, CellSize, grid.Surface, grid.IconX,
                   grid.IconY, SRCCOPY);
    SaveStrip(pageId, working);
}

void ClearCell(int pageId, int slot, int slots, const GridSpot& grid, clsGraphicUtility& gu) {
    clsDeviceContext working;
    LoadStored(working, pageId);
    WidenTo(working, slots);
    gu.FillRect(working.hDC, slot * CellSize, 0, CellSize, CellSize, ButtonFaceColour());
    gu.FillRect(grid.Surface, grid.IconX, grid.IconY, 56, 56, ButtonFaceColour());
    SaveStrip(pageId, working);
}

void DeleteStrip(int pageId) {
    if (CachePath().IsFileExists(StripPath(pageId)))
        CachePath().DeleteFile(StripPath(pageId));
}

void RebuildCommand(HWND owner) {
    int answer = MessageBoxW(owner,
                             L"アイコンキャッシュを再構築します。\r\n"
                             L"アイコンの表示がおかしいときに行ってください。\r\n\r\n"
                             L"再構築を行いますか？",
                             L"アイコンキャッシュの再構築", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    CachePath().ClearFolder(CacheFolder());
    MessageBoxW(owner, L"アイコンキャッシュを再構築しました。", L"アイコンの再構築", MB_OK);
}

} // namespace IconCache
