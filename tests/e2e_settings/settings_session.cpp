/*
 * Works the launcher's windows from outside: state is read through window messages and calls, and
 * input is sent as real clicks and keys. A test begins with StartWith, which writes the settings
 * file, starts the launcher and records the parts of the main window that later clicks aim at. The
 * functions that open a window end in WaitForWindow, whose result has a null handle if nothing
 * came up, so tests check IsOpen before touching a control. Control lookups by id go through
 * Control. TearDown closes what is still open and quits the launcher.
 */
#include "settings_session.h"

#include "setting_ids.h"
#include "text_input.h"
#include "version_ids.h"
#include "window_shot.h"

#include <shlobj.h>

#include <stdexcept>

namespace settings {

namespace {

// Carries the wanted id into the enumeration and the match out of it; found stays null when no
// control has the id.
struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK FindById(HWND window, LPARAM state) {
    auto* search = reinterpret_cast<Search*>(state);
    if (GetDlgCtrlID(window) == search->id) {
        search->found = window;
        // FALSE ends the enumeration, so the first match wins.
        return FALSE;
    }
    return TRUE;
}

bool IsDroppedDown(HWND combo) {
    return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

} // namespace

// EnumChildWindows also visits children of children, so controls inside a page are found. A
// missing id throws, because a message sent to a null handle returns 0, which would read as
// "unchecked" or "first entry". The window must be open: with a null parent the call goes through
// top-level windows instead.
HWND ProgramWindow::Control(int id) const {
    Search search{id, nullptr};
    EnumChildWindows(window_, FindById, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        throw std::runtime_error("no control with id " + std::to_string(id));
    return search.found;
}

SIZE ProgramWindow::ClientSize() const {
    return grid::ClientSize(window_);
}

bool ProgramWindow::IsChecked(int id) const {
    return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool ProgramWindow::IsEnabled(int id) const {
    return IsWindowEnabled(Control(id)) != FALSE;
}

bool ProgramWindow::IsVisible(int id) const {
    return IsWindowVisible(Control(id)) != FALSE;
}

std::wstring ProgramWindow::Text(int id) const {
    return e2e::WindowText(Control(id));
}

int ProgramWindow::ListPosition(int id) const {
    // CB_GETCURSEL gives -1 when no entry is selected.
    return static_cast<int>(SendMessageW(Control(id), CB_GETCURSEL, 0, 0));
}

std::wstring ProgramWindow::ListItem(int id, int position) const {
    wchar_t text[256] = {};
    HWND list = Control(id);
    // Longer entries are turned away before the copy, because CB_GETLBTEXT is not told the size of
    // the buffer. A position outside the list gives -1 here, passes the test and leaves the text
    // empty.
    if (SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0) >= 255)
        return L"<too long>";
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text));
    return text;
}

int ProgramWindow::ListCount(int id) const {
    return static_cast<int>(SendMessageW(Control(id), CB_GETCOUNT, 0, 0));
}

void ProgramWindow::Click(int id) const {
    e2e::Click(e2e::CentreOf(Control(id)));
}

void ProgramWindow::Choose(int id, int position) const {
    HWND list = Control(id);
    // A click that comes while the window is still being activated may not
    // open the list: click again (Click waits out the double-click time).
    for (int attempt = 0; attempt < 3 && !IsDroppedDown(list); ++attempt) {
        e2e::Click(e2e::CentreOf(list));
        e2e::WaitUntil([&] { return IsDroppedDown(list); }, std::chrono::seconds(2));
    }
    // Home makes the count independent of the entry selected before: position 2 is Home, Down,
    // Down, Return.
    e2e::TypeKey(VK_HOME);
    for (int i = 0; i < position; ++i)
        e2e::TypeKey(VK_DOWN);
    e2e::TypeKey(VK_RETURN);
    // A choice that did not take is not reported, so callers check the outcome themselves.
    e2e::WaitUntil([&] { return !IsDroppedDown(list) && ListPosition(id) == position; });
}

void ProgramWindow::TypeInto(int id, const std::wstring& text) const {
    HWND box = Control(id);
    e2e::Click(e2e::CentreOf(box));
    // Typing goes to whichever control has the focus, so the click must have taken effect first.
    // GetFocus answers for the calling thread's input, hence the question to the thread that owns
    // the box.
    e2e::WaitUntil([&] {
        GUITHREADINFO info = {sizeof info};
        return GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) &&
               info.hwndFocus == box;
    });
    // What the box held is selected, so that the typing replaces it.
    SendMessageW(box, EM_SETSEL, 0, -1);
    // Typing an empty text would send no key and leave the selected content in place, so Backspace
    // deletes it.
    if (text.empty())
        e2e::TypeKey(VK_BACK);
    else
        e2e::TypeText(text);
    e2e::WaitUntil([&] { return e2e::WindowText(box) == text; });
}

void ProgramWindow::SaveScreenshot(const std::wstring& name) const {
    if (e2e::ScreenshotFolder().empty())
        return;
    EXPECT_TRUE(e2e::SaveWindowShot(window_, name));
}

bool ProgramWindow::WaitClosed(e2e::Duration timeout) const {
    return e2e::WaitUntil([&] { return !IsOpen(); }, timeout);
}

void SettingsTest::TearDown() {
    // A window a failed test left open is closed, so that the tray menu
    // works for the quit.
    for (const wchar_t* name : {VersionIds::ClassName, SettingIds::ClassName}) {
        for (HWND window : e2e::TopLevelWindows(launcher.ProcessId(), name)) {
            // IDCANCEL is sent as a command because the settings dialog ignores the ordinary ways
            // of closing a window. It is posted so that TearDown does not block inside the
            // window's own handling.
            PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
            e2e::WaitUntil([&] { return !IsWindow(window); }, std::chrono::seconds(3));
        }
    }
    // A test may have quit the launcher itself, as the Cancel cases of the hot key do.
    if (launcher.IsRunning()) {
        EXPECT_TRUE(launcher.QuitThroughTrayMenu());
    }
}

void SettingsTest::StartWith(const std::wstring& settingsLines) {
    // The file has to be in place before the start for the launcher to read it, and parts can be
    // looked up only once the main window exists.
    folder.WriteText(L"Kobachi.ini", e2e::SavedSettings(settingsLines));
    launcher.StartAndDismissGreeting();
    parts = grid::FindParts(launcher.MainWindow());
}

ProgramWindow SettingsTest::WaitForWindow(const wchar_t* className, e2e::Duration timeout) {
    HWND found = nullptr;
    e2e::WaitUntil(
        [&] {
            // Visible and in front, so that input goes to it.
            for (HWND window : e2e::TopLevelWindows(launcher.ProcessId(), className))
                if (IsWindowVisible(window) && GetForegroundWindow() == window)
                    found = window;
            return found != nullptr;
        },
        timeout);
    return ProgramWindow(found);
}

ProgramWindow SettingsTest::OpenSettingsWithF1() {
    // A point of the background that no control covers.
    POINT background = {1, 1};
    // Clicks use screen coordinates. This one also puts the launcher in front, so that F1 reaches
    // it.
    ClientToScreen(parts.background, &background);
    e2e::Click(background);
    e2e::TypeKey(VK_F1);
    return WaitForWindow(SettingIds::ClassName);
}

ProgramWindow SettingsTest::OpenSettingsFromTitleStrip() {
    e2e::Click(e2e::CentreOf(parts.settings));
    return WaitForWindow(SettingIds::ClassName);
}

ProgramWindow SettingsTest::OpenSettingsFromTray() {
    // Without a menu the letter would go to whatever window is in front, so an empty window is
    // returned and the caller's IsOpen check fails.
    if (!launcher.OpenTrayMenu())
        return ProgramWindow();
    e2e::TypeKey('S');
    return WaitForWindow(SettingIds::ClassName);
}

ProgramWindow SettingsTest::OpenVersionFromTray() {
    if (!launcher.OpenTrayMenu())
        return ProgramWindow();
    e2e::TypeKey('V');
    return WaitForWindow(VersionIds::ClassName);
}

void SettingsTest::ChoosePage(const ProgramWindow& dialog, int position) {
    dialog.Choose(SettingIds::Combo3, position);
}

void SettingsTest::PressHotKey(const std::vector<WORD>& keys) {
    e2e::PressKeys(keys);
}

void SettingsTest::ShowThroughTray() {
    if (!launcher.OpenTrayMenu())
        return;
    e2e::TypeKey('A'); // 表示する(&A)
    e2e::WaitUntil([&] { return launcher.IsShown(); });
}

std::wstring SettingsTest::Setting(const std::wstring& key) const {
    return folder.IniValue(L"Kobachi.ini", L"Settings", key);
}

std::wstring StartupFolder() {
    wchar_t path[MAX_PATH] = {};
    // An empty string means failure, which callers have to check before building a path from it.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

} // namespace settings
