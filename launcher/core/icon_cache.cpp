/*
 * Keeps the button icons of each page as a bitmap strip, a row of square cells in which slot n
 * starts n cell widths from the left, with one file per page and cell size. PrepareForDraw loads a
 * strip and notes which cells hold a picture; HasUsableCell, DrawCell and StoreCell work on that
 * strip in memory, and SaveStrip writes it out. UpdateCell and ClearCell change one cell both in
 * the file and on the surface, then blank the same slot in the strips of other sizes so that no
 * outdated icon is left there.
 */
#include "icon_cache.h"

#include "number_text.h"
#include "path.h"
#include "program_folder.h"
#include "window_base.h"

#include "scoped_handle.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>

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
std::vector<bool> WrittenCellsOf(clsDeviceContext& image, int cellSize) {
    std::vector<bool> written;
    // An image too small for one cell gives an empty list, which HasUsableCell takes as no usable
    // cell for any slot.
    if (cellSize <= 0 || image.width < cellSize || image.height < cellSize)
        return written;
    std::vector<DWORD> bits = image.GetBits();
    // A partial cell at the right edge is dropped: 100 pixels at a cell size of 32 make 3 cells.
    int cells = image.width / cellSize;
    written.assign(static_cast<size_t>(cells), false);
    for (int cell = 0; cell < cells; ++cell) {
        // Rows are stored bottom-up; the cells are the top rows.
        DWORD first = bits[static_cast<size_t>((image.height - 1) * image.width + cell * cellSize)];
        for (int y = 0; y < cellSize && !written[static_cast<size_t>(cell)]; ++y) {
            size_t row = static_cast<size_t>((image.height - 1 - y) * image.width);
            for (int x = 0; x < cellSize; ++x) {
                if (bits[row + static_cast<size_t>(cell * cellSize + x)] != first) {
                    written[static_cast<size_t>(cell)] = true;
                    // Leaves only the row; the condition of the loop over y then ends the cell.
                    break;
                }
            }
        }
    }
    return written;
}

// A strip file as SavePicture writes it: 24-bit rows, bottom-up, without
// compression. Its pixels are read once: the image is made from them in one
// step, and the cells that hold a picture are found in them, without asking
// the image for its pixels again (a strip of 64-pixel cells is a megabyte).
struct StripFile {
    std::vector<char> bytes;
    BITMAPINFO info = {};
    // Points into the buffer of bytes. Moving the struct keeps that buffer, but the rows of a copy
    // would still point into the original.
    const BYTE* rows = nullptr;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;

    // The pixel at (x, y), y from the top, as three bytes.
    const BYTE* At(int x, int y) const {
        // In a strip 32 pixels high, y = 0 is the last stored row, number 31.
        return rows + static_cast<size_t>(height - 1 - y) * rowBytes + static_cast<size_t>(x) * 3;
    }
};

std::optional<StripFile> ReadStripFile(const std::wstring& path) {
    ScopedFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    // The two headers alone take 14 + 40 = 54 bytes. The upper limit, 256 MB, also keeps the size
    // within the DWORD that ReadFile takes.
    if (!file || !GetFileSizeEx(file.Get(), &size) || size.QuadPart < 54 ||
        size.QuadPart > (1 << 28))
        return std::nullopt;
    StripFile strip;
    strip.bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.Get(), strip.bytes.data(), static_cast<DWORD>(strip.bytes.size()), &read,
                  nullptr) ||
        read != strip.bytes.size())
        return std::nullopt;
    BITMAPFILEHEADER fileHeader = {};
    // The headers are copied out rather than read in place, since the second one starts at byte
    // 14, which is not aligned for its 32-bit fields.
    std::memcpy(&fileHeader, strip.bytes.data(), sizeof fileHeader);
    std::memcpy(&strip.info.bmiHeader, strip.bytes.data() + sizeof fileHeader,
                sizeof strip.info.bmiHeader);
    const BITMAPINFOHEADER& header = strip.info.bmiHeader;
    strip.width = header.biWidth;
    strip.height = header.biHeight;
    // Each row is padded to a multiple of four bytes: 33 pixels take 99 bytes, stored as 100.
    strip.rowBytes = (static_cast<size_t>(strip.width) * 3 + 3) / 4 * 4;
    // The offset is compared with the file size before it is subtracted, because the unsigned
    // difference would wrap. A negative height, which means rows stored top-down, is refused as At
    // counts from the bottom; LoadStored then turns to LoadPictureEX.
    if (fileHeader.bfType != 0x4D42 || header.biSize != sizeof header || header.biBitCount != 24 ||
        header.biCompression != BI_RGB || strip.width <= 0 || strip.height <= 0 ||
        fileHeader.bfOffBits > strip.bytes.size() ||
        strip.bytes.size() - fileHeader.bfOffBits <
            strip.rowBytes * static_cast<size_t>(strip.height))
        return std::nullopt;
    strip.rows = reinterpret_cast<const BYTE*>(strip.bytes.data()) + fileHeader.bfOffBits;
    return strip;
}

// The same test as for an image, made on the file's bytes: every pixel of a cell is compared with
// its top-left one, and the first that differs marks the cell as written.
std::vector<bool> WrittenCellsOf(const StripFile& file, int cellSize) {
    std::vector<bool> written;
    if (cellSize <= 0 || file.width < cellSize || file.height < cellSize)
        return written;
    const int cells = file.width / cellSize;
    written.assign(static_cast<size_t>(cells), false);
    for (int cell = 0; cell < cells; ++cell) {
        const BYTE* first = file.At(cell * cellSize, 0);
        for (int y = 0; y < cellSize && !written[static_cast<size_t>(cell)]; ++y) {
            const BYTE* row = file.At(cell * cellSize, y);
            for (int x = 0; x < cellSize; ++x) {
                if (std::memcmp(row + 3 * x, first, 3) != 0) {
                    written[static_cast<size_t>(cell)] = true;
                    break;
                }
            }
        }
    }
    return written;
}

// Loads the stored strip into a working image; a missing or unreadable file
// leaves the image empty. A strip that is no file of SavePicture's is read
// by LoadPictureEX, and its written cells from the image.
void LoadStored(clsDeviceContext& image, int pageId, int cellSize,
                std::vector<bool>* written = nullptr) {
    const std::wstring path = StripPath(pageId, cellSize);
    if (std::optional<StripFile> file = ReadStripFile(path)) {
        image.Create(ScreenSurface(), file->width, file->height);
        SetDIBitsToDevice(image.hDC, 0, 0, static_cast<DWORD>(file->width),
                          static_cast<DWORD>(file->height), 0, 0, 0,
                          static_cast<UINT>(file->height), file->rows, &file->info, DIB_RGB_COLORS);
        image.Revaluation();
        if (written)
            *written = WrittenCellsOf(*file, cellSize);
        return;
    }
    image.Create(ScreenSurface(), 0, 0);
    image.LoadPictureEX(path);
    if (written)
        *written = WrittenCellsOf(image, cellSize);
}

// Makes room for the slots without ever narrowing the strip: 10 slots of 32 pixels need 320, and a
// strip already 384 wide stays so. An image without a usable size is created anew, and a slot
// count of 0 is taken as 1.
void WidenTo(clsDeviceContext& image, int slots, int cellSize) {
    int width = std::max(slots, 1) * cellSize;
    if (image.width >= width && image.height >= cellSize && image.hDC)
        return;
    if (!image.hDC || image.width <= 0 || image.height <= 0) {
        image.Destroy();
        image.Create(ScreenSurface(), width, cellSize);
        return;
    }
    image.Resize(std::max<LONG>(image.width, width), cellSize);
}

// Strips of the standard size lie in the cache folder itself; each other size has a subfolder
// named by its number.
std::wstring SizeFolder(int cellSize) {
    return cellSize == CellSize ? CacheFolder() : CacheFolder() + L"\\" + std::to_wstring(cellSize);
}

// A folder of strips of another size is named by its size: digits only.
std::optional<int> CellSizeOfFolderName(const std::wstring& name) {
    if (name.empty() || name.size() > 3 ||
        name.find_first_not_of(L"0123456789") != std::wstring::npos)
        return std::nullopt;
    // At most three digits get this far, so the conversion cannot overflow. The standard size is
    // left out because the callers of OtherCellSizes add it themselves and would otherwise handle
    // it twice.
    int size = std::stoi(name);
    if (size <= 0 || size == CellSize)
        return std::nullopt;
    return size;
}

// Blanks the slot's cell of a stored strip, when the strip has it.
void BlankStoredCell(int pageId, int slot, int cellSize) {
    if (!CachePath().IsFileExists(StripPath(pageId, cellSize)))
        return;
    clsDeviceContext working;
    LoadStored(working, pageId, cellSize);
    // A strip that ends before this cell has nothing to blank: slot 4 at 32 pixels needs a width
    // of 160.
    if (working.width < (slot + 1) * cellSize || working.height < cellSize)
        return;
    clsGraphicUtility gu;
    // One colour throughout makes the cell count as never written, so the next load at this size
    // reports it as not usable.
    gu.FillRect(working.hDC, slot * cellSize, 0, cellSize, cellSize, ButtonFaceColour());
    SaveStrip(pageId, working, cellSize);
}

} // namespace

std::wstring CacheFolder() {
    return ProgramFolder() + L"\\Cache";
}

std::wstring StripPath(int pageId, int cellSize) {
    return SizeFolder(cellSize) + L"\\" + TwoDigit(pageId) + L".bmp";
}

std::vector<int> OtherCellSizes() {
    std::vector<int> sizes;
    WIN32_FIND_DATAW found = {};
    ScopedFindHandle search(FindFirstFileW((CacheFolder() + L"\\*").c_str(), &found));
    if (!search)
        return sizes;
    // The first entry came with the opening of the search, so it is handled before the next one is
    // fetched.
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (auto size = CellSizeOfFolderName(found.cFileName))
            sizes.push_back(*size);
    } while (FindNextFileW(search.Get(), &found));
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

Strip PrepareForDraw(int pageId, int slots, int existCheck, int cellSize) {
    Strip strip;
    strip.CellSize = cellSize;
    // With existCheck at 1, a missing file gives a blank strip with room for every slot, marked
    // Rebuilding. WrittenCells stays empty, so no cell is usable until StoreCell fills it. With
    // other values the strip is loaded regardless.
    if (existCheck == 1 && !CachePath().IsFileExists(StripPath(pageId, cellSize))) {
        strip.Image.Create(ScreenSurface(), std::max(slots, 1) * cellSize, cellSize);
        strip.Rebuilding = true;
        return strip;
    }
    LoadStored(strip.Image, pageId, cellSize, &strip.WrittenCells);
    return strip;
}

bool HasUsableCell(const Strip& strip, int slot) {
    return slot >= 0 && static_cast<size_t>(slot) < strip.WrittenCells.size() &&
           strip.WrittenCells[static_cast<size_t>(slot)];
}

// The slot is not checked here; HasUsableCell tells beforehand whether its cell holds a picture.
void DrawCell(const Strip& strip, int slot, HDC target, int x, int y) {
    const int size = strip.CellSize;
    strip.Image.BitBlt(target, x, y, size, size, strip.Image.hDC, slot * size, 0, SRCCOPY);
}

// Copies a drawn icon into the strip in memory only; SaveStrip has to follow for the file to
// change. The strip grows for a slot beyond the count, so slot 12 with slots = 10 makes 13 cells.
// The slot must not be negative.
void StoreCell(Strip& strip, int slot, HDC source, int x, int y, int slots) {
    const int size = strip.CellSize;
    WidenTo(strip.Image, std::max(slots, slot + 1), size);
    strip.Image.BitBlt(strip.Image.hDC, slot * size, 0, size, size, source, x, y, SRCCOPY);
    if (strip.WrittenCells.size() <= static_cast<size_t>(slot))
        strip.WrittenCells.resize(static_cast<size_t>(slot) + 1, false);
    strip.WrittenCells[static_cast<size_t>(slot)] = true;
}

void SaveStrip(int pageId, const Strip& strip) {
    SaveStrip(pageId, strip.Image, strip.CellSize);
}

// The cache folder comes first because the folder of another size lies inside it. For the standard
// size both names are the same, and the second round finds the folder in place.
void SaveStrip(int pageId, const clsDeviceContext& image, int cellSize) {
    // The folder ships with the program; should it be gone, make it again
    // rather than lose the strip. The folder of another size comes with its
    // first strip.
    for (const std::wstring& folder : {CacheFolder(), SizeFolder(cellSize)})
        if (!CachePath().IsFolderExists(folder))
            CachePath().CreateFolder(folder);
    image.SavePicture(StripPath(pageId, cellSize), 24);
}

void ForgetCellInOtherSizes(int pageId, int slot, int keptCellSize) {
    std::vector<int> sizes = OtherCellSizes();
    sizes.push_back(CellSize);
    // The kept size is passed over since its strip already holds the slot's new state.
    for (int size : sizes)
        if (size != keptCellSize)
            BlankStoredCell(pageId, slot, size);
}

void UpdateCell(int pageId, int slot, int slots, const GridSpot& grid, const std::wstring& iconText,
                const clsGetIcon& icons, clsGraphicUtility& gu) {
    const int size = grid.IconSize;
    clsDeviceContext working;
    LoadStored(working, pageId, size);
    WidenTo(working, slots, size);
    // The icon is drawn on the grid first and its pixels are copied from there into the strip, so
    // the cell holds the icon already blended with the button face. Without this fill, the
    // previous icon would show through the transparent parts of the new one and be stored with it.
    gu.FillRect(grid.Surface, grid.IconX, grid.IconY, grid.Square, grid.Square, ButtonFaceColour());
    icons.GetIconFromCommand(grid.Surface, iconText, grid.IconX, grid.IconY, false, size);
    working.BitBlt(working.hDC, slot * size, 0, size, size, grid.Surface, grid.IconX, grid.IconY,
                   SRCCOPY);
    SaveStrip(pageId, working, size);
    ForgetCellInOtherSizes(pageId, slot, size);
}

void ClearCell(int pageId, int slot, int slots, const GridSpot& grid, clsGraphicUtility& gu) {
    const int size = grid.IconSize;
    clsDeviceContext working;
    LoadStored(working, pageId, size);
    WidenTo(working, slots, size);
    // The cell is blanked rather than cut out, so the slots after it keep their positions. As a
    // cell of one colour it counts as unwritten at the next load.
    gu.FillRect(working.hDC, slot * size, 0, size, size, ButtonFaceColour());
    gu.FillRect(grid.Surface, grid.IconX, grid.IconY, grid.Square, grid.Square, ButtonFaceColour());
    SaveStrip(pageId, working, size);
    ForgetCellInOtherSizes(pageId, slot, size);
}

void DeleteStrip(int pageId) {
    std::vector<int> sizes = OtherCellSizes();
    // OtherCellSizes leaves out the standard size, so it is added to have the page's strip removed
    // in every size.
    sizes.push_back(CellSize);
    for (int size : sizes)
        if (CachePath().IsFileExists(StripPath(pageId, size)))
            CachePath().DeleteFile(StripPath(pageId, size));
}

void RebuildCommand(HWND owner) {
    int answer = MessageBoxW(owner,
                             L"アイコンキャッシュを再構築します。\r\n"
                             L"アイコンの表示がおかしいときに行ってください。\r\n\r\n"
                             L"再構築を行いますか？",
                             L"アイコンキャッシュの再構築", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    // No icon is drawn here. Where a strip is missing afterwards, PrepareForDraw with existCheck
    // at 1 starts a blank one marked Rebuilding.
    CachePath().ClearFolder(CacheFolder());
    MessageBoxW(owner, L"アイコンキャッシュを再構築しました。", L"アイコンの再構築", MB_OK);
}

} // namespace IconCache
