#include "process_probe.h"

#include "desktop.h"
#include "inspect.h"
#include "probe_request.h"

#include <sstream>
#include <string>

namespace e2e {

std::vector<RECT> ProbeOpenMenuItemRects(HWND programWindow) {
    HWND menuWindow = OpenPopupMenuWindow();
    if (!menuWindow)
        return {};
    auto menu = static_cast<WPARAM>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    std::wistringstream lines(
        AskProbe(programWindow, KOBACHI_PROBE_INSPECT_HOOK, KOBACHI_PROBE_ITEM_RECTS, menu));
    std::vector<RECT> rects;
    RECT rect = {};
    while (lines >> rect.left >> rect.top >> rect.right >> rect.bottom)
        rects.push_back(rect);
    return rects;
}

int ProbeGdiObjectCount(HWND programWindow) {
    std::wstring answer =
        AskProbe(programWindow, KOBACHI_PROBE_INSPECT_HOOK, KOBACHI_PROBE_GDI_COUNT, 0);
    return answer.empty() ? -1 : std::stoi(answer);
}

} // namespace e2e
