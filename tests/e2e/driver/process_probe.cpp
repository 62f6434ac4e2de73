/*
 * Puts questions to the inspection hook of the probe DLL and parses the text answers into
 * rectangles, counts and control records. The functions share no state, and each call is a round
 * trip of its own through AskProbe. An empty answer turns into an empty list, -1 or false.
 */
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
    // Four numbers make one rectangle, and the loop ends at the first incomplete group: "0 0 80 20
    // 0 20 80" gives a single rectangle.
    while (lines >> rect.left >> rect.top >> rect.right >> rect.bottom)
        rects.push_back(rect);
    return rects;
}

int ProbeGdiObjectCount(HWND programWindow) {
    std::wstring answer =
        AskProbe(programWindow, KOBACHI_PROBE_INSPECT_HOOK, KOBACHI_PROBE_GDI_COUNT, 0);
    return answer.empty() ? -1 : std::stoi(answer);
}

std::vector<ProbedControl> ProbeControlTexts(HWND window) {
    std::wistringstream lines(AskProbe(window, KOBACHI_PROBE_INSPECT_HOOK,
                                       KOBACHI_PROBE_CONTROL_TEXTS,
                                       reinterpret_cast<WPARAM>(window)));
    std::vector<ProbedControl> controls;
    std::wstring line;
    // Each line is a class name, a tab, nine numbers, a tab and the caption. Splitting into lines
    // first keeps a malformed line from shifting the fields of the next.
    while (std::getline(lines, line)) {
        std::wistringstream fields(line);
        ProbedControl control;
        std::getline(fields, control.className, L'\t');
        fields >> control.style >> control.bounds.left >> control.bounds.top >>
            control.bounds.right >> control.bounds.bottom >> control.client.cx >>
            control.client.cy >> control.text.cx >> control.text.cy;
        // Reading the last number stops in front of the tab, which would otherwise become the
        // first character of the caption.
        fields.ignore(1); // the tab before the text
        std::getline(fields, control.caption);
        if (!control.className.empty())
            controls.push_back(control);
    }
    return controls;
}

bool ProbeSendDpiChanged(HWND window, int dpi, const RECT& suggested) {
    // For 144 dpi and a rectangle from (10, 20) to (810, 620) the request reads "144 10 20 810
    // 620".
    std::wstring request = std::to_wstring(dpi) + L' ' + std::to_wstring(suggested.left) + L' ' +
                           std::to_wstring(suggested.top) + L' ' +
                           std::to_wstring(suggested.right) + L' ' +
                           std::to_wstring(suggested.bottom);
    return AskProbe(window, KOBACHI_PROBE_INSPECT_HOOK, KOBACHI_PROBE_DPI_CHANGED,
                    reinterpret_cast<WPARAM>(window), request) == L"sent";
}

} // namespace e2e
