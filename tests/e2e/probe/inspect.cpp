// Runs inside the program under test, beside probe.cpp. On its messages
// (lParam: the driver's process id) it writes an answer into the driver's
// shared memory:
//   KOBACHI_PROBE_ITEM_RECTS, wParam a menu open on screen: one line per item,
//     "<left> <top> <right> <bottom>", the item's rectangle in screen pixels;
//   KOBACHI_PROBE_GDI_COUNT: the number of GDI objects of the process.

#include "gdi_count.h"
#include "inspect.h"
#include "probe.h"
#include "report.h"

#include <string>

namespace {

std::wstring DescribeItemRects(HMENU menu) {
    std::wstring text;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        RECT rect = {};
        GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &rect);
        text += std::to_wstring(rect.left) + L' ' + std::to_wstring(rect.top) + L' ' +
                std::to_wstring(rect.right) + L' ' + std::to_wstring(rect.bottom) + L'\n';
    }
    return text;
}

} // namespace

extern "C" LRESULT CALLBACK ProbeInspectCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT rectsMessage = RegisterWindowMessageW(KOBACHI_PROBE_ITEM_RECTS);
    static const UINT gdiMessage = RegisterWindowMessageW(KOBACHI_PROBE_GDI_COUNT);
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const auto driver = static_cast<DWORD>(call->lParam);
        if (call->message == rectsMessage)
            ReportToDriver(driver, DescribeItemRects(reinterpret_cast<HMENU>(call->wParam)));
        else if (call->message == gdiMessage)
            ReportToDriver(driver, std::to_wstring(CountGdiObjects()));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
