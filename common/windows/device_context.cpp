/*
 * Keeps a GDI bitmap selected into a memory surface and moves pixels between it, arrays and bitmap
 * files. The object owns hDC and hBit, while hWinDc is only borrowed as the model for compatible
 * surfaces and is never released here. Replacing the picture means freeing the old handles with
 * Destroy, then taking the new bitmap with TakeBitmap; Revaluation reads the real size and depth
 * back from the bitmap. Files are checked by the helpers before their pixels reach the surface.
 */
#include "device_context.h"

#include "scoped_handle.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// 14 + 40 = 54 bytes: the least a file must hold to be read, and the place where the pixels start
// in a saved one.
constexpr DWORD kHeaderBytes = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
constexpr WORD kBitmapFileType = 0x4D42; // "BM"

// Limits of what our own reader accepts. The launcher's icon strips are at
// most 3200 x 32 pixels; anything near these sizes is not one of our files.
constexpr LONG kMaxSide = 32767;
// At four bytes a pixel this is 64 MiB, so the byte counts passed to ReadFile fit a DWORD.
constexpr uint64_t kMaxPixels = 16u * 1024 * 1024;

// BITMAPINFO declares room for one colour only. This layout puts a full table directly behind the
// header, where GDI looks for it.
struct BitmapInfo256 {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
// 4 and 4 * 4 = 16 bytes.
uint64_t RowBytes(LONG width, WORD bitCount) {
    return (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
}

// Describes one DWORD per pixel, 0x00RRGGBB, without row padding. A positive height means
// bottom-up, so the first element is the bottom left pixel.
BITMAPINFO PixelArrayInfo(LONG width, LONG height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::wstring& name)
        : handle_(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}

    bool IsOpen() const { return static_cast<bool>(handle_); }
    uint64_t Size() const {
        LARGE_INTEGER size = {};
        // A failed query counts as size 0, which ReadBitmapFile refuses as too short.
        return GetFileSizeEx(handle_.Get(), &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    }
    // Reads exactly count bytes at offset; false when the file ends before.
    bool ReadAt(uint64_t offset, void* buffer, DWORD count) const {
        LARGE_INTEGER position = {};
        position.QuadPart = static_cast<LONGLONG>(offset);
        DWORD read = 0;
        // At the end of a file ReadFile succeeds with fewer bytes, so the count has to be compared
        // too.
        return SetFilePointerEx(handle_.Get(), position, nullptr, FILE_BEGIN) &&
               ReadFile(handle_.Get(), buffer, count, &read, nullptr) && read == count;
    }

private:
    ScopedFileHandle handle_;
};

// A bitmap file as our reader understands it, checked against the file's size
// before anything is allocated: uncompressed, bottom-up, 8, 16, 24 or 32 bits.
struct BitmapFile {
    BITMAPINFOHEADER header = {};
    DWORD colourCount = 0;
    RGBQUAD colours[256] = {};
    std::vector<BYTE> pixels;
};

// A negative height would mean rows from the top, which is refused. The area limit applies besides
// the side limits: 32767 x 512 passes, 32767 x 513 does not.
bool IsReadableHeader(const BITMAPFILEHEADER& file, const BITMAPINFOHEADER& info) {
    const WORD depth = info.biBitCount;
    return file.bfType == kBitmapFileType && info.biSize >= sizeof(BITMAPINFOHEADER) &&
           info.biCompression == BI_RGB &&
           (depth == 8 || depth == 16 || depth == 24 || depth == 32) && info.biWidth > 0 &&
           info.biHeight > 0 && info.biWidth <= kMaxSide && info.biHeight <= kMaxSide &&
           static_cast<uint64_t>(info.biWidth) * static_cast<uint64_t>(info.biHeight) <= kMaxPixels;
}

std::optional<BitmapFile> ReadBitmapFile(const std::wstring& name) {
    ReadOnlyFile file(name);
    if (!file.IsOpen())
        return std::nullopt;
    const uint64_t fileSize = file.Size();
    BYTE headerBytes[kHeaderBytes] = {};
    if (fileSize < kHeaderBytes || !file.ReadAt(0, headerBytes, kHeaderBytes))
        return std::nullopt;
    BITMAPFILEHEADER fileHeader = {};
    BitmapFile bitmap;
    // Copied instead of cast, because the second header starts at byte 14, which is not aligned
    // for its 32-bit fields.
    std::memcpy(&fileHeader, headerBytes, sizeof fileHeader);
    std::memcpy(&bitmap.header, headerBytes + sizeof fileHeader, sizeof bitmap.header);
    if (!IsReadableHeader(fileHeader, bitmap.header))
        return std::nullopt;

    // The header may be longer than the 40 bytes read, and the colour table follows its full
    // length.
    const uint64_t colourTableAt = sizeof(BITMAPFILEHEADER) + uint64_t{bitmap.header.biSize};
    if (bitmap.header.biBitCount == 8) {
        // Zero stands for the full table of 256 colours. More would not fit into colours.
        bitmap.colourCount = bitmap.header.biClrUsed == 0 ? 256 : bitmap.header.biClrUsed;
        if (bitmap.colourCount > 256)
            return std::nullopt;
    }
    const DWORD colourBytes = bitmap.colourCount * sizeof(RGBQUAD);
    const uint64_t pixelBytes =
        RowBytes(bitmap.header.biWidth, bitmap.header.biBitCount) * bitmap.header.biHeight;
    const uint64_t pixelsAt = fileHeader.bfOffBits;
    // The pixels may not begin inside the headers or the table: with a 40-byte header and 256
    // colours, not before 14 + 40 + 1024 = 1078. The sums are 64-bit, so a huge bfOffBits cannot
    // wrap round and pass.
    if (pixelsAt < colourTableAt + colourBytes || pixelsAt + pixelBytes > fileSize)
        return std::nullopt;
    if (colourBytes != 0 && !file.ReadAt(colourTableAt, bitmap.colours, colourBytes))
        return std::nullopt;
    bitmap.pixels.resize(static_cast<size_t>(pixelBytes));
    if (!file.ReadAt(pixelsAt, bitmap.pixels.data(), static_cast<DWORD>(pixelBytes)))
        return std::nullopt;
    return bitmap;
}

bool WriteAll(HANDLE file, const void* data, DWORD count) {
    DWORD written = 0;
    return WriteFile(file, data, count, &written, nullptr) && written == count;
}

} // namespace

clsDeviceContext::~clsDeviceContext() {
    Destroy();
}

// The source keeps its size fields but loses both handles, so its destructor frees nothing that
// now belongs here.
clsDeviceContext::clsDeviceContext(clsDeviceContext&& other) noexcept
    : hDC(std::exchange(other.hDC, nullptr)), hBit(std::exchange(other.hBit, nullptr)),
      hWinDc(other.hWinDc), width(other.width), height(other.height), BitCount(other.BitCount),
      WidthBytes(other.WidthBytes), keptHeader_(other.keptHeader_) {}

clsDeviceContext& clsDeviceContext::operator=(clsDeviceContext&& other) noexcept {
    // On self-assignment Destroy would free the very handles about to be taken.
    if (this != &other) {
        Destroy();
        hDC = std::exchange(other.hDC, nullptr);
        hBit = std::exchange(other.hBit, nullptr);
        hWinDc = other.hWinDc;
        width = other.width;
        height = other.height;
        BitCount = other.BitCount;
        WidthBytes = other.WidthBytes;
        keptHeader_ = other.keptHeader_;
    }
    return *this;
}

// Owns bitmap from now on, selected into a new surface compatible with hWinDc.
void clsDeviceContext::TakeBitmap(HBITMAP bitmap) {
    // The old handles are overwritten, not freed, so callers run Destroy or Delete first.
    hBit = bitmap;
    hDC = CreateCompatibleDC(hWinDc);
    if (hDC && hBit)
        SelectObject(hDC, hBit);
}

// The state a failed load leaves: a surface without a bitmap, size 0.
void clsDeviceContext::BecomeEmpty() {
    Destroy();
    TakeBitmap(nullptr);
    Revaluation();
}

bool clsDeviceContext::Resize(LONG lngWidth, LONG lngHeight) {
    // Zero keeps the present length of that side.
    const LONG newWidth = lngWidth != 0 ? lngWidth : width;
    const LONG newHeight = lngHeight != 0 ? lngHeight : height;
    ScopedBitmap resized(CreateCompatibleBitmap(hWinDc, newWidth, newHeight));
    {
        // The block ends this surface before TakeBitmap selects the bitmap again, since GDI allows
        // a bitmap in only one device context at a time.
        ScopedMemoryDc surface(CreateCompatibleDC(hWinDc));
        ScopedSelect selected(surface.Get(), resized.Get());
        ::BitBlt(surface.Get(), 0, 0, width, height, hDC, 0, 0, SRCCOPY);
    }
    // Only now, because hDC was the source of the copy above.
    Destroy();
    TakeBitmap(resized.Release());
    Revaluation();
    return true;
}

clsDeviceContext clsDeviceContext::Copy(LONG lngWidth, LONG lngHeight) const {
    clsDeviceContext copy;
    // The copy shares hWinDc but has its own handles. A larger copy receives the picture in its
    // top left corner, a smaller one cuts it off.
    copy.Create(hWinDc, lngWidth != 0 ? lngWidth : width, lngHeight != 0 ? lngHeight : height);
    ::BitBlt(copy.hDC, 0, 0, width, height, hDC, 0, 0, SRCCOPY);
    return copy;
}

bool clsDeviceContext::Create(HDC hWindowDc, LONG lngWidth, LONG lngHeight) {
    hWinDc = hWindowDc;
    // A zero in either argument keeps both present sides. LoadPicture relies on this: it sets
    // width and height itself and passes 0, 0.
    if (lngWidth != 0 && lngHeight != 0) {
        width = lngWidth;
        height = lngHeight;
    }
    // A surface made before would otherwise be lost with its handles.
    Destroy();
    TakeBitmap(CreateCompatibleBitmap(hWinDc, width, height));
    return true;
}

bool clsDeviceContext::Revaluation() {
    BITMAP bitmap = {};
    // Without a bitmap all the values become 0, which GetBits, SetBits and SavePicture test for.
    if (!hBit || GetObjectW(hBit, sizeof bitmap, &bitmap) == 0)
        bitmap = {};
    width = bitmap.bmWidth;
    height = bitmap.bmHeight;
    WidthBytes = bitmap.bmWidthBytes;
    BitCount = bitmap.bmBitsPixel;
    return true;
}

std::vector<DWORD> clsDeviceContext::GetBits() {
    if (width <= 0 || height <= 0)
        return {};
    std::vector<DWORD> bits(static_cast<size_t>(width) * static_cast<size_t>(height));
    // GetDIBits wants the bitmap selected into no surface while it reads it.
    Delete();
    BITMAPINFO info = PixelArrayInfo(width, height);
    GetDIBits(hWinDc, hBit, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS);
    // This makes a new device context, so pens, fonts or other settings selected into the earlier
    // hDC are gone.
    TakeBitmap(hBit);
    return bits;
}

// The two size arguments are ignored: the bitmap's own size counts, and a vector too short for it
// changes nothing.
void clsDeviceContext::SetBits(const std::vector<DWORD>& BitmapData, LONG, LONG) {
    if (width <= 0 || height <= 0 ||
        BitmapData.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    BITMAPINFO info = PixelArrayInfo(width, height);
    SetDIBitsToDevice(hDC, 0, 0, width, height, 0, 0, 0, static_cast<UINT>(height),
                      BitmapData.data(), &info, DIB_RGB_COLORS);
}

BOOL clsDeviceContext::BitBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC,
                              int xSrc, int ySrc, DWORD dwRop) const {
    // The leading :: reaches the GDI function instead of this method. Both surfaces come from the
    // caller; the object's own hDC is not used.
    return ::BitBlt(hDestDC, X, Y, nWidth, nHeight, hSrcDC, xSrc, ySrc, dwRop);
}

// The handles are cleared, so that a second Destroy (or the destructor after
// one) never frees a handle number that the system has given out again.
void clsDeviceContext::Destroy() {
    // The surface goes first, since DeleteObject fails for a bitmap that is still selected.
    Delete();
    if (hBit)
        DeleteObject(std::exchange(hBit, nullptr));
}

void clsDeviceContext::Delete() {
    if (hDC)
        DeleteDC(std::exchange(hDC, nullptr));
}

bool clsDeviceContext::SavePicture(const std::wstring& strFileName, LONG lngBitCount) const {
    const LONG bitCount = lngBitCount != 0 ? lngBitCount : static_cast<LONG>(BitCount);
    // Depths with a colour table would need one in the file, which has none.
    if ((bitCount != 16 && bitCount != 24 && bitCount != 32) || width <= 0 || height <= 0)
        return false;

    // GetDIBits needs an unselected bitmap. Reading from a copy leaves hDC and hBit as they are,
    // so the method can be const.
    ScopedBitmap snapshot(CreateCompatibleBitmap(hWinDc, width, height));
    {
        ScopedMemoryDc surface(CreateCompatibleDC(hWinDc));
        ScopedSelect selected(surface.Get(), snapshot.Get());
        ::BitBlt(surface.Get(), 0, 0, width, height, hDC, 0, 0, SRCCOPY);
    }

    BitmapInfo256 info = {};
    // Starts from the header of the last file that LoadPicture read, so values not set below, such
    // as the resolution, carry over.
    info.header = keptHeader_;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biBitCount = static_cast<WORD>(bitCount);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage =
        static_cast<DWORD>(RowBytes(width, static_cast<WORD>(bitCount)) * height);
    std::vector<BYTE> pixels(info.header.biSizeImage);
    // The result is the number of rows copied, so anything but height is a failure.
    if (GetDIBits(hWinDc, snapshot.Get(), 0, static_cast<UINT>(height), pixels.data(),
                  reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) != height)
        return false;

    BITMAPFILEHEADER fileHeader = {};
    fileHeader.bfType = kBitmapFileType;
    // A 100 x 10 picture at 24 bits has rows of 300 bytes, so 54 + 3000 = 3054.
    fileHeader.bfSize = kHeaderBytes + info.header.biSizeImage;
    fileHeader.bfOffBits = kHeaderBytes;

    // CREATE_ALWAYS empties an existing file, so it is opened only once the pixels are in memory.
    ScopedFileHandle file(CreateFileW(strFileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    return WriteAll(file.Get(), &fileHeader, sizeof fileHeader) &&
           WriteAll(file.Get(), &info.header, sizeof info.header) &&
           WriteAll(file.Get(), pixels.data(), static_cast<DWORD>(pixels.size()));
}

bool clsDeviceContext::LoadPicture(const std::wstring& strFileName) {
    Destroy();
    std::optional<BitmapFile> file = ReadBitmapFile(strFileName);
    if (!file) {
        BecomeEmpty();
        return false;
    }
    keptHeader_ = file->header;
    // Set before Create, which takes its size from these fields when it is passed zeros.
    width = file->header.biWidth;
    height = file->header.biHeight;
    Create(hWinDc, 0, 0);

    BitmapInfo256 info = {};
    info.header = file->header;
    // The colours follow directly after 40 bytes in BitmapInfo256, whatever header length the file
    // gave.
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biClrUsed = file->colourCount;
    info.header.biSizeImage = static_cast<DWORD>(file->pixels.size());
    std::memcpy(info.colours, file->colours, sizeof info.colours);
    SetDIBitsToDevice(hDC, 0, 0, width, height, 0, 0, 0, static_cast<UINT>(height),
                      file->pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    // Depth and row length now describe the compatible bitmap, not the file: a 24-bit file can
    // leave BitCount at 32.
    Revaluation();
    return hBit != nullptr;
}

bool clsDeviceContext::LoadPictureEX(const std::wstring& strFileName) {
    Destroy();
    // Windows reads the file here, so the limits of ReadBitmapFile do not apply. On failure the
    // bitmap is null, and a surface of size 0 remains.
    TakeBitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, strFileName.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
    Revaluation();
    return hBit != nullptr;
}

COLORREF clsDeviceContext::SetPixel(int X, int Y, COLORREF crColor) {
    // A COLORREF has red in its lowest byte, 0x00BBGGRR, while the values of GetBits have blue
    // there.
    return ::SetPixel(hDC, X, Y, crColor);
}

COLORREF clsDeviceContext::GetPixel(int X, int Y) const {
    // A point outside the surface gives CLR_INVALID.
    return ::GetPixel(hDC, X, Y);
}
