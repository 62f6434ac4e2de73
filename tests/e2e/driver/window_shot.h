#pragma once
// Pictures of windows as they are on the screen, for the screenshots of the
// documentation: written when the environment names a folder for them.

#include "screen.h"

#include <windows.h>

#include <string>

namespace e2e {

// The folder named by KOBACHI_SCREENSHOT_DIR, or empty when none is named.
std::wstring ScreenshotFolder();

// Writes the capture as a 24-bit bitmap file `name`.bmp into the screenshot
// folder; does nothing when none is named. Returns whether a file was written.
bool SaveScreenshot(const ScreenCapture& capture, const std::wstring& name);

// Writes the window's area of the screen, frame included, as a 24-bit bitmap
// file `name`.bmp into the screenshot folder; does nothing when none is named.
// Returns whether a file was written.
bool SaveWindowShot(HWND window, const std::wstring& name);

} // namespace e2e
