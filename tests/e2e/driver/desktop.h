#pragma once
// What a test can see and do on the desktop: find windows of a process, read
// message boxes and pop-up menus, send real input.

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;

constexpr Duration DefaultTimeout = 10s;

// Polls `condition` until it holds or the time is up; pumps the caller's own
// messages meanwhile.
bool WaitUntil(const std::function<bool()>& condition, Duration timeout = DefaultTimeout);
void Pause(Duration duration);

// Sends the window's thread a message that does nothing and waits for the
// answer: what the thread was doing before (a command, the end of a modal
// loop) is then done, or it has stopped in a modal loop of its own.
bool Responds(HWND window, Duration timeout = DefaultTimeout);
// Whether the thread of the window is in a move or size loop (a border or
// the caption held with the mouse).
bool InMoveSizeLoop(HWND window);

// Waits until no process runs the program at this full path: one that a
// program under test started has then done what it does.
bool WaitUntilNoneRuns(const std::wstring& programPath, Duration timeout = DefaultTimeout);

std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
bool IsTopmost(HWND window);
// Whether `upper` comes before `lower` in the window order of the desktop.
bool IsAbove(HWND upper, HWND lower);

// Top-level windows (visible or not) of a process, optionally of one class.
std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className = nullptr);
// All descendants of a window, however deep they lie.
std::vector<HWND> ChildWindows(HWND parent);
// The screen point at the centre of a window's rectangle, frame included.
POINT CentreOf(HWND window);

struct MessageBoxInfo {
    HWND window = nullptr;
    std::wstring title;
    std::wstring text;
    bool hasIcon = false;
    std::vector<int> buttons; // ids of the visible buttons (IDOK, IDYES, ...)
};

// The kinds of icon a message box shows (MB_ICONINFORMATION, MB_ICONWARNING,
// MB_ICONERROR, MB_ICONQUESTION), none, or a picture that is none of them.
enum class BoxIcon { None, Information, Warning, Error, Question, Unknown };
const char* BoxIconName(BoxIcon icon);
inline std::ostream& operator<<(std::ostream& out, BoxIcon icon) {
    return out << BoxIconName(icon);
}
// Told from the box's picture on the screen, as icon handles are each
// process's own: the system icon that, drawn here over the box's background,
// gives the same pixels. Waits until the box has drawn it.
BoxIcon IconKindOf(const MessageBoxInfo& box, Duration timeout = DefaultTimeout);

// A visible message box shown by the process, if any.
bool FindMessageBox(DWORD processId, MessageBoxInfo& info);
bool WaitForMessageBox(DWORD processId, MessageBoxInfo& info, Duration timeout = DefaultTimeout);
void AnswerMessageBox(const MessageBoxInfo& box, int buttonId);

// The text of the tooltip the process shows now; nothing when none is shown.
std::optional<std::wstring> ShownTooltip(DWORD processId);
// Rests the pointer on `screenPoint` until the process shows the tooltip
// `expected` (none for nothing); the text it shows then or at the end of the
// wait, "<none>" when it shows none.
std::wstring TooltipShownAt(DWORD processId, POINT screenPoint,
                            const std::optional<std::wstring>& expected,
                            Duration timeout = DefaultTimeout);

struct MenuItemInfo {
    std::wstring caption; // empty for a separator
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

// The pop-up menu window that is open now (class #32768) and takes keys, if any.
HWND OpenPopupMenuWindow();
std::vector<MenuItemInfo> ReadPopupMenu(HWND menuWindow);

// Real input through SendInput.
void PressKeys(const std::vector<WORD>& keys); // presses in order, releases in reverse
void TypeKey(WORD key);
void MoveMouseTo(POINT screenPoint);
// Moves the pointer and waits until it is there, so that a press or release
// sent next happens at the new place. Absolute input is given in 1/65536 of
// the screen, so the pointer may end one pixel beside the point asked for.
// False when it did not arrive in time.
bool MoveMouseAndWait(POINT screenPoint);
// Presses or releases a mouse button where the pointer is.
void PressMouse(bool down, bool rightButton = false);
// A press and release at the point. A press of the same button at the same
// place as the one before waits out the double-click time first, so that
// every press is one of its own, as the user's would be.
void Click(POINT screenPoint, bool rightButton = false);
void DoubleClick(POINT screenPoint);

// Where the pointer is and what takes input there, for a failure's message:
// the window under the pointer, the foreground window, its thread's capture
// and whether it is in a menu, whether the left button is held.
std::wstring DescribeInput();
// The visible top-level windows from the top down to the lower of the two,
// "(topmost)" after each such: "launcher" and "other" for the two, the class
// name for the rest.
std::string WindowOrderDown(HWND launcherWindow, HWND other);

} // namespace e2e
