#include "search_fixture.h"

using namespace e2e;

namespace search {

void SearchTest::SetUp() {
    use::EmptyTheClipboard();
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
    for (size_t start = 0, end; (end = text.find(L"\r\n", start)) != std::wstring::npos;
         start = end + 2) {
        std::wstring commandLine = text.substr(start, text.find(L'\t', start) - start);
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
    for (char key : keys)
        TypeKey(static_cast<WORD>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key));
}

ScreenCapture SearchTest::CellInside(int column, int row) const {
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

ScreenCapture SearchTest::SettledClient() const {
    ScreenCapture last = Client();
    WaitUntil([&] {
        Pause(300ms);
        ScreenCapture now = Client();
        bool same = SamePixels(now, last);
        last = now;
        return same;
    });
    return last;
}

void SearchTest::ShowThroughTray() {
    launcher.TrayMouse(WM_LBUTTONDOWN);
    ASSERT_TRUE(WaitUntil(
        [&] { return launcher.IsShown() && GetForegroundWindow() == launcher.MainWindow(); }));
}

} // namespace search
