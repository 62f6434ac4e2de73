#pragma once
// Saving what the screen shows as a 24-bit bitmap file, for screenshots.

#include <windows.h>

#include <string>

namespace e2e {

// The area of the screen as a bottom-up 24-bit BMP file; false when the file
// cannot be written.
bool SaveScreenBitmap(RECT area, const std::wstring& path);

} // namespace e2e
