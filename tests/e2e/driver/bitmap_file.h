#pragma once
// Screen captures written to disk, for screenshots and for looking at a
// failing pixel test.

#include "screen.h"

#include <string>

namespace e2e {

// Writes the capture as a 24-bit bitmap file; false when it cannot be written.
bool SaveBitmapFile(const ScreenCapture& capture, const std::wstring& path);

} // namespace e2e
