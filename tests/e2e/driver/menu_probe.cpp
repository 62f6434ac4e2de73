/*
 * Turns the text that the probe DLL returns for a menu into a list of items. The menu handle goes
 * to the program through AskProbe, and the answer comes back with one line per item for
 * ParseReport to split. ProbeOpenMenu only adds the step of getting the handle from the open
 * pop-up window.
 */
#include "menu_probe.h"

#include "probe.h"
#include "probe_request.h"

#include <sstream>

namespace e2e {

namespace {

std::vector<ProbedMenuItem> ParseReport(const std::wstring& report) {
    std::vector<ProbedMenuItem> items;
    std::wistringstream lines(report);
    std::wstring line;
    while (std::getline(lines, line)) {
        // A line holds the id, the flag letters and the caption, parted by tabs. In "12\tCD\tOpen"
        // the tabs are at 2 and 5, so the flags are "CD": checked and disabled. Without a tab,
        // tab1 + 1 wraps round to 0, the second search fails too, and the line is skipped.
        size_t tab1 = line.find(L'\t');
        size_t tab2 = line.find(L'\t', tab1 + 1);
        if (tab1 == std::wstring::npos || tab2 == std::wstring::npos)
            continue;
        std::wstring flags = line.substr(tab1 + 1, tab2 - tab1 - 1);
        ProbedMenuItem item;
        item.id = static_cast<UINT>(std::stoul(line.substr(0, tab1)));
        item.caption = line.substr(tab2 + 1);
        item.separator = flags.find(L'S') != std::wstring::npos;
        // The letter D marks a disabled item, so its absence means enabled.
        item.enabled = flags.find(L'D') == std::wstring::npos;
        item.checked = flags.find(L'C') != std::wstring::npos;
        item.ownerDrawn = flags.find(L'O') != std::wstring::npos;
        item.hasSubMenu = flags.find(L'P') != std::wstring::npos;
        items.push_back(item);
    }
    return items;
}

} // namespace

std::vector<ProbedMenuItem> ProbeMenu(HWND programWindow, HMENU menu) {
    return ParseReport(AskProbe(programWindow, KOBACHI_PROBE_MENU_HOOK, KOBACHI_PROBE_MESSAGE,
                                reinterpret_cast<WPARAM>(menu)));
}

std::vector<ProbedMenuItem> ProbeOpenMenu(HWND programWindow) {
    HWND menuWindow = OpenPopupMenuWindow();
    if (!menuWindow)
        return {};
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    return ProbeMenu(programWindow, menu);
}

std::vector<std::wstring> Captions(const std::vector<ProbedMenuItem>& items) {
    std::vector<std::wstring> captions;
    for (const ProbedMenuItem& item : items)
        captions.push_back(item.separator ? L"-" : item.caption);
    return captions;
}

} // namespace e2e
