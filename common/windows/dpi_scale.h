#pragma once
// Window and control positions and sizes are designed in pixels at 96 DPI and
// pass through here on their way to the screen. The programs draw at 96 DPI
// today, so the scale is one; a per-monitor scale can come in here later
// without touching each window. Portable.

constexpr int ScaleFrom96(int pixels) {
    return pixels;
}
