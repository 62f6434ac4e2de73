#pragma once
// Pixels as they are on the screen now.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace e2e {

class ScreenCapture {
public:
    explicit ScreenCapture(RECT area);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixel at (x, y) of the area as COLORREF (red in the low byte).
    COLORREF At(int x, int y) const;
    // Whether some pixel lies within `tolerance` of `colour` on every channel.
    bool Contains(COLORREF colour, int tolerance = 0) const;
    int Count(COLORREF colour, int tolerance = 0) const;

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_; // top-down, 0x00RRGGBB
};

// Whether two captures are of one size and agree in every pixel.
bool SamePixels(const ScreenCapture& a, const ScreenCapture& b);

// A capture of the area once two captures in a row, 50 ms apart, agree: what
// was being drawn there is done (or two seconds have passed).
ScreenCapture StableCapture(RECT area);

} // namespace e2e
