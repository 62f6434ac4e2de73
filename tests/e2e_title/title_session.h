#pragma once
// The launcher started on a settings file, worked through its title strip:
// the two page menus, the input boxes of the page commands, and which page is
// shown (the check mark of the page menu).

#include "grid_window.h"
#include "install_folder.h"
#include "launcher.h"
#include "menu_probe.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace title {

constexpr UINT FirstPageCommand = 41000; // + the page id

class Session {
public:
    // Writes Kobachi.ini (and ShellData.ini when given) and starts the program.
    Session(e2e::InstallFolder& folder, const std::wstring& settingsIni,
            const std::wstring& shellDataIni = L"");

    e2e::Launcher& Program() { return launcher_; }
    const grid::MainParts& Parts() const { return parts_; }

    // The screen point at (x, y) of a control's client area, and its centre.
    static POINT At(HWND control, int x, int y);
    static POINT Centre(HWND control);
    // A point of the background that no control covers.
    POINT Background() const { return At(parts_.background, 1, 1); }

    // The page menu as a left press on the title opens it; closed again.
    std::vector<e2e::ProbedMenuItem> PageMenu();
    // The position whose page menu item is checked; -1 when none or several.
    // Opening the menu also waits until the program has handled all input
    // sent before.
    int ShownPosition();
    // The page-settings menu as a right click on the title opens it; closed again.
    std::vector<e2e::ProbedMenuItem> PageSettingMenu();
    // Opens the page-settings menu and chooses an item by its access key.
    void ChoosePageSetting(WORD accessKey);

    // The visible dialog of the program with this title, once it is there.
    HWND WaitForDialog(const std::wstring& titleText);
    // Puts `text` into the input box's field and confirms with Enter.
    void AnswerInputBox(HWND box, const std::wstring& text);
    void CancelInputBox(HWND box);

    std::wstring Setting(const std::wstring& section, const std::wstring& key) const;

private:
    std::vector<e2e::ProbedMenuItem> ReadOpenMenuAndClose();

    e2e::InstallFolder& folder_;
    e2e::Launcher launcher_;
    grid::MainParts parts_;
};

std::vector<size_t> CheckedItems(const std::vector<e2e::ProbedMenuItem>& items);
std::vector<UINT> ItemIds(const std::vector<e2e::ProbedMenuItem>& items);
std::wstring DialogItemText(HWND dialog, int itemId);

} // namespace title
