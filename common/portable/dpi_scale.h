#pragma once
// Positions and sizes of windows, controls, pens, fonts and pictures are
// designed in pixels at 96 DPI. On their way to the screen each one is
// multiplied by the window's DPI / 96 and rounded once, to the nearest pixel
// (halves away from zero), so that at 96 DPI every number stays as designed.
// Portable.

constexpr int DesignDpi = 96;

constexpr int ScaleFrom96(int pixels, int dpi) {
    const long long product = static_cast<long long>(pixels) * dpi;
    const long long half = DesignDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / DesignDpi
                                         : -((-product + half) / DesignDpi));
}

// The width of the lines of 3D frames: whole pixels, so that every line stays
// sharp; one pixel below 192 DPI, two from 192, three from 288.
constexpr int LineWidthAt(int dpi) {
    return dpi >= 2 * DesignDpi ? dpi / DesignDpi : 1;
}

// A DPI that a window can be at: the system reports 96 (100 %) to 480
// (500 %); a value outside that (a message from a confused sender) is taken
// as 96.
constexpr int UsableDpi(int dpi) {
    return dpi >= DesignDpi && dpi <= 5 * DesignDpi ? dpi : DesignDpi;
}
