/*
 * Saves captures as bitmap files in the folder named by an environment variable, and does nothing
 * without one.
 */
#include "window_shot.h"

#include "bitmap_file.h"

namespace e2e {

std::wstring ScreenshotFolder() {
    wchar_t folder[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableW(L"KOBACHI_SCREENSHOT_DIR", folder, MAX_PATH);
    // If the path does not fit, the call returns the size it needs, so a length of MAX_PATH or
    // more counts as no folder.
    return length > 0 && length < MAX_PATH ? std::wstring(folder) : std::wstring();
}

bool SaveScreenshot(const ScreenCapture& capture, const std::wstring& name) {
    std::wstring folder = ScreenshotFolder();
    return !folder.empty() && SaveBitmapFile(capture, folder + L"\\" + name + L".bmp");
}

bool SaveWindowShot(HWND window, const std::wstring& name) {
    // Checked first to spare the wait for a stable picture when nothing would be written.
    if (ScreenshotFolder().empty())
        return false;
    RECT area = {};
    GetWindowRect(window, &area);
    return SaveScreenshot(StableCapture(area), name);
}

} // namespace e2e
