#include "bitmap_file.h"

#include "screen.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace e2e {

bool SaveScreenBitmap(RECT area, const std::wstring& path) {
    ScreenCapture capture(area);
    const int width = capture.Width();
    const int height = capture.Height();
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<uint8_t> pixels(static_cast<size_t>(rowBytes) * height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &pixels[static_cast<size_t>(height - 1 - y) * rowBytes];
        for (int x = 0; x < width; ++x) {
            COLORREF colour = capture.At(x, y);
            row[x * 3] = GetBValue(colour);
            row[x * 3 + 1] = GetGValue(colour);
            row[x * 3 + 2] = GetRValue(colour);
        }
    }
    BITMAPINFOHEADER info = {sizeof info};
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;

    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out)
        return false;
    bool written = fwrite(&file, sizeof file, 1, out) == 1 &&
                   fwrite(&info, sizeof info, 1, out) == 1 &&
                   fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    return fclose(out) == 0 && written;
}

} // namespace e2e
