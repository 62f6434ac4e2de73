/*
 * Looks at the launcher from outside, through its window handles, its pixels on the screen and its
 * files. FindParts gives the control handles, and CaptureCell turns the grid's handle and a cell's
 * place into a picture. ButtonSection writes the store a launcher starts from, and the bitmap
 * functions read the strip it leaves. Nothing is kept between calls, so handles must be found
 * again for each launcher.
 */
#include "grid_window.h"

#include <cstring>

namespace grid {

RECT ScreenRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

SIZE ClientSize(HWND window) {
    RECT rect = {};
    GetClientRect(window, &rect);
    return {rect.right, rect.bottom};
}

MainParts FindParts(HWND mainWindow) {
    MainParts parts;
    parts.background = FindWindowExW(mainWindow, nullptr, L"KobachiPicture", nullptr);
    RECT origin = ScreenRect(parts.background);
    for (HWND child : e2e::ChildWindows(parts.background)) {
        RECT rect = ScreenRect(child);
        int left = rect.left - origin.left;
        int top = rect.top - origin.top;
        SIZE size = ClientSize(child);
        // Grid and title are told by their place, the rest by their client width. A control that
        // matches nothing is passed over, and its member stays null for the tests to assert on.
        if (left == 2 && top == 28)
            parts.grid = child;
        else if (left == 2 && top == 3)
            parts.title = child;
        else if (size.cx == 32)
            parts.arrows = child;
        else if (size.cx == 20)
            parts.pin = child;
        else if (size.cx == 44)
            parts.settings = child;
    }
    return parts;
}

e2e::ScreenCapture CaptureCell(HWND gridWindow, int column, int row) {
    POINT origin = {column * Cell, row * Cell};
    ClientToScreen(gridWindow, &origin);
    return e2e::ScreenCapture({origin.x, origin.y, origin.x + Cell, origin.y + Cell});
}

std::wstring NotepadPath() {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\notepad.exe";
}

std::wstring ButtonSection(int page, int slot, const std::wstring& name,
                           const std::wstring& fileName, const std::wstring& icon) {
    wchar_t section[16];
    // Page 0, slot 6 gives "[00_06]" and a newline; both numbers are padded to two digits.
    wsprintfW(section, L"[%02d_%02d]\n", page, slot);
    return std::wstring(section) + L"Name=" + name + L"\nFolderPath=C:\\\nFileName=" + fileName +
           L"\nToolTip=" + name + L"\nVerb=open\nExistence=True\nWindowSize=1\nParameter=\nIcon=" +
           icon + L"\n";
}

SIZE BitmapFileSize(const std::string& bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return {0, 0};
    int32_t width = 0, height = 0;
    std::memcpy(&width, bytes.data() + 18, 4);
    // A bitmap stored top-down has a negative height, which is returned as it is.
    std::memcpy(&height, bytes.data() + 22, 4);
    return {width, height};
}

bool BitmapCellIsUniform(const std::string& bytes, int cell) {
    SIZE size = BitmapFileSize(bytes);
    uint32_t offset = 0;
    std::memcpy(&offset, bytes.data() + 10, 4);
    // Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and fill 16,
    // while 480 pixels take 1440 and need no padding.
    size_t stride = (static_cast<size_t>(size.cx) * 3 + 3) & ~size_t{3};
    if (size.cy < 32 || size.cx < (cell + 1) * 32 || bytes.size() < offset + stride * size.cy)
        return false;
    auto pixel = [&](int x, int y) { // y from the top; rows are stored bottom-up
        return bytes.substr(offset + stride * (size.cy - 1 - y) + x * 3, 3);
    };
    std::string first = pixel(cell * 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = cell * 32; x < cell * 32 + 32; ++x)
            if (pixel(x, y) != first)
                return false;
    return true;
}

} // namespace grid
