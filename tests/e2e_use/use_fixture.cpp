/*
 * Prepares a launcher on a known button store, drives it with real mouse and keyboard input, and
 * reads the outcome back from the store file and the clipboard. A test calls StartWith first,
 * since it writes both ini files, starts the program and finds the grid window that the cell
 * coordinates depend on. Input then goes through the cell clicks and the menu, and results are
 * polled, because the launcher is a separate process that reacts in its own time. TearDown closes
 * a menu left open and quits the launcher.
 */
#include "use_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace e2e;

namespace use {

namespace {
// StoredButton reads exactly these keys and its map is compared whole with one from MakeButton, so
// a key added to one must be added to the other.
const wchar_t* const ButtonKeys[] = {L"Name",      L"FolderPath", L"FileName",  L"ToolTip", L"Verb",
                                     L"Existence", L"WindowSize", L"Parameter", L"Icon"};

// Opening fails while another program holds the clipboard, hence the retries. After true, the
// caller must call CloseClipboard, or other programs stay locked out.
bool OpenClipboardPatiently() {
    return WaitUntil([] { return OpenClipboard(nullptr) != FALSE; });
}
} // namespace

// The tooltip repeats the name, and the remaining keys get the values of an ordinary existing
// target; tests override single keys afterwards.
Button MakeButton(const std::wstring& name, const std::wstring& fileName,
                  const std::wstring& folderPath, const std::wstring& icon) {
    return {{L"Name", name},       {L"FolderPath", folderPath}, {L"FileName", fileName},
            {L"ToolTip", name},    {L"Verb", L"open"},          {L"Existence", L"True"},
            {L"WindowSize", L"1"}, {L"Parameter", L""},         {L"Icon", icon}};
}

std::wstring SectionName(int page, int slot) {
    wchar_t name[16];
    wsprintfW(name, L"%02d_%02d", page, slot);
    return name;
}

// The map iterates in key order, so the lines come out sorted by key name, starting with
// Existence.
std::wstring SectionText(int page, int slot, const Button& button) {
    std::wstring text = L"[" + SectionName(page, slot) + L"]\n";
    for (const auto& [key, value] : button)
        text += key + L"=" + value + L"\n";
    return text;
}

void SetClipboardBytes(const std::string& bytes) {
    ASSERT_TRUE(OpenClipboardPatiently());
    EmptyClipboard();
    // The clipboard requires movable memory, and CF_TEXT ends at a NUL, hence the extra byte. Once
    // SetClipboardData succeeds the system owns the block, so it is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    std::memcpy(GlobalLock(memory), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

void SetClipboardPictureOnly() {
    ASSERT_TRUE(OpenClipboardPatiently());
    EmptyClipboard();
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
    ReleaseDC(nullptr, screen);
    SetClipboardData(CF_BITMAP, picture); // the clipboard owns it now
    CloseClipboard();
}

void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboardPatiently());
    EmptyClipboard();
    CloseClipboard();
}

std::optional<std::string> ClipboardTextBytes() {
    // Testing the format first keeps a polling caller from opening the clipboard, and so blocking
    // the launcher's own copy, before there is text to read.
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboardPatiently())
        return std::nullopt;
    std::optional<std::string> bytes;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        const char* text = static_cast<const char*>(GlobalLock(data));
        // The block can be larger than its text, so the length stops at the NUL, or at the block's
        // end if there is none.
        bytes = std::string(text, strnlen(text, GlobalSize(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return bytes;
}

std::wstring ShortFileNameOf(const std::wstring& path) {
    wchar_t shortPath[MAX_PATH] = {};
    if (!GetShortPathNameW(path.c_str(), shortPath, MAX_PATH))
        return {};
    std::wstring text = shortPath;
    return text.substr(text.find_last_of(L'\\') + 1);
}

std::wstring WindowsFolder() {
    wchar_t path[MAX_PATH] = {};
    GetWindowsDirectoryW(path, MAX_PATH);
    return path;
}

// The result points into the caller's vector and is valid only as long as that vector lives
// unchanged; null means no such caption.
const ProbedMenuItem* FindItem(const std::vector<ProbedMenuItem>& items,
                               const std::wstring& caption) {
    for (const ProbedMenuItem& item : items)
        if (item.caption == caption)
            return &item;
    return nullptr;
}

void UseTest::TearDown() {
    if (OpenPopupMenuWindow())
        CloseMenu();
    if (launcher.IsRunning()) {
        EXPECT_TRUE(launcher.QuitThroughTrayMenu());
    }
}

void UseTest::StartWith(const std::wstring& shellData, const std::wstring& settingsLines) {
    // Both files must be in place before the start, so that the launcher comes up with this store
    // and these settings.
    folder.WriteText(L"Kobachi.ini", SavedSettings(settingsLines));
    folder.WriteText(L"ShellData.ini", shellData);
    launcher.StartAndDismissGreeting();
    parts = grid::FindParts(launcher.MainWindow());
    ASSERT_NE(parts.grid, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return launcher.IsShown(); }));
}

POINT UseTest::CellCentre(int column, int row) const {
    POINT point = {column * grid::Cell + grid::Cell / 2, row * grid::Cell + grid::Cell / 2};
    ClientToScreen(parts.grid, &point);
    return point;
}

void UseTest::PointTo(POINT screenPoint) const {
    MoveMouseTo(screenPoint);
    EXPECT_TRUE(WaitUntil([&] {
        POINT pointer = {};
        GetCursorPos(&pointer);
        return pointer.x == screenPoint.x && pointer.y == screenPoint.y;
    }));
}

void UseTest::ClickCell(int column, int row, bool rightButton) {
    Click(CellCentre(column, row), rightButton);
}

// Returns an empty list if no menu appears in time, and leaves the menu open for Choose or
// CloseMenu.
std::vector<ProbedMenuItem> UseTest::OpenButtonMenu(int column, int row) {
    ClickCell(column, row, true);
    if (!WaitUntil([] { return OpenPopupMenuWindow() != nullptr; }))
        return {};
    return ProbeOpenMenu(launcher.MainWindow());
}

// Returning only once the menu is gone keeps a following OpenButtonMenu from mistaking the old
// menu for its own. The command's effect may come later still, so callers wait for that
// separately.
void UseTest::Choose(WORD letter) {
    TypeKey(letter);
    EXPECT_TRUE(WaitUntil([] { return OpenPopupMenuWindow() == nullptr; }));
}

void UseTest::CloseMenu() {
    TypeKey(VK_ESCAPE);
    WaitUntil([] { return OpenPopupMenuWindow() == nullptr; });
}

Button UseTest::StoredButton(int page, int slot) const {
    Button button;
    for (const wchar_t* key : ButtonKeys)
        button[key] = Stored(page, slot, key);
    return button;
}

std::wstring UseTest::Stored(int page, int slot, const std::wstring& key) const {
    return folder.IniValue(L"ShellData.ini", SectionName(page, slot), key);
}

void UseTest::ExpectStored(int page, int slot, const Button& expected) const {
    // The wait's result is ignored on purpose: after a timeout the comparison below fails and
    // prints both records.
    WaitUntil([&] { return StoredButton(page, slot) == expected; });
    EXPECT_EQ(StoredButton(page, slot), expected) << SectionName(page, slot);
}

HWND UseTest::WaitForDialog() const {
    HWND dialog = nullptr;
    WaitUntil([&] {
        // Each poll lists the launcher's windows afresh, and the last visible match wins. Null
        // after the timeout.
        for (HWND window : TopLevelWindows(launcher.ProcessId(), L"#32770"))
            if (IsWindowVisible(window))
                dialog = window;
        return dialog != nullptr;
    });
    return dialog;
}

std::wstring UseTest::MakeFile(const std::wstring& relative) const {
    std::filesystem::path path(folder.PathOf(relative));
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before its path is handed out.
    std::ofstream(path) << "x";
    return path.wstring();
}

} // namespace use
