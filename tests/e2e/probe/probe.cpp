// Runs inside the program under test. On the probe message (wParam: a menu,
// lParam: the driver's process id) it writes one line per menu item into the
// driver's shared memory: "<id>\t<flags>\t<caption>\n", flags being S for a
// separator, D for disabled, C for checked, O for owner-drawn, P for a
// sub-menu.

#include "probe.h"
#include "report.h"

#include <string>

namespace {

std::wstring DescribeMenu(HMENU menu) {
    std::wstring text;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t caption[512] = {};
        MENUITEMINFOW info = {sizeof info};
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        GetMenuStringW(menu, static_cast<UINT>(i), caption, static_cast<int>(std::size(caption)),
                       MF_BYPOSITION);
        std::wstring flags;
        if (info.fType & MFT_SEPARATOR)
            flags += L'S';
        if (info.fState & MFS_DISABLED)
            flags += L'D';
        if (info.fState & MFS_CHECKED)
            flags += L'C';
        if (info.fType & MFT_OWNERDRAW)
            flags += L'O';
        if (info.hSubMenu)
            flags += L'P';
        text += std::to_wstring(info.wID) + L'\t' + flags + L'\t' + caption + L'\n';
    }
    return text;
}

} // namespace

extern "C" LRESULT CALLBACK ProbeCallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT probeMessage = RegisterWindowMessageW(KOBACHI_PROBE_MESSAGE);
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (call->message == probeMessage)
            ReportToDriver(static_cast<DWORD>(call->lParam),
                           DescribeMenu(reinterpret_cast<HMENU>(call->wParam)));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
