/*
 * Moves a window rectangle onto a monitor's work area by shifting its origin.
 */
#include "work_area.h"

#include <algorithm>

RECT KeepOnWorkArea(RECT bounds, HMONITOR monitor) {
    if (!monitor)
        monitor = MonitorFromRect(&bounds, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {sizeof info};
    GetMonitorInfoW(monitor, &info);
    const RECT& work = info.rcWork;
    LONG width = bounds.right - bounds.left;
    LONG height = bounds.bottom - bounds.top;
    // The outer max favours the left edge: 1200 wide on 0..1000 gives at most -200, then 0.
    LONG left = std::max(work.left, std::min(bounds.left, work.right - width));
    LONG top = std::max(work.top, std::min(bounds.top, work.bottom - height));
    return RECT{left, top, left + width, top + height};
}
