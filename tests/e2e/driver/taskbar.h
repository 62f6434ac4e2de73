#pragma once
// Wine's taskbar on a desktop that shows it (the desktop's EnableShell): where
// the notification area draws its icons, found from the taskbar's own windows.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// The taskbar window (class Shell_TrayWnd) of this desktop, if it has one.
HWND TaskbarWindow();

// Screen rectangles of the icons in the notification area, right to left as
// the taskbar lays them out. Each icon has a tooltip window owned by the
// taskbar whose one tool covers the icon; its rectangle is read from the
// taskbar's process.
std::vector<RECT> NotificationAreaIcons();
// The tips of those icons, the text each icon's tooltip shows, in the same order.
std::vector<std::wstring> NotificationAreaTips();

} // namespace e2e
