#include "window_shot.h"

#include "screen.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace e2e {

std::wstring ScreenshotFolder() {
    wchar_t folder[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(L"KOBACHI_SCREENSHOT_DIR", folder, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(folder) : std::wstring();
}

bool SaveWindowShot(HWND window, const std::wstring& name) {
    std::wstring folder = ScreenshotFolder();
    if (folder.empty())
        return false;
    RECT area = {};
    GetWindowRect(window, &area);
    ScreenCapture picture(area);
    int width = picture.Width();
    int height = picture.Height();
    int stride = (width * 3 + 3) & ~3;
    BITMAPINFOHEADER info = {sizeof info};
    info.biWidth = width;
    info.biHeight = height; // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(stride * height);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42; // "BM"
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + info.biSizeImage;
    std::string pixels(info.biSizeImage, '\0');
    for (int y = 0; y < height; ++y) {
        char* row = &pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(stride)];
        for (int x = 0; x < width; ++x) {
            COLORREF pixel = picture.At(x, y);
            row[3 * x] = static_cast<char>(GetBValue(pixel));
            row[3 * x + 1] = static_cast<char>(GetGValue(pixel));
            row[3 * x + 2] = static_cast<char>(GetRValue(pixel));
        }
    }
    std::ofstream out(std::filesystem::path(folder + L"\\" + name + L".bmp"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

} // namespace e2e
