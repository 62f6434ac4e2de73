#include "desktop.h"

#include "screen.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <thread>

namespace e2e {

void Pause(Duration duration) {
    auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(10ms);
    }
}

bool WaitUntil(const std::function<bool()>& condition, Duration timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        Pause(25ms);
    }
}

bool Responds(HWND window, Duration timeout) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                               static_cast<UINT>(timeout.count()), &result) != 0;
}

bool InMoveSizeLoop(HWND window) {
    GUITHREADINFO info = {sizeof info};
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
           (info.flags & GUI_INMOVESIZE) != 0;
}

namespace {
std::wstring ProcessImage(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return {};
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = static_cast<DWORD>(std::size(path));
    if (!QueryFullProcessImageNameW(process, 0, path, &length))
        length = 0;
    CloseHandle(process);
    return std::wstring(path, length);
}

bool Runs(const std::wstring& programPath) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return true; // cannot tell: keep waiting
    std::wstring name = programPath.substr(programPath.find_last_of(L'\\') + 1);
    PROCESSENTRY32W entry = {sizeof entry};
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        found = _wcsicmp(entry.szExeFile, name.c_str()) == 0 &&
                _wcsicmp(ProcessImage(entry.th32ProcessID).c_str(), programPath.c_str()) == 0;
    CloseHandle(snapshot);
    return found;
}
} // namespace

bool WaitUntilNoneRuns(const std::wstring& programPath, Duration timeout) {
    return WaitUntil([&] { return !Runs(programPath); }, timeout);
}

std::wstring WindowText(HWND window) {
    wchar_t text[1024] = {};
    // WM_GETTEXT works across processes for every window class.
    SendMessageTimeoutW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

bool IsTopmost(HWND window) {
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

bool IsAbove(HWND upper, HWND lower) {
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (window == upper)
            return true;
        if (window == lower)
            return false;
    }
    return false;
}

namespace {
struct EnumState {
    DWORD processId;
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM state) {
    auto* s = reinterpret_cast<EnumState*>(state);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == s->processId && (!s->className || ClassName(window) == s->className))
        s->found.push_back(window);
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

MessageBoxInfo ReadMessageBox(HWND box) {
    MessageBoxInfo info;
    info.window = box;
    info.title = WindowText(box);
    for (HWND child : ChildWindows(box)) {
        if (!IsWindowVisible(child))
            continue;
        int id = GetDlgCtrlID(child);
        std::wstring kind = ClassName(child);
        LONG style = GetWindowLongW(child, GWL_STYLE);
        if (id == 0xFFFF)
            info.text = WindowText(child);
        else if (_wcsicmp(kind.c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON)
            info.hasIcon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
        else if (_wcsicmp(kind.c_str(), L"Button") == 0)
            info.buttons.push_back(id);
    }
    return info;
}
} // namespace

std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

POINT CentreOf(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::vector<HWND> TopLevelWindows(DWORD processId, const wchar_t* className) {
    EnumState state{processId, className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

bool FindMessageBox(DWORD processId, MessageBoxInfo& info) {
    for (HWND window : TopLevelWindows(processId, L"#32770")) {
        if (IsWindowVisible(window)) {
            info = ReadMessageBox(window);
            return true;
        }
    }
    return false;
}

bool WaitForMessageBox(DWORD processId, MessageBoxInfo& info, Duration timeout) {
    return WaitUntil([&] { return FindMessageBox(processId, info); }, timeout);
}

void AnswerMessageBox(const MessageBoxInfo& box, int buttonId) {
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}

namespace {

HWND IconControlOf(HWND box) {
    for (HWND child : ChildWindows(box)) {
        if (IsWindowVisible(child) && _wcsicmp(ClassName(child).c_str(), L"Static") == 0 &&
            (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            SendMessageW(child, STM_GETICON, 0, 0) != 0)
            return child;
    }
    return nullptr;
}

// Pixels of the control on the screen that differ from the system icon drawn
// over the control's background colour.
int PixelsUnlike(HWND control, LPCWSTR systemIcon) {
    RECT area = {};
    GetWindowRect(control, &area);
    ScreenCapture shown(area);
    const int width = shown.Width();
    const int height = shown.Height();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH background = CreateSolidBrush(shown.At(0, 0));
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, background);
    DrawIcon(memory, 0, 0, LoadIconW(nullptr, systemIcon));
    int unlike = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            unlike += GetPixel(memory, x, y) != shown.At(x, y) ? 1 : 0;
    SelectObject(memory, old);
    DeleteObject(background);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return unlike;
}

} // namespace

const char* BoxIconName(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::None:
        return "none";
    case BoxIcon::Information:
        return "information";
    case BoxIcon::Warning:
        return "warning";
    case BoxIcon::Error:
        return "error";
    case BoxIcon::Question:
        return "question";
    default:
        return "unknown";
    }
}

BoxIcon IconKindOf(const MessageBoxInfo& box, Duration timeout) {
    HWND control = IconControlOf(box.window);
    if (!control)
        return BoxIcon::None;
    const std::pair<BoxIcon, LPCWSTR> kinds[] = {{BoxIcon::Information, IDI_INFORMATION},
                                                 {BoxIcon::Warning, IDI_WARNING},
                                                 {BoxIcon::Error, IDI_ERROR},
                                                 {BoxIcon::Question, IDI_QUESTION}};
    BoxIcon found = BoxIcon::Unknown;
    WaitUntil(
        [&] {
            for (const auto& [kind, icon] : kinds)
                if (PixelsUnlike(control, icon) == 0)
                    found = kind;
            return found != BoxIcon::Unknown;
        },
        timeout);
    return found;
}

std::optional<std::wstring> ShownTooltip(DWORD processId) {
    for (HWND window : TopLevelWindows(processId, TOOLTIPS_CLASSW))
        if (IsWindowVisible(window))
            return WindowText(window);
    return std::nullopt;
}

namespace {
// Whether the pointer is within a pixel of the point.
bool PointerIsAt(POINT screenPoint) {
    POINT pointer = {};
    GetCursorPos(&pointer);
    return std::abs(pointer.x - screenPoint.x) <= 1 && std::abs(pointer.y - screenPoint.y) <= 1;
}
} // namespace

std::wstring TooltipShownAt(DWORD processId, POINT screenPoint,
                            const std::optional<std::wstring>& expected, Duration timeout) {
    MoveMouseAndWait(screenPoint);
    std::optional<std::wstring> shown;
    WaitUntil(
        [&] {
            // A late report of the X server can put the pointer back where it
            // was, away from the control: it is sent there again.
            if (!PointerIsAt(screenPoint))
                MoveMouseTo(screenPoint);
            return (shown = ShownTooltip(processId)) == expected;
        },
        timeout);
    return shown.value_or(L"<none>");
}

HWND OpenPopupMenuWindow() {
    HWND menu = nullptr;
    while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr) {
        // The window shows a moment before its thread's menu loop takes
        // keys; a key sent in between can go astray.
        GUITHREADINFO info = {sizeof info};
        if (IsWindowVisible(menu) &&
            GetGUIThreadInfo(GetWindowThreadProcessId(menu, nullptr), &info) &&
            (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0)
            return menu;
    }
    return nullptr;
}

std::vector<MenuItemInfo> ReadPopupMenu(HWND menuWindow) {
    std::vector<MenuItemInfo> items;
    auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t caption[256] = {};
        MENUITEMINFOW info = {sizeof info};
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = caption;
        info.cch = static_cast<UINT>(std::size(caption));
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        MenuItemInfo item;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        item.caption = item.separator ? std::wstring() : std::wstring(caption);
        item.enabled = (info.fState & MFS_DISABLED) == 0;
        item.checked = (info.fState & MFS_CHECKED) != 0;
        items.push_back(item);
    }
    return items;
}

namespace {
INPUT KeyInput(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    if (key == VK_LWIN || key == VK_RWIN || key == VK_LEFT || key == VK_RIGHT || key == VK_UP ||
        key == VK_DOWN)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    return input;
}

INPUT MouseInput(POINT screenPoint, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = static_cast<LONG>((screenPoint.x * 65536LL + width / 2) / width);
    input.mi.dy = static_cast<LONG>((screenPoint.y * 65536LL + height / 2) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

void Send(std::vector<INPUT> inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Wine moves the X server's pointer after each move and turns the X server's
// reports of it back into moves, some of them late: a burst of moves, or a
// press or release right behind one, can be taken for a place the pointer
// was before (a release on another cell then counts as one on the pressed
// cell, a press on a border lands on the grid beside it). Nothing tells when
// that is over; 50 ms after each move has been enough, none is not.
void LetThePointerArrive() {
    Pause(50ms);
}

// The last press sent, so that a press of the same button at the same place
// within the double-click time can wait until it counts as a press of its own
// rather than the second half of a double click.
struct Press {
    std::chrono::steady_clock::time_point at;
    POINT point = {};
    bool rightButton = false;
};
std::optional<Press> lastPress;

void PressOnItsOwn(POINT point, bool rightButton) {
    if (lastPress && lastPress->rightButton == rightButton &&
        std::abs(point.x - lastPress->point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        std::abs(point.y - lastPress->point.y) <= GetSystemMetrics(SM_CYDOUBLECLK)) {
        // A little more than the double-click time: the messages' clock is
        // not ours.
        auto single = lastPress->at + Duration(GetDoubleClickTime() + 50);
        auto now = std::chrono::steady_clock::now();
        if (now < single)
            Pause(std::chrono::duration_cast<Duration>(single - now) + 1ms);
    }
    lastPress = Press{std::chrono::steady_clock::now(), point, rightButton};
}

DWORD ButtonFlag(bool rightButton, bool down) {
    return rightButton ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                       : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
}
} // namespace

void PressKeys(const std::vector<WORD>& keys) {
    // After the focus moved, Wine sets its keyboard state again from the X
    // server's (where no key is down) when it gets round to it; a modifier
    // pressed before that is then let go and a hot key missed. Nothing tells
    // when that is over; 50 ms before a combination has been enough.
    if (keys.size() > 1)
        Pause(50ms);
    std::vector<INPUT> inputs;
    for (WORD key : keys)
        inputs.push_back(KeyInput(key, false));
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        inputs.push_back(KeyInput(*key, true));
    Send(inputs);
}

void TypeKey(WORD key) {
    PressKeys({key});
}

// Where the driver last sent the pointer. A press or release goes there with
// the button (the input carries the place): a late report from the X server
// can have moved Wine's pointer back to where it was before, so the place
// the pointer shows now is not always the place the user pointed at.
namespace {
std::optional<POINT> pointedAt;
} // namespace

void MoveMouseTo(POINT screenPoint) {
    pointedAt = screenPoint;
    Send({MouseInput(screenPoint, 0)});
    LetThePointerArrive();
}

bool MoveMouseAndWait(POINT screenPoint) {
    MoveMouseTo(screenPoint);
    return WaitUntil([&] { return PointerIsAt(screenPoint); });
}

void PressMouse(bool down, bool rightButton) {
    POINT pointer = {};
    if (pointedAt)
        pointer = *pointedAt;
    else
        GetCursorPos(&pointer);
    if (down)
        PressOnItsOwn(pointer, rightButton);
    Send({MouseInput(pointer, ButtonFlag(rightButton, down))});
}

void Click(POINT screenPoint, bool rightButton) {
    MoveMouseAndWait(screenPoint);
    PressOnItsOwn(screenPoint, rightButton);
    Send({MouseInput(screenPoint, ButtonFlag(rightButton, true)),
          MouseInput(screenPoint, ButtonFlag(rightButton, false))});
}

void DoubleClick(POINT screenPoint) {
    MoveMouseAndWait(screenPoint);
    PressOnItsOwn(screenPoint, false);
    INPUT down = MouseInput(screenPoint, MOUSEEVENTF_LEFTDOWN);
    INPUT up = MouseInput(screenPoint, MOUSEEVENTF_LEFTUP);
    Send({down, up, down, up});
}

namespace {
std::wstring Named(HWND window) {
    if (!window)
        return L"none";
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    wchar_t handle[32];
    swprintf(handle, std::size(handle), L"%p", static_cast<void*>(window));
    return handle + (L" " + ClassName(window)) + L" \"" + WindowText(window) + L"\" of process " +
           std::to_wstring(processId);
}
} // namespace

std::string WindowOrderDown(HWND launcherWindow, HWND other) {
    std::string order;
    int found = 0;
    for (HWND window = GetTopWindow(nullptr); window && found < 2;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (!IsWindowVisible(window))
            continue;
        std::wstring name = window == launcherWindow ? L"launcher"
                            : window == other        ? L"other"
                                                     : ClassName(window);
        found += window == launcherWindow || window == other;
        order += std::string(name.begin(), name.end()) + (IsTopmost(window) ? "(topmost) " : " ");
    }
    return order;
}

std::wstring DescribeInput() {
    POINT pointer = {};
    GetCursorPos(&pointer);
    HWND foreground = GetForegroundWindow();
    GUITHREADINFO thread = {sizeof thread};
    GetGUIThreadInfo(foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0, &thread);
    std::wstring text = L"the pointer at (" + std::to_wstring(pointer.x) + L", " +
                        std::to_wstring(pointer.y) + L")";
    if (pointedAt)
        text += L" (sent to " + std::to_wstring(pointedAt->x) + L", " +
                std::to_wstring(pointedAt->y) + L")";
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        text += L" with the left button down";
    return text + L", over " + Named(WindowFromPoint(pointer)) + L"; in front " +
           Named(foreground) + L", its capture " + Named(thread.hwndCapture) +
           ((thread.flags & GUI_INMENUMODE) ? L", in a menu" : L"");
}

} // namespace e2e
