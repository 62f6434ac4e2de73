/*
 * Measures the programs' windows at the display scale of the run and drives the launcher for those
 * measurements. Sizes are given as designed at 96 DPI and pass through S, which scales them by the
 * DPI read once from the screen. StartWithButtons has to run before IconRect, WaitForIcons and
 * OpenButtonMenu, because it fills the window handles in parts that they convert coordinates with.
 * The generated icon has a different colour in each frame size, so one pixel on the screen tells
 * which frame was drawn.
 */
#include "dpi_session.h"

#include "dpi_scale.h"
#include "fixtures.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

using namespace e2e;

namespace dpi {

int TestDpi() {
    // The lambda runs on the first call only and later calls return the stored number. The
    // horizontal DPI serves for heights as well.
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        int pixels = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return pixels;
    }();
    return dpi;
}

int S(int pixels96) {
    return ScaleFrom96(pixels96, TestDpi());
}

int Line() {
    return LineWidthAt(TestDpi());
}

int Frame() {
    wchar_t text[8] = {};
    GetEnvironmentVariableW(L"KOBACHI_FRAME", text, 8);
    // Only the first character counts, and an unset variable leaves the buffer empty, which gives
    // 4.
    return text[0] == L'8' ? 8 : 4;
}

std::wstring ShotName(const std::wstring& what) {
    return Frame() == 4 ? what + L"-" + std::to_wstring(TestDpi()) : std::wstring();
}

RECT ScreenRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

RECT ClientScreenRect(HWND window) {
    RECT rect = {};
    GetClientRect(window, &rect);
    // A RECT is laid out as two points, so passing a count of 2 converts both corners. The null
    // target stands for the screen.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Shared edges count as inside; InkInside is the strict counterpart.
bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool PointerTo(POINT screenPoint) {
    return WaitUntil([&] {
        // The move is repeated on every poll, not just made once, so a pointer that was put back
        // is sent off again. One pixel of deviation is accepted on each axis.
        MoveMouseTo(screenPoint);
        POINT pointer = {};
        GetCursorPos(&pointer);
        return std::abs(pointer.x - screenPoint.x) <= 1 && std::abs(pointer.y - screenPoint.y) <= 1;
    });
}

MainParts FindParts(HWND mainWindow) {
    MainParts found;
    found.background = FindWindowExW(mainWindow, nullptr, L"KobachiPicture", nullptr);
    RECT origin = ScreenRect(found.background);
    for (HWND child : ChildWindows(found.background)) {
        RECT rect = ScreenRect(child);
        int left = rect.left - origin.left;
        int top = rect.top - origin.top;
        int width = rect.right - rect.left;
        // Places are measured from the background's corner, so the position of the main window
        // does not matter. The grid and the title are recognised by place first, the rest by width
        // alone. A part that matches nothing keeps its null handle.
        if (left == S(2) && top == S(28))
            found.grid = child;
        else if (left == S(2) && top == S(3))
            found.title = child;
        else if (width == 2 * S(16))
            found.arrows = child;
        else if (width == S(20))
            found.pin = child;
        else if (width == S(44))
            found.settings = child;
    }
    return found;
}

RECT InkBounds(const ScreenCapture& capture, RECT within, COLORREF background, int tolerance) {
    // The rectangle starts inside out, with left at the far right and right at the far left, so
    // the first differing pixel sets all four sides.
    RECT bounds = {within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y) {
        for (int x = within.left; x < within.right; ++x) {
            COLORREF seen = capture.At(x, y);
            // A pixel is background only if all three channels are close enough. With a tolerance
            // of 24 and a background channel of 255, 231 still counts as background and 230 is
            // ink.
            if (std::abs(GetRValue(seen) - GetRValue(background)) <= tolerance &&
                std::abs(GetGValue(seen) - GetGValue(background)) <= tolerance &&
                std::abs(GetBValue(seen) - GetBValue(background)) <= tolerance)
                continue;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            // Right and bottom are exclusive, as usual for a RECT: a single ink pixel at (5, 7)
            // gives {5, 7, 6, 8}.
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    }
    // Without any ink the sides are still inside out, and callers get an all-zero rectangle
    // instead.
    if (bounds.left >= bounds.right)
        return {};
    return bounds;
}

bool InkInside(const ScreenCapture& capture, RECT within, COLORREF background) {
    RECT ink = InkBounds(capture, within, background);
    return ink.right > ink.left && ink.left > within.left && ink.top > within.top &&
           ink.right < within.right && ink.bottom < within.bottom;
}

bool WaitUntilPainted(HWND window, RECT area) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Two equal captures in a row are needed. The first poll has nothing to compare with, so it
    // can never report a steady picture.
    std::optional<ScreenCapture> previous;
    return WaitUntil([&] {
        ScreenCapture now(area);
        bool steady = previous && SamePixels(*previous, now);
        previous.emplace(now);
        return steady;
    });
}

bool WaitUntilPainted(HWND window) {
    return WaitUntilPainted(window, ScreenRect(window));
}

namespace {

bool IsClass(const ProbedControl& control, const wchar_t* name) {
    return _wcsicmp(control.className.c_str(), name) == 0;
}

// The room a control leaves its text, as the system's controls draw it.
SIZE RoomForText(const ProbedControl& control) {
    SIZE room = control.client;
    if (IsClass(control, L"Button")) {
        // The button types are numbers in the low bits, not separate flags, so they are masked out
        // and compared as a whole.
        switch (control.style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
            // At 96 DPI a check box 100 pixels wide leaves 84 for its text.
            room.cx -= S(13) + S(3); // the box and the gap after it
            break;
        case BS_GROUPBOX:
            room.cx -= 2 * S(8);
            break;
        default: // a push button's edges
            room.cx -= 2 * S(3);
            room.cy -= 2 * S(3);
            break;
        }
    } else if (IsClass(control, L"ComboBox")) {
        // The drop-down arrow is taken to be as wide as a vertical scroll bar.
        room.cx -= GetSystemMetrics(SM_CXVSCROLL) + S(2);
        room.cy -= 2;
    } else if (IsClass(control, L"Edit")) {
        // The width can then never be the reason for a failure, but the height is still checked.
        room.cx = LONG_MAX; // a text box scrolls its text sideways
    }
    return room;
}

} // namespace

// Two passes fill one list: the first compares each probed text with the room in its control, the
// second compares the child windows with the client area. An empty list means that everything
// fits.
std::vector<std::wstring> ControlsThatDoNotFit(HWND window) {
    std::vector<std::wstring> problems;
    RECT client = ClientScreenRect(window);
    for (const ProbedControl& control : ProbeControlTexts(window)) {
        RECT shown = {};
        if (!IntersectRect(&shown, &control.bounds, &client))
            continue; // out of sight on purpose
        SIZE room = RoomForText(control);
        if (control.text.cx > room.cx || control.text.cy > room.cy)
            problems.push_back(control.className + L" \"" + control.caption + L"\": text " +
                               std::to_wstring(control.text.cx) + L" x " +
                               std::to_wstring(control.text.cy) + L" in " +
                               std::to_wstring(room.cx) + L" x " + std::to_wstring(room.cy));
    }
    for (HWND child : ChildWindows(window)) {
        RECT rect = ScreenRect(child);
        RECT shown = {};
        // Only direct children are compared with the client area; a nested control is bounded by
        // its own parent. One that lies wholly outside is skipped, while one that is partly
        // visible goes on to the check below.
        if (!IsWindowVisible(child) || GetParent(child) != window ||
            !IntersectRect(&shown, &rect, &client))
            continue; // a control kept out of sight on purpose (the updater's step buttons)
        if (!Contains(client, rect))
            problems.push_back(ClassName(child) + L" \"" + WindowText(child) +
                               L"\" sticks out of the window");
    }
    return problems;
}

namespace {

// MultiFrameIcon writes its frames in this order and reads the sizes back by index. A size has to
// stay below 256 to fit the single byte it gets in the icon's directory.
constexpr std::pair<int, COLORREF> FrameColours[] = {
    {16, RGB(200, 0, 0)},   {20, RGB(0, 160, 0)},   {24, RGB(0, 0, 200)},   {32, RGB(200, 200, 0)},
    {40, RGB(0, 200, 200)}, {48, RGB(200, 0, 200)}, {64, RGB(240, 120, 0)},
};

void Append(std::string& bytes, const void* data, size_t size) {
    bytes.append(static_cast<const char*>(data), size);
}

// The type decides how many bytes are written. The icon fields therefore name WORD or DWORD
// explicitly, since a plain 0 would be deduced as int and take four bytes instead of two.
template <typename T> void AppendValue(std::string& bytes, T value) {
    Append(bytes, &value, sizeof value);
}

// One frame: a 32-bit image of the colour in a black border, and its mask.
std::string FrameImage(int size, COLORREF colour) {
    std::string image;
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = size;
    header.biHeight = 2 * size; // the colours and the mask
    header.biPlanes = 1;
    header.biBitCount = 32;
    AppendValue(image, header);
    // A bitmap with a positive height stores its bottom row first, so the rows run backwards.
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            COLORREF c = border ? RGB(0, 0, 0) : colour;
            // The bytes of a 32-bit pixel go blue, green, red, alpha; 255 makes it opaque.
            const BYTE pixel[4] = {GetBValue(c), GetGValue(c), GetRValue(c), 255};
            Append(image, pixel, 4);
        }
    }
    // Mask rows have one bit per pixel and are padded to four bytes: 20 pixels take 4 bytes, 40
    // take 8.
    const size_t maskRow = static_cast<size_t>((size + 31) / 32 * 4);
    image.append(maskRow * static_cast<size_t>(size), '\0'); // all of it drawn
    return image;
}

} // namespace

COLORREF FrameColour(int size) {
    for (auto [frame, colour] : FrameColours)
        if (frame == size)
            return colour;
    // A size without a frame gives a value that no drawn pixel has, so a wait for that colour runs
    // out instead of matching by chance.
    return CLR_INVALID;
}

std::string MultiFrameIcon() {
    // The images are built before the directory, because each entry states the length and offset
    // of its image.
    std::vector<std::string> images;
    for (auto [size, colour] : FrameColours)
        images.push_back(FrameImage(size, colour));
    std::string file;
    AppendValue<WORD>(file, 0);
    AppendValue<WORD>(file, 1);
    AppendValue<WORD>(file, static_cast<WORD>(images.size()));
    // The header takes 6 bytes and each entry 16, so with seven frames the first image starts at
    // 118. The 16-pixel frame has 40 + 1024 + 64 = 1128 bytes, which puts the second at 1246.
    DWORD offset = static_cast<DWORD>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const BYTE size = static_cast<BYTE>(FrameColours[i].first);
        const BYTE entry[4] = {size, size, 0, 0};
        Append(file, entry, 4);
        AppendValue<WORD>(file, 1);
        AppendValue<WORD>(file, 32);
        AppendValue<DWORD>(file, static_cast<DWORD>(images[i].size()));
        AppendValue<DWORD>(file, offset);
        offset += static_cast<DWORD>(images[i].size());
    }
    for (const std::string& image : images)
        file += image;
    return file;
}

void DpiLauncherTest::StartWithButtons(const std::wstring& settingsLines) {
    // The pointer away from where the window opens: no tooltip covers what
    // the tests look at.
    PointerTo({4, 4});
    // The icon file has to exist before the launcher starts, as slot 0 points to it.
    folder.WriteBytes(L"icon.ico", MultiFrameIcon());
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring notepad = std::wstring(windows) + L"\\notepad.exe";
    // The section name puts a fixed 0 before the slot, as in [00_02], so this works for slots 0 to
    // 9 only.
    auto section = [](int slot, const std::wstring& name, const std::wstring& file) {
        return L"[00_0" + std::to_wstring(slot) + L"]\nName=" + name + L"\nFileName=" + file +
               L"\nFolderPath=C:\\\nToolTip=" + name +
               L"\nVerb=open\nExistence=True\nWindowSize=1\nParameter=\nIcon=" + file + L",0\n";
    };
    // The first of two equal keys counts: the test's own lines come first.
    StartWith(settingsLines + L"ButtonX=5\nButtonY=3\nExistCeck=1\n",
              section(0, L"アイコン", IconFile()) + section(1, L"メモ帳", notepad) +
                  section(2, L"なし", L"C:\\no such folder\\gone.exe"));
    // The handles belong to the launcher just started, so they are looked up last.
    parts = FindParts(launcher.MainWindow());
}

RECT DpiLauncherTest::IconRect(int column, int row) {
    // Cells are 56 pixels apart and the icon sits 12 from the left and 6 from the top of its cell.
    // At 96 DPI column 1, row 0 starts at (68, 6) in the grid.
    POINT origin = {column * S(56) + S(12), row * S(56) + S(6)};
    ClientToScreen(parts.grid, &origin);
    return {origin.x, origin.y, origin.x + S(32), origin.y + S(32)};
}

bool DpiLauncherTest::WaitForIcons() {
    const COLORREF expected = FrameColour(S(32));
    return WaitUntil([&] {
        RECT icon = IconRect(0, 0);
        ScreenCapture capture(icon);
        // The centre is sampled because the outermost pixels of every frame are black. The colour
        // matches only if the frame of exactly S(32) pixels was drawn.
        return capture.At(S(32) / 2, S(32) / 2) == expected;
    });
}

HWND DpiLauncherTest::OpenButtonMenu(int column, int row) {
    // 28 is half of a 56-pixel cell, so the click lands in its middle. If no menu opens in time,
    // the result is null and the caller has to check it.
    POINT centre = {column * S(56) + S(28), row * S(56) + S(28)};
    ClientToScreen(parts.grid, &centre);
    EXPECT_TRUE(PointerTo(centre));
    Click(centre, true);
    HWND menu = nullptr;
    WaitUntil([&] { return (menu = OpenPopupMenuWindow()) != nullptr; });
    return menu;
}

HWND DpiLauncherTest::WaitForWindow(const wchar_t* className) {
    HWND found = nullptr;
    WaitUntil([&] {
        // Hidden windows of the class are passed over. If several are visible, the last one listed
        // is returned; if none shows up in time, null.
        for (HWND window : TopLevelWindows(launcher.ProcessId(), className))
            if (IsWindowVisible(window))
                found = window;
        return found != nullptr;
    });
    return found;
}

} // namespace dpi
