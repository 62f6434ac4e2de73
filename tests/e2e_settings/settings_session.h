#pragma once
// The launcher under test with its settings dialog and version box, worked as
// a user works them: keys and clicks through SendInput, the tray menu, and
// what the windows and the files on disk show afterwards.

#include "desktop.h"
#include "fixtures.h"
#include "grid_window.h"
#include "install_folder.h"
#include "launcher.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace settings {

// A window of the program (the settings dialog or the version box) and its
// controls, found by id however deep they lie.
class ProgramWindow {
public:
    ProgramWindow() = default;
    explicit ProgramWindow(HWND window) : window_(window) {}

    HWND Handle() const { return window_; }
    bool IsOpen() const { return window_ && IsWindow(window_) && IsWindowVisible(window_); }
    HWND Control(int id) const;
    SIZE ClientSize() const;

    bool IsChecked(int id) const;
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    std::wstring Text(int id) const;
    int ListPosition(int id) const;
    std::wstring ListItem(int id, int position) const;
    int ListCount(int id) const;

    // Real input: a click on the control's centre; choosing a list position
    // with the keyboard after a click has opened the list; typing into a
    // text box over what it held.
    void Click(int id) const;
    void Choose(int id, int position) const;
    void TypeInto(int id, const std::wstring& text) const;

    // With KOBACHI_SCREENSHOTS naming a folder, saves the window there as
    // <name>.bmp; does nothing otherwise.
    void SaveScreenshot(const std::wstring& name) const;

    // Waits until the window has gone.
    bool WaitClosed(e2e::Duration timeout = e2e::DefaultTimeout) const;

private:
    HWND window_ = nullptr;
};

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts on a saved settings file with these [Settings] lines.
    void StartWith(const std::wstring& settingsLines);

    // The visible window of the program of this class, once it is there.
    ProgramWindow WaitForWindow(const wchar_t* className,
                                e2e::Duration timeout = e2e::DefaultTimeout);
    // F1 with the launcher window in front; the title strip's button; the
    // tray menu's item.
    ProgramWindow OpenSettingsWithF1();
    ProgramWindow OpenSettingsFromTitleStrip();
    ProgramWindow OpenSettingsFromTray();
    ProgramWindow OpenVersionFromTray();
    // Chooses a page of the settings dialog with Combo3.
    void ChoosePage(const ProgramWindow& dialog, int position);

    // Presses a key combination and gives the launcher time to act on it.
    void PressHotKey(const std::vector<WORD>& keys);
    // Shows the launcher window and brings it to the front, through the tray.
    void ShowThroughTray();

    std::wstring Setting(const std::wstring& key) const;

    e2e::InstallFolder folder;
    e2e::Launcher launcher{folder};
    grid::MainParts parts;
};

// The user's start-up folder as the shell names it.
std::wstring StartupFolder();

} // namespace settings
