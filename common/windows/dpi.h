#pragma once
// The display scale of windows and of what the system draws for them. The
// entry points of per-monitor scaling (GetDpiForWindow, GetDpiForMonitor,
// GetSystemMetricsForDpi, AdjustWindowRectExForDpi, SystemParametersInfoForDpi,
// Windows 10 1607 and later) are looked up at run time; where they are
// missing, everything is at the system DPI, as Windows then has it.
//
// A window of ours records the DPI it lays itself out for on itself
// (RecordWindowDpi): the system's answer until a WM_DPICHANGED names another.
// Its controls and what is made for them ask DpiOfWindow, which finds that
// record through the control's top-level window.

#include <windows.h>

// The DPI of the primary monitor, which the system draws its own parts at.
int SystemDpi();
// The DPI recorded for the window's top-level window; without a record, the
// system's DPI of the window.
int DpiOfWindow(HWND window);
void RecordWindowDpi(HWND topLevelWindow, int dpi);
// Removes the record, as the window goes.
void ForgetWindowDpi(HWND topLevelWindow);
// The DPI of the monitor that shows the screen point (where a menu opens).
int DpiOfPoint(POINT screenPoint);

// GetSystemMetrics as the system would answer at `dpi`.
int MetricForDpi(int index, int dpi);
// The outer size of a window of this style around a client area, with the
// frame and caption the system draws at `dpi`.
SIZE OuterSizeForDpi(DWORD style, DWORD exStyle, int clientWidth, int clientHeight, int dpi);
// The system's fonts and non-client sizes at `dpi`.
NONCLIENTMETRICSW NonClientMetricsForDpi(int dpi);

// The DPI that a WM_DPICHANGED names, kept within what a window can be at.
int DpiOfDpiChanged(WPARAM wParam);
