#pragma once
// A launcher on a prepared store, searched and worked from the keyboard: real
// key presses, the runs of a marker program its buttons start, and the grid
// as it is on screen.

#include "screen.h"
#include "use_fixture.h"

#include <string>
#include <vector>

namespace search {

class SearchTest : public use::UseTest {
protected:
    void SetUp() override;
    // Starts on this store with these [Settings] lines, the window hidden or shown.
    void StartOn(const std::wstring& shellData, const std::wstring& settingsLines);

    // A button that starts the marker program with `parameter`.
    use::Button Marker(const std::wstring& name, const std::wstring& parameter) const;
    // The parameters of the marker's runs, in order.
    std::vector<std::wstring> Runs() const;
    bool WaitForRuns(size_t count) const;

    // Ctrl+F, and letters and digits typed as the keys that carry them.
    static void PressCtrlF();
    static void TypeKeys(const std::string& keys);

    // A cell's inside, within its frame and where a focus rectangle goes:
    // what its icon and caption make of it.
    e2e::ScreenCapture CellInside(int column, int row) const;
    bool WaitForCellInside(int column, int row, const e2e::ScreenCapture& expected) const;
    // The grid and the title strip, as the window's client area shows them.
    e2e::ScreenCapture Client() const;
    e2e::ScreenCapture Grid() const;
    // Waits until the window's client area (or the grid) has stopped changing
    // and returns it.
    e2e::ScreenCapture SettledClient() const;
    e2e::ScreenCapture SettledGrid() const;

    // Whether the right end of the page-name box says `status` as the search
    // line draws it: grey, in the title's face, on the window colour.
    bool ShowsStatus(const std::wstring& status) const;
    bool WaitForStatus(const std::wstring& status) const;
    // The text of the grid's tooltip once it shows.
    std::wstring WaitForTooltip() const;

    // Shows the window from the tray and waits until it has the focus.
    void ShowThroughTray();
};

} // namespace search
