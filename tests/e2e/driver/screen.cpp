/*
 * Copies an area of the screen into memory when a ScreenCapture is constructed and answers
 * questions from that copy, so later drawing does not change the results. Counting and comparing
 * both read pixels through At. StableCapture keeps taking captures until two in a row match.
 */
#include "screen.h"

#include "desktop.h"

#include <cstdlib>

namespace e2e {

ScreenCapture::ScreenCapture(RECT area)
    : width_(area.right - area.left), height_(area.bottom - area.top),
      pixels_(static_cast<size_t>(width_) * height_) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    // A negative height makes the rows run from the top down, so index 0 is the top left pixel.
    // Rows of 32-bit pixels need no padding, which lets the whole bitmap be copied in one piece.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, area.left, area.top, SRCCOPY);
    // GDI may still hold the copy in its batch; it must be carried out before the bits are read
    // directly.
    GdiFlush();
    memcpy(pixels_.data(), bits, pixels_.size() * sizeof(uint32_t));
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

COLORREF ScreenCapture::At(int x, int y) const {
    // The position is not checked, so callers keep x and y inside the area. A stored 0x00FF8000
    // becomes RGB(255, 128, 0), which is 0x000080FF as a COLORREF.
    uint32_t pixel = pixels_[static_cast<size_t>(y) * width_ + x];
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

int ScreenCapture::Count(COLORREF colour, int tolerance) const {
    int count = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            COLORREF seen = At(x, y);
            if (std::abs(GetRValue(seen) - GetRValue(colour)) <= tolerance &&
                std::abs(GetGValue(seen) - GetGValue(colour)) <= tolerance &&
                std::abs(GetBValue(seen) - GetBValue(colour)) <= tolerance)
                ++count;
        }
    }
    return count;
}

bool ScreenCapture::Contains(COLORREF colour, int tolerance) const {
    return Count(colour, tolerance) > 0;
}

bool SamePixels(const ScreenCapture& a, const ScreenCapture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

ScreenCapture StableCapture(RECT area) {
    ScreenCapture last(area);
    // An area that never comes to rest, such as an animation, still yields its latest capture
    // after 40 rounds.
    for (int attempt = 0; attempt < 40; ++attempt) {
        Pause(50ms);
        ScreenCapture now(area);
        if (SamePixels(now, last))
            return now;
        last = std::move(now);
    }
    return last;
}

} // namespace e2e
