/*
 * Moves small pictures between GDI bitmaps and plain arrays of 32-bit pixels, so that scaling can
 * work on the numbers. Reading and writing share one top-down layout, which lets the pixels be
 * copied as a single block. Loading a resource goes through that round trip only when another size
 * is wanted, then draws the result into the caller's surface.
 */
#include "keyed_bitmap.h"

#include "device_context.h"
#include "window_base.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t PixelOf(COLORREF colour) {
    // COLORREF keeps red in the low byte, a DIB pixel keeps it in the third: RGB(255, 0, 128) is
    // 0x8000FF as a COLORREF and becomes 0xFF0080.
    return uint32_t{GetRValue(colour)} << 16 | uint32_t{GetGValue(colour)} << 8 | GetBValue(colour);
}

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace

KeyedPicture ReadKeyedPicture(HBITMAP bitmap, COLORREF key) {
    KeyedPicture picture;
    picture.Key = PixelOf(key);
    BITMAP description = {};
    if (!bitmap || GetObjectW(bitmap, sizeof description, &description) == 0 ||
        description.bmWidth <= 0 || description.bmHeight == 0)
        return picture;
    const int width = description.bmWidth;
    const int height = std::abs(description.bmHeight);
    BITMAPINFO info = TopDown32(width, height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC screen = ScreenSurface();
    // Size and pixels are filled in only after all rows have arrived, so a failed read returns a
    // picture with just its key set.
    if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info,
                  DIB_RGB_COLORS) != height)
        return picture;
    // The unused top byte is cleared so that pixels can equal Key, whose top byte is zero.
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFF;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels = std::move(pixels);
    return picture;
}

ScopedBitmap KeyedPictureBitmap(const KeyedPicture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0)
        return ScopedBitmap();
    BITMAPINFO info = TopDown32(picture.Width, picture.Height);
    void* bits = nullptr;
    ScopedBitmap bitmap(
        CreateDIBSection(ScreenSurface(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Rows of 32-bit pixels have no padding, so one copy fits as long as Pixels holds Width x
    // Height values.
    if (bitmap && bits)
        std::memcpy(bits, picture.Pixels.data(), picture.Pixels.size() * sizeof(uint32_t));
    return bitmap;
}

ScopedBitmap ScaledKeyedBitmap(HBITMAP bitmap, COLORREF key, int width, int height) {
    return KeyedPictureBitmap(ScaleKeyedPicture(ReadKeyedPicture(bitmap, key), width, height));
}

void LoadKeyedResourcePicture(clsDeviceContext& image, int resourceId, COLORREF key, int width,
                              int height) {
    ScopedBitmap bitmap(static_cast<HBITMAP>(LoadImageW(
        ProgramInstance(), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info = {};
    GetObjectW(bitmap.Get(), sizeof info, &info);
    if (width <= 0 || height <= 0 || (width == info.bmWidth && height == std::abs(info.bmHeight))) {
        width = info.bmWidth;
        height = std::abs(info.bmHeight);
    } else {
        bitmap = ScaledKeyedBitmap(bitmap.Get(), key, width, height);
    }
    // If the bitmap's own size is used and loading failed, both sizes are 0: the surface is still
    // made, 1 x 1, and nothing is copied.
    image.Create(ScreenSurface(), std::max(width, 1), std::max(height, 1));
    ScopedMemoryDc source(CreateCompatibleDC(ScreenSurface()));
    // Declared last and so destroyed first, before the DC and the bitmap it refers to.
    ScopedSelect selected(source.Get(), bitmap.Get());
    image.BitBlt(image.hDC, 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
}
