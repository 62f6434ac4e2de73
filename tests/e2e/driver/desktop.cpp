#include "desktop.h"

#include "screen.h"

#include <commctrl.h>

#include <cstdlib>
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

std::wstring TooltipShownAt(DWORD processId, POINT screenPoint,
                            const std::optional<std::wstring>& expected, Duration timeout) {
    MoveMouseAndWait(screenPoint);
    std::optional<std::wstring> shown;
    WaitUntil([&] { return (shown = ShownTooltip(processId)) == expected; }, timeout);
    return shown.value_or(L"<none>");
}

HWND OpenPopupMenuWindow() {
    HWND menu = nullptr;
    while ((menu = FindWindowExW(nullptr, menu, L"#32768", nullptr)) != nullptr) {
        if (IsWindowVisible(menu))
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
    Pause(50ms);
}
} // namespace

void PressKeys(const std::vector<WORD>& keys) {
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

void MoveMouseTo(POINT screenPoint) {
    Send({MouseInput(screenPoint, 0)});
}

bool MoveMouseAndWait(POINT screenPoint) {
    MoveMouseTo(screenPoint);
    return WaitUntil([&] {
        POINT pointer = {};
        GetCursorPos(&pointer);
        return std::abs(pointer.x - screenPoint.x) <= 1 && std::abs(pointer.y - screenPoint.y) <= 1;
    });
}

void PressMouse(bool down, bool rightButton) {
    POINT pointer = {};
    GetCursorPos(&pointer);
    DWORD flag = rightButton ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                             : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    Send({MouseInput(pointer, flag)});
}

void Click(POINT screenPoint, bool rightButton) {
    DWORD down = rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    DWORD up = rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    Send({MouseInput(screenPoint, 0)});
    Send({MouseInput(screenPoint, down)});
    Send({MouseInput(screenPoint, up)});
}

} // namespace e2e
