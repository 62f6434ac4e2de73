/*
 * Drives the launcher through real clicks and keys on its title strip and reads the results back
 * from its menus, its dialogs and the settings file. The constructor writes the files, starts the
 * program and looks up the window's parts, which the later clicks aim at. Each menu or dialog step
 * waits for its window to appear or vanish before it goes on, so calls can follow one another. A
 * wait that runs out is not reported here: callers see an empty menu, a null window or -1.
 */
#include "title_session.h"

namespace title {

namespace {
constexpr int InputBoxTextId = 101;
} // namespace

Session::Session(e2e::InstallFolder& folder, const std::wstring& settingsIni,
                 const std::wstring& shellDataIni)
    : folder_(folder), launcher_(folder) {
    // The files must be in place before the start, and the parts can be looked up only once the
    // main window exists.
    folder_.WriteText(L"Kobachi.ini", settingsIni);
    if (!shellDataIni.empty())
        folder_.WriteText(L"ShellData.ini", shellDataIni);
    launcher_.StartAndDismissGreeting();
    parts_ = grid::FindParts(launcher_.MainWindow());
}

POINT Session::At(HWND control, int x, int y) {
    POINT point = {x, y};
    ClientToScreen(control, &point);
    return point;
}

POINT Session::Centre(HWND control) {
    SIZE size = grid::ClientSize(control);
    return At(control, size.cx / 2, size.cy / 2);
}

std::vector<e2e::ProbedMenuItem> Session::ReadOpenMenuAndClose() {
    if (!e2e::WaitUntil([] { return e2e::OpenPopupMenuWindow() != nullptr; }))
        return {};
    // The menu is read while it is open. Waiting for it to vanish afterwards keeps the next click
    // from landing on a closing menu.
    std::vector<e2e::ProbedMenuItem> items = e2e::ProbeOpenMenu(launcher_.MainWindow());
    e2e::TypeKey(VK_ESCAPE);
    e2e::WaitUntil([] { return e2e::OpenPopupMenuWindow() == nullptr; });
    return items;
}

std::vector<e2e::ProbedMenuItem> Session::PageMenu() {
    e2e::Click(Centre(parts_.title));
    return ReadOpenMenuAndClose();
}

int Session::ShownPosition() {
    std::vector<size_t> checked = CheckedItems(PageMenu());
    return checked.size() == 1 ? static_cast<int>(checked.front()) : -1;
}

std::vector<e2e::ProbedMenuItem> Session::PageSettingMenu() {
    e2e::Click(Centre(parts_.title), true);
    return ReadOpenMenuAndClose();
}

void Session::ChoosePageSetting(WORD accessKey) {
    e2e::Click(Centre(parts_.title), true);
    e2e::WaitUntil([] { return e2e::OpenPopupMenuWindow() != nullptr; });
    e2e::TypeKey(accessKey);
    e2e::WaitUntil([] { return e2e::OpenPopupMenuWindow() == nullptr; });
}

HWND Session::WaitForDialog(const std::wstring& titleText) {
    HWND found = nullptr;
    e2e::WaitUntil([&] {
        // Looks only at the launcher's own process, because #32770 is the class of every standard
        // dialog, whichever program shows it.
        for (HWND window : e2e::TopLevelWindows(launcher_.ProcessId(), L"#32770"))
            if (IsWindowVisible(window) && e2e::WindowText(window) == titleText)
                found = window;
        return found != nullptr;
    });
    return found;
}

void Session::AnswerInputBox(HWND box, const std::wstring& text) {
    // Replaces the whole text, including the value the box was opened with. The box then has to be
    // in front to receive the typed key.
    SetDlgItemTextW(box, InputBoxTextId, text.c_str());
    SetForegroundWindow(box);
    e2e::TypeKey(VK_RETURN);
    e2e::WaitUntil([&] { return !IsWindow(box); });
}

void Session::CancelInputBox(HWND box) {
    SetForegroundWindow(box);
    e2e::TypeKey(VK_ESCAPE);
    e2e::WaitUntil([&] { return !IsWindow(box); });
}

std::wstring Session::Setting(const std::wstring& section, const std::wstring& key) const {
    return folder_.IniValue(L"Kobachi.ini", section, key);
}

std::vector<size_t> CheckedItems(const std::vector<e2e::ProbedMenuItem>& items) {
    std::vector<size_t> checked;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].checked)
            checked.push_back(i);
    return checked;
}

std::vector<UINT> ItemIds(const std::vector<e2e::ProbedMenuItem>& items) {
    std::vector<UINT> ids;
    for (const e2e::ProbedMenuItem& item : items)
        ids.push_back(item.id);
    return ids;
}

std::wstring DialogItemText(HWND dialog, int itemId) {
    // Longer texts are cut to 511 characters and the terminator; an item that does not exist gives
    // an empty string.
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, itemId, text, static_cast<int>(std::size(text)));
    return text;
}

} // namespace title
