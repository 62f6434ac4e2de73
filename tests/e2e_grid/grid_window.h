#pragma once
// Finding the parts of the launcher's main window and reading what they show.

#include "install_folder.h"
#include "launcher.h"
#include "screen.h"

#include <windows.h>

#include <string>

namespace grid {

constexpr int Cell = 56;
const COLORREF ButtonFace = GetSysColor(COLOR_BTNFACE);

// The picture controls of the main window, by their place in the background.
struct MainParts {
    HWND background = nullptr; // Pic2
    HWND grid = nullptr;       // Pic1
    HWND title = nullptr;      // Pic3
    HWND arrows = nullptr;     // Pic4
    HWND pin = nullptr;        // Pic5
    HWND settings = nullptr;   // Pic6
};
MainParts FindParts(HWND mainWindow);

RECT ScreenRect(HWND window);
SIZE ClientSize(HWND window);

// What a cell of the grid shows on screen now.
e2e::ScreenCapture CaptureCell(HWND gridWindow, int column, int row);

// A ShellData.ini section for a button.
std::wstring ButtonSection(int page, int slot, const std::wstring& name,
                           const std::wstring& fileName, const std::wstring& icon);
std::wstring NotepadPath();

// The size of a bitmap file from its header, or {0, 0}.
SIZE BitmapFileSize(const std::string& bytes);
// Whether the 32 × 32 cell of a 24-bit strip file holds one colour throughout.
bool BitmapCellIsUniform(const std::string& bytes, int cell);

} // namespace grid
