/*
 * Finds the launcher's property dialog and icon chooser from outside its process and drives them
 * with real mouse and key input. Polling waits for a visible foreground window of the right class,
 * then a walk over its children fills a struct of handles that the click, typing and capture
 * helpers take. Colours read from the screen can be compared with those computed here from the
 * icon file and the system highlight. Handles belong to one opening of a window, so each reopening
 * needs a fresh struct.
 */
#include "property_session.h"

#include "install_folder.h"
#include "path.h"
#include "scoped_handle.h"

#include <shellapi.h>

using namespace e2e;

namespace property {

namespace {

HWND VisibleWindowOfClass(DWORD processId, const wchar_t* className) {
    for (HWND window : TopLevelWindows(processId, className))
        if (IsWindowVisible(window))
            return window;
    return nullptr;
}

} // namespace

RECT ClientPlace(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    // A RECT is laid out as two POINTs, so both corners are converted from screen to client
    // coordinates in one call.
    MapWindowPoints(nullptr, GetAncestor(control, GA_ROOT), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// A point of the window's caption where the close box is.
POINT CloseBoxOf(HWND window) {
    RECT bounds = {};
    GetWindowRect(window, &bounds);
    // Probes every second pixel leftwards from the top right corner, at most 20 rows of 30 points,
    // asking the window itself what lies there. A probe that times out leaves `hit` at 0, which is
    // not HTCLOSE, so the scan goes on.
    for (int y = bounds.top; y < bounds.top + 40; y += 2) {
        for (int x = bounds.right - 1; x > bounds.right - 60; x -= 2) {
            LPARAM point = MAKELPARAM(x, y);
            DWORD_PTR hit = 0;
            SendMessageTimeoutW(window, WM_NCHITTEST, 0, point, SMTO_ABORTIFHUNG, 2000, &hit);
            if (hit == HTCLOSE)
                return {x, y};
        }
    }
    // No probe answered HTCLOSE: fall back to a fixed point near the corner.
    return {bounds.right - 10, bounds.top + 10};
}

std::wstring IconLibrary(int count) {
    return TestProgramFolder() + L"\\kobachi_icons" + std::to_wstring(count) + L".dll";
}

COLORREF IconFill(const std::wstring& file, int index) {
    HICON large = nullptr;
    // The return value alone does not prove an icon was delivered, so the handle is tested as
    // well.
    if (ExtractIconExW(file.c_str(), index, &large, nullptr, 1) == 0 || !large)
        return CLR_INVALID;
    ScopedIcon icon(large);
    HDC screen = GetDC(nullptr);
    ScopedMemorySurface surface = ScopedMemorySurface::Compatible(screen, 32, 32);
    ReleaseDC(nullptr, screen);
    DrawIconEx(surface.Dc(), 0, 0, icon.Get(), 32, 32, 0, nullptr, DI_NORMAL);
    return GetPixel(surface.Dc(), 16, 16);
}

COLORREF Highlighted(COLORREF colour) {
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Each channel is averaged with integer division, rounding down: 255 against 120 gives 187.
    // Tests compare the result for equality, so the rounding matters.
    return RGB((GetRValue(colour) + GetRValue(highlight)) / 2,
               (GetGValue(colour) + GetGValue(highlight)) / 2,
               (GetBValue(colour) + GetBValue(highlight)) / 2);
}

std::wstring ChoiceText(const std::wstring& file, int index) {
    // The index is added after shortening, so it is never cut off with the path.
    return clsPath(clsPath::Program::Launcher).CompactPath(file, 46) + L"," +
           std::to_wstring(index);
}

PropertyWindow PropertyTest::OpenProperties(int column, int row) {
    OpenButtonMenu(column, row);
    Choose('R');
    return WaitForPropertyWindow();
}

PropertyWindow PropertyTest::OpenDirectEntry(int column, int row) {
    OpenButtonMenu(column, row);
    Choose('K');
    return WaitForPropertyWindow();
}

PropertyWindow PropertyTest::WaitForPropertyWindow() {
    PropertyWindow dialog;
    // The result is not checked: a dialog that is visible but never reaches the foreground is
    // still returned with its controls. Only a missing window gives an empty struct.
    WaitUntil([&] {
        dialog.window = VisibleWindowOfClass(launcher.ProcessId(), L"KobachiProperty");
        return dialog.window && GetForegroundWindow() == dialog.window;
    });
    if (!dialog.window)
        return dialog;
    // Client-area tops in the order of enum Field: an Edit at top 80 matches entry 3 and becomes
    // text[FolderPath]. The match is exact, so a box that moves by one pixel leaves its slot null.
    constexpr int TextTops[] = {8, 32, 56, 80, 104, 152};
    for (HWND child : ChildWindows(dialog.window)) {
        RECT place = ClientPlace(child);
        std::wstring kind = ClassName(child);
        if (_wcsicmp(kind.c_str(), L"Edit") == 0 && place.left == 112) {
            for (int field = 0; field < 6; ++field)
                if (place.top == TextTops[field])
                    dialog.text[static_cast<size_t>(field)] = child;
        } else if (_wcsicmp(kind.c_str(), L"ComboBox") == 0) {
            dialog.combo = child;
        } else if (kind == L"KobachiPicture") {
            dialog.iconBox = child;
        } else if (_wcsicmp(kind.c_str(), L"Button") == 0) {
            std::wstring caption = WindowText(child);
            // Captions must match to the space: four between the letters here, one in the chooser.
            if (caption == L"O    K")
                dialog.ok = child;
            else if (caption == L"キャンセル")
                dialog.cancel = child;
        }
    }
    return dialog;
}

bool PropertyTest::WaitUntilGone(HWND window) {
    // A window that is merely hidden counts as gone too.
    return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

void PropertyTest::MovePointerTo(POINT screenPoint) {
    EXPECT_TRUE(MoveMouseAndWait(screenPoint));
}

void PropertyTest::ClickControl(HWND control, bool rightButton) {
    POINT centre = CentreOf(control);
    MovePointerTo(centre);
    Click(centre, rightButton);
}

void PropertyTest::Retype(HWND box, const std::wstring& text) {
    ClickControl(box);
    // Keys go to whichever control has the focus, so typing waits for the click to take effect.
    // The focus is asked of the box's own thread, since it belongs to another process. A failed
    // ASSERT leaves only this method; the calling test runs on.
    ASSERT_TRUE(WaitUntil([&] {
        GUITHREADINFO gui = {sizeof gui};
        GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &gui);
        return gui.hwndFocus == box;
    }));
    TypeKey(VK_HOME);
    PressKeys({VK_SHIFT, VK_END});
    TypeKey(VK_DELETE);
    TypeText(text);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(box) == text; })) << TextOf(box);
}

std::wstring PropertyTest::TextOf(HWND control) {
    return WindowText(control);
}

std::wstring PropertyTest::ComboText(HWND combo) {
    return WindowText(combo);
}

MessageBoxInfo PropertyTest::WaitForBox(const std::wstring& title) {
    MessageBoxInfo box;
    // The title is part of the condition, so a box with another title does not end the wait.
    WaitUntil([&] { return FindMessageBox(launcher.ProcessId(), box) && box.title == title; });
    return box;
}

ScreenCapture PropertyTest::CaptureIconBox(const PropertyWindow& dialog) {
    RECT area = {};
    GetWindowRect(dialog.iconBox, &area);
    return ScreenCapture(area);
}

COLORREF PropertyTest::IconBoxCentre(const PropertyWindow& dialog) {
    // The icon starts 6 pixels inside the box and is 32 wide, so its centre is at (22, 22), the
    // same spot IconFill samples.
    return CaptureIconBox(dialog).At(6 + 16, 6 + 16);
}

bool PropertyTest::WaitUntilIconBoxRaised(const PropertyWindow& dialog) {
    // Raised: the highlight colour along the top; pressed: the dark shadow.
    return WaitUntil(
        [&] { return CaptureIconBox(dialog).At(10, 0) == GetSysColor(COLOR_3DHILIGHT); });
}

ChooserWindow PropertyTest::OpenChooser(const PropertyWindow& dialog) {
    ClickControl(dialog.iconBox);
    return WaitForChooser();
}

ChooserWindow PropertyTest::WaitForChooser() {
    ChooserWindow chooser;
    WaitUntil([&] {
        chooser.window = VisibleWindowOfClass(launcher.ProcessId(), L"KobachiIconSelect");
        return chooser.window && GetForegroundWindow() == chooser.window;
    });
    if (!chooser.window)
        return chooser;
    // Class alone tells these controls apart, with captions needed only for the buttons; a second
    // control of a kind would replace the first.
    for (HWND child : ChildWindows(chooser.window)) {
        std::wstring kind = ClassName(child);
        if (_wcsicmp(kind.c_str(), L"Edit") == 0)
            chooser.text = child;
        else if (_wcsicmp(kind.c_str(), L"Static") == 0)
            chooser.label = child;
        else if (kind == L"KobachiPicture")
            chooser.picture = child;
        else if (_wcsicmp(kind.c_str(), L"ScrollBar") == 0)
            chooser.scrollBar = child;
        else if (_wcsicmp(kind.c_str(), L"Button") == 0) {
            std::wstring caption = WindowText(child);
            if (caption == L"参照")
                chooser.browse = child;
            else if (caption == L"O K")
                chooser.ok = child;
            else if (caption == L"キャンセル")
                chooser.cancel = child;
        }
    }
    return chooser;
}

POINT PropertyTest::ChooserCell(const ChooserWindow& chooser, int column, int shownRow) {
    // Cells are 40 pixels square: column 3, row 0 gives (140, 20) in the picture before conversion
    // to screen coordinates.
    POINT point = {column * 40 + 20, shownRow * 40 + 20};
    ClientToScreen(chooser.picture, &point);
    return point;
}

COLORREF PropertyTest::ChooserCellCentre(const ChooserWindow& chooser, int column, int shownRow) {
    POINT point = ChooserCell(chooser, column, shownRow);
    // Right and bottom edges are exclusive, so this captures exactly one pixel.
    return ScreenCapture({point.x, point.y, point.x + 1, point.y + 1}).At(0, 0);
}

void PropertyTest::Press(const ChooserWindow& chooser, HWND button) {
    ClickControl(button);
    EXPECT_TRUE(WaitUntilGone(chooser.window));
}

void PropertyTest::StartWithButton(const std::wstring& fileName, const std::wstring& icon,
                                   const std::wstring& more) {
    use::Button button = use::MakeButton(L"ボタン", fileName, L"", icon);
    // `more` is appended unchanged, so it must be store text that can follow a section.
    StartWith(use::SectionText(0, 0, button) + more);
}

std::string PropertyTest::StoreBytes() const {
    return folder.ReadBytes(L"ShellData.ini");
}

ScopedFileHandle PropertyTest::HoldStoreAgainstWriting() const {
    // Sharing only reads makes any attempt to open the store for writing fail while the handle
    // lives, so the caller must keep the returned object. OPEN_EXISTING fails if the store is not
    // there yet.
    return ScopedFileHandle(CreateFileW(folder.PathOf(L"ShellData.ini").c_str(), GENERIC_READ,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

} // namespace property
