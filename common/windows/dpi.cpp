/*
 * Answers DPI questions with the per-monitor entry points where Windows has them, and by scaling
 * the system's values where it does not. Entries and MonitorDpiEntry look the functions up on
 * first use and keep the result, null included, so each caller tests the pointer before calling.
 * SystemDpi is the base of it all: the last resort of the DPI queries and the divisor of the
 * scaling. A DPI recorded on a top-level window takes precedence over the system's answer for it
 * and its children.
 */
#include "dpi.h"

#include "dpi_scale.h"

#include <cstdint>
#include <initializer_list>

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForSystemFunction = UINT(WINAPI*)();
using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// GetModuleHandleW finds only a module that is already loaded and adds no reference to it. Null
// means that the module or the entry point is absent. The step through void (*)() keeps compilers
// from warning about a cast between unlike function types.
template <typename Function> Function Lookup(const wchar_t* module, const char* name) {
    HMODULE loaded = GetModuleHandleW(module);
    return loaded ? reinterpret_cast<Function>(
                        reinterpret_cast<void (*)()>(GetProcAddress(loaded, name)))
                  : nullptr;
}

// user32 is loaded with every window program; its entry points are looked up once.
struct User32 {
    GetDpiForWindowFunction getDpiForWindow =
        Lookup<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    GetDpiForSystemFunction getDpiForSystem =
        Lookup<GetDpiForSystemFunction>(L"user32.dll", "GetDpiForSystem");
    GetSystemMetricsForDpiFunction getSystemMetricsForDpi =
        Lookup<GetSystemMetricsForDpiFunction>(L"user32.dll", "GetSystemMetricsForDpi");
    AdjustWindowRectExForDpiFunction adjustWindowRectExForDpi =
        Lookup<AdjustWindowRectExForDpiFunction>(L"user32.dll", "AdjustWindowRectExForDpi");
    SystemParametersInfoForDpiFunction systemParametersInfoForDpi =
        Lookup<SystemParametersInfoForDpiFunction>(L"user32.dll", "SystemParametersInfoForDpi");
};

const User32& Entries() {
    static const User32 entries;
    return entries;
}

const wchar_t* const DpiProperty = L"KobachiDpi";

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return UsableDpi(dpi);
}

// The monitor's DPI comes from shcore, which only a program that asks loads:
// a menu opening is the first to need it.
GetDpiForMonitorFunction MonitorDpiEntry() {
    // The library is not freed, because the kept pointer leads into it.
    static const GetDpiForMonitorFunction entry = [] {
        HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shcore ? reinterpret_cast<GetDpiForMonitorFunction>(reinterpret_cast<void (*)()>(
                            GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    return entry;
}

// MulDiv rounds to nearest and keeps the sign: at a system DPI of 96, a font height of -12 becomes
// -18 for 144.
int ScaledFromSystem(int value, int dpi) {
    return MulDiv(value, dpi, SystemDpi());
}

void ScaleFont(LOGFONTW& font, int dpi) {
    font.lfHeight = ScaledFromSystem(font.lfHeight, dpi);
}

} // namespace

int SystemDpi() {
    // Fixed at the first call for the life of the process, so all scaling uses one divisor.
    static const int dpi = Entries().getDpiForSystem
                               ? UsableDpi(static_cast<int>(Entries().getDpiForSystem()))
                               : ScreenDpi();
    return dpi;
}

int DpiOfWindow(HWND window) {
    // GA_ROOT follows parents, not owners, so an owned popup is its own root and needs its own
    // record.
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (root) {
        // GetPropW returns null where nothing is recorded, so zero can stand for "no record".
        auto recorded = reinterpret_cast<uintptr_t>(GetPropW(root, DpiProperty));
        if (recorded != 0)
            return static_cast<int>(recorded);
    }
    if (window && Entries().getDpiForWindow) {
        UINT dpi = Entries().getDpiForWindow(window);
        if (dpi != 0)
            return UsableDpi(static_cast<int>(dpi));
    }
    return SystemDpi();
}

void RecordWindowDpi(HWND topLevelWindow, int dpi) {
    if (topLevelWindow)
        SetPropW(topLevelWindow, DpiProperty,
                 reinterpret_cast<HANDLE>(static_cast<uintptr_t>(UsableDpi(dpi))));
}

void ForgetWindowDpi(HWND topLevelWindow) {
    if (topLevelWindow)
        RemovePropW(topLevelWindow, DpiProperty);
}

int DpiOfPoint(POINT screenPoint) {
    // The nearest monitor is taken for a point that lies on none, so there is a monitor to ask
    // about.
    GetDpiForMonitorFunction monitorDpi = MonitorDpiEntry();
    if (!monitorDpi)
        return SystemDpi();
    UINT x = 0;
    UINT y = 0;
    constexpr int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI
    if (FAILED(monitorDpi(MonitorFromPoint(screenPoint, MONITOR_DEFAULTTONEAREST), EffectiveDpi, &x,
                          &y)) ||
        x == 0)
        return SystemDpi();
    return UsableDpi(static_cast<int>(x));
}

int MetricForDpi(int index, int dpi) {
    if (dpi == SystemDpi())
        return GetSystemMetrics(index);
    if (Entries().getSystemMetricsForDpi)
        return Entries().getSystemMetricsForDpi(index, static_cast<UINT>(dpi));
    return ScaledFromSystem(GetSystemMetrics(index), dpi);
}

SIZE OuterSizeForDpi(DWORD style, DWORD exStyle, int clientWidth, int clientHeight, int dpi) {
    // The client area starts at (0, 0), so the frame pushes left and top below zero. With a frame
    // of 8 on both sides, a client width of 200 gives -8 to 208, a width of 216.
    RECT bounds = {0, 0, clientWidth, clientHeight};
    if (dpi != SystemDpi() && Entries().adjustWindowRectExForDpi)
        Entries().adjustWindowRectExForDpi(&bounds, style, FALSE, exStyle, static_cast<UINT>(dpi));
    else
        AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

NONCLIENTMETRICSW NonClientMetricsForDpi(int dpi) {
    NONCLIENTMETRICSW metrics = {};
    // Windows checks this size before it fills the structure, so it is set before either call.
    metrics.cbSize = sizeof metrics;
    if (dpi != SystemDpi() && Entries().systemParametersInfoForDpi &&
        Entries().systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                             static_cast<UINT>(dpi)))
        return metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // Reached without the per-DPI function or when it failed. The values are then the system's;
    // the five fonts and the caption and menu heights are scaled, and the other sizes stay as they
    // are.
    if (dpi != SystemDpi()) {
        for (LOGFONTW* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont,
                               &metrics.lfMenuFont, &metrics.lfStatusFont, &metrics.lfMessageFont})
            ScaleFont(*font, dpi);
        metrics.iCaptionHeight = ScaledFromSystem(metrics.iCaptionHeight, dpi);
        metrics.iMenuHeight = ScaledFromSystem(metrics.iMenuHeight, dpi);
    }
    return metrics;
}

int DpiOfDpiChanged(WPARAM wParam) {
    // The low word holds the horizontal DPI; for a window the vertical one in the high word is the
    // same.
    return UsableDpi(static_cast<int>(LOWORD(wParam)));
}
