/*
 * Starts the launcher on prepared files, sends it real keys and reads back what it did from the
 * screen and from runs.txt. StartOn writes both ini files before the launch and then finds the
 * window's parts, which the captures and the status check depend on. The launcher answers in its
 * own time, so the WaitFor methods repeat a single look, such as Runs or ShowsStatus, until it
 * fits. Pictures are compared pixel by pixel, which is why SetUp moves the pointer away first.
 */
#include "search_fixture.h"

using namespace e2e;

namespace search {

void SearchTest::SetUp() {
    use::EmptyTheClipboard();
    MoveMouseAndWait({0, 0}); // no tooltip of the grid over what the test looks at
    folder.AddBuiltFile(L"kobachi_use_target.exe", L"marker.exe");
}

void SearchTest::StartOn(const std::wstring& shellData, const std::wstring& settingsLines) {
    folder.WriteText(L"Kobachi.ini", SavedSettings(settingsLines));
    folder.WriteText(L"ShellData.ini", shellData);
    launcher.StartAndDismissGreeting();
    parts = grid::FindParts(launcher.MainWindow());
    ASSERT_NE(parts.grid, nullptr);
}

use::Button SearchTest::Marker(const std::wstring& name, const std::wstring& parameter) const {
    std::wstring program = folder.PathOf(L"marker.exe");
    use::Button button = use::MakeButton(name, program, folder.Path(), program + L",0");
    button[L"Parameter"] = parameter;
    return button;
}

std::vector<std::wstring> SearchTest::Runs() const {
    std::vector<std::wstring> parameters;
    if (!folder.Exists(L"runs.txt"))
        return parameters;
    std::wstring text = folder.ReadText(L"runs.txt");
    // Only lines ended by CR LF count, so a line still being written is left for the next call.
    for (size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos;
         start = end + 2) {
        std::wstring commandLine = text.substr(start, text.find(L'\t', start) - start);
        // The space is looked for after the program's name, since the folder before it may contain
        // spaces. `"C:\my dir\marker.exe" far` gives `far`; a run without a parameter gives an
        // empty string, so it still counts.
        size_t program = commandLine.find(L"marker.exe");
        size_t space = commandLine.find(L' ', program);
        parameters.push_back(space == std::wstring::npos ? L"" : commandLine.substr(space + 1));
    }
    return parameters;
}

bool SearchTest::WaitForRuns(size_t count) const {
    return WaitUntil([&] { return Runs().size() >= count; });
}

void SearchTest::PressCtrlF() {
    PressKeys({VK_CONTROL, 'F'});
}

void SearchTest::TypeKeys(const std::string& keys) {
    // Virtual-key codes of letters are the capitals' ASCII codes: 'm' is sent as 'M'. Sent as it
    // is, 'a' (0x61) would be the 1 of the number pad.
    for (char key : keys)
        TypeKey(static_cast<WORD>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key));
}

ScreenCapture SearchTest::CellInside(int column, int row) const {
    // Five pixels are left out on each side. Every cell gives a picture of the same size, so one
    // taken in a cell can be waited for in another.
    POINT origin = {column * grid::Cell + 5, row * grid::Cell + 5};
    ClientToScreen(parts.grid, &origin);
    return ScreenCapture(
        {origin.x, origin.y, origin.x + grid::Cell - 10, origin.y + grid::Cell - 10});
}

bool SearchTest::WaitForCellInside(int column, int row, const ScreenCapture& expected) const {
    return WaitUntil([&] { return SamePixels(CellInside(column, row), expected); });
}

ScreenCapture SearchTest::Client() const {
    return ScreenCapture(grid::ScreenRect(parts.background));
}

ScreenCapture SearchTest::Grid() const {
    return ScreenCapture(grid::ScreenRect(parts.grid));
}

namespace {
// Settled means two captures 300 ms apart are the same; each round compares with the one before,
// not with the first. If the wait gives up, the latest capture is returned all the same. The area
// is fixed at the call, so the window must not move meanwhile.
ScreenCapture Settled(RECT area) {
    ScreenCapture last(area);
    WaitUntil([&] {
        Pause(300ms);
        ScreenCapture now(area);
        bool same = SamePixels(now, last);
        last = now;
        return same;
    });
    return last;
}
} // namespace

ScreenCapture SearchTest::SettledClient() const {
    return Settled(grid::ScreenRect(parts.background));
}

ScreenCapture SearchTest::SettledGrid() const {
    return Settled(grid::ScreenRect(parts.grid));
}

namespace {

// The status text as the page-name box draws it, on a surface of its size.
std::vector<COLORREF> StatusPixels(SIZE box, const std::wstring& status, RECT area) {
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without internal leading: 9 points at 96 dpi
    // give -12.
    HFONT font = CreateFontW(-MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_BOLD,
                             FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"ＭＳ Ｐゴシック");
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, box.cx, box.cy);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, font);
    RECT all = {0, 0, box.cx, box.cy};
    FillRect(memory, &all, GetSysColorBrush(COLOR_WINDOW));
    SetBkColor(memory, GetSysColor(COLOR_WINDOW));
    SetTextColor(memory, GetSysColor(COLOR_GRAYTEXT));
    SIZE text = {};
    GetTextExtentPoint32W(memory, status.c_str(), static_cast<int>(status.size()), &text);
    // Right-aligned with a 4-pixel margin: in a box 200 wide, a text of 30 starts at 166.
    TextOutW(memory, box.cx - text.cx - 4, 4, status.c_str(), static_cast<int>(status.size()));
    std::vector<COLORREF> pixels;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            pixels.push_back(GetPixel(memory, x, y));
    // The old objects go back in first, as GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace

// The last quarter of the box, inside its frame: the status and nothing of
// the line's text, which is kept to the left of it.
bool SearchTest::ShowsStatus(const std::wstring& status) const {
    SIZE box = grid::ClientSize(parts.title);
    // A box 200 wide is compared from x = 150 to 198. Both pictures are read row by row over this
    // same area, which keeps the index `i` in step.
    RECT area = {box.cx * 3 / 4, 1, box.cx - 1, box.cy - 1};
    ScreenCapture shown(grid::ScreenRect(parts.title));
    std::vector<COLORREF> expected = StatusPixels(box, status, area);
    size_t i = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (shown.At(x, y) != expected[i++])
                return false;
    return true;
}

bool SearchTest::WaitForStatus(const std::wstring& status) const {
    return WaitUntil([&] { return ShowsStatus(status); });
}

std::wstring SearchTest::WaitForTooltip() const {
    std::wstring text;
    WaitUntil([&] {
        for (HWND tip : TopLevelWindows(launcher.ProcessId(), L"tooltips_class32"))
            if (IsWindowVisible(tip) && !(text = WindowText(tip)).empty())
                return true;
        return false;
    });
    return text;
}

void SearchTest::ShowThroughTray() {
    launcher.TrayMouse(WM_LBUTTONDOWN);
    // Key presses go to the foreground window, so being shown is not enough before a test types.
    // The tests use the same tray press to hide a shown window: call this while it is hidden.
    ASSERT_TRUE(WaitUntil(
        [&] { return launcher.IsShown() && GetForegroundWindow() == launcher.MainWindow(); }));
}

} // namespace search
