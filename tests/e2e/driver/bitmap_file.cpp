/*
 * Builds the whole pixel block of a capture in memory, then derives the two headers from its size
 * and writes file header, info header and pixels in that order.
 */
#include "bitmap_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace e2e {

bool SaveBitmapFile(const ScreenCapture& capture, const std::wstring& path) {
    const int width = capture.Width();
    const int height = capture.Height();
    // Rows must fill whole 4-byte units: width 5 needs 15 bytes, and (15 + 3) & ~3 gives 16. The
    // padding stays zero from the vector.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // A positive biHeight means bottom-up rows, so the capture's top row goes last.
        uint8_t* row = pixels.data() + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            COLORREF colour = capture.At(x, y);
            row[x * 3 + 0] = GetBValue(colour);
            row[x * 3 + 1] = GetGValue(colour);
            row[x * 3 + 2] = GetRValue(colour);
        }
    }
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(pixels.size());
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42; // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;

    std::ofstream out(std::filesystem::path(path), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size()));
    // A failed open leaves the stream failed, so the writes do nothing and this gives false.
    return static_cast<bool>(out);
}

} // namespace e2e
