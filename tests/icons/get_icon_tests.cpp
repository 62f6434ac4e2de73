// Icons of files drawn onto a memory surface.

#include "get_icon.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Draws icons onto an off-screen bitmap and judges them by the pixels that no longer have the
// background colour. Surface owns the bitmap and reads its memory directly, while the Icons
// fixture supplies a temporary folder, a text document and the clsGetIcon object. Where the choice
// of frame matters, FramedIconFile builds an icon file whose frames differ in colour. For icons of
// system programs the tests only count changed pixels against loose limits, since their pictures
// are not known here.
constexpr COLORREF Background = RGB(255, 16, 255);
// Holds the largest frame, 64 pixels, and leaves room around smaller icons in which stray drawing
// shows.
constexpr int Size = 64;

// A 64 × 64 surface filled with the background colour, read back pixel by pixel.
class Surface {
public:
    Surface() {
        BITMAPINFO info = {};
        // The negative height stores rows from the top down, so pixel (x, y) is bits_[y * Size +
        // x]; at 32 bits a row needs no padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), Size, -Size, 1, 32, BI_RGB};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
        for (int i = 0; i < Size * Size; ++i)
            bits_[i] = 0x00FF10FF; // 0x00RRGGBB of the background
    }
    ~Surface() {
        // A bitmap cannot be deleted while it is selected into a DC, so the former one goes back
        // first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const {
        // GDI may hold drawing calls back in a batch; they must be carried out before the memory
        // is read directly.
        GdiFlush();
        uint32_t pixel = bits_[y * Size + x];
        // The bitmap keeps red in bits 16 to 23, a COLORREF in the lowest byte: 0x00C80000 becomes
        // 0x000000C8.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

    // Pixels that differ from the background inside and outside a square.
    std::pair<int, int> ChangedInsideOutside(int x, int y, int side) const {
        GdiFlush();
        int inside = 0, outside = 0;
        for (int py = 0; py < Size; ++py)
            for (int px = 0; px < Size; ++px) {
                // All 32 bits are compared, so a drawing that alters only the top byte counts as a
                // change too.
                bool changed = bits_[py * Size + px] != 0x00FF10FF;
                // The far edges are excluded: a side of 32 from x = 12 covers 12 to 43.
                bool in = px >= x && px < x + side && py >= y && py < y + side;
                (in ? inside : outside) += changed ? 1 : 0;
            }
        return {inside, outside};
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

std::wstring SystemProgram(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + name;
}

// An icon file of 32, 48 and 64-pixel frames, each a square of its own colour
// in a black border.
constexpr std::pair<int, COLORREF> Frames[] = {
    {32, RGB(200, 200, 0)}, {48, RGB(200, 0, 200)}, {64, RGB(0, 160, 0)}};

// Follows the ICO layout: a 6-byte header, a 16-byte entry per frame, then the images. The images
// are built first because each entry states the size and offset of its own.
std::string FramedIconFile() {
    std::string file;
    // Appends the raw bytes of a value, so the argument's type sets the width of the field. An int
    // in place of a BYTE or WORD would shift everything after it.
    auto put = [&](const auto& value) {
        file.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    put(WORD{0});
    put(WORD{1});
    put(WORD{std::size(Frames)});
    std::vector<std::string> images;
    for (auto [size, colour] : Frames) {
        std::string image;
        // An icon's header counts the colour rows and the mask rows together, hence twice the
        // height: 64 for the 32-pixel frame.
        BITMAPINFOHEADER header = {sizeof header, size, 2 * size, 1, 32};
        image.append(reinterpret_cast<const char*>(&header), sizeof header);
        // A positive height means rows stored from the bottom up.
        for (int y = size - 1; y >= 0; --y)
            for (int x = 0; x < size; ++x) {
                bool border = x == 0 || y == 0 || x == size - 1 || y == size - 1;
                COLORREF c = border ? RGB(0, 0, 0) : colour;
                // Blue, green, red, then an alpha of FF for an opaque pixel.
                const char pixel[4] = {static_cast<char>(GetBValue(c)),
                                       static_cast<char>(GetGValue(c)),
                                       static_cast<char>(GetRValue(c)), '\xFF'};
                image.append(pixel, 4);
            }
        // The mask has one bit per pixel in rows padded to 4 bytes: 48 pixels need (48 + 31) / 32
        // * 4 = 8 bytes, 384 for the frame. Zero bits mask nothing out.
        image.append(static_cast<size_t>((size + 31) / 32 * 4 * size), '\0');
        images.push_back(image);
    }
    // The first image follows the header and three entries, at 6 + 48 = 54; each later one starts
    // where the one before it ends.
    DWORD offset = static_cast<DWORD>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const BYTE size = static_cast<BYTE>(Frames[i].first);
        put(size);
        put(size);
        put(WORD{0});
        put(WORD{1});
        put(WORD{32});
        put(static_cast<DWORD>(images[i].size()));
        put(offset);
        offset += static_cast<DWORD>(images[i].size());
    }
    // The images must follow in the order of their entries, or the offsets would lead to the wrong
    // frames.
    for (const std::string& image : images)
        file += image;
    return file;
}

class Icons : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() /
                 (L"kobachi-icons-" + std::to_wstring(GetCurrentProcessId()));
        std::filesystem::create_directories(folder);
        document = (folder / L"メモ.txt").wstring();
        std::ofstream(folder / L"メモ.txt") << "text";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::wstring document;
    clsGetIcon icons;
};

} // namespace

TEST_F(Icons, FirstIconOfAProgramIsDrawnLargeAtThePoint) {
    Surface surface;
    icons.GetIconFromCommand(surface.Dc(), SystemProgram(L"notepad.exe") + L",0", 12, 6, false);
    // The icon may touch only x 12 to 43 and y 6 to 37.
    auto [inside, outside] = surface.ChangedInsideOutside(12, 6, 32);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(Icons, SmallIconsAreSixteenPixels) {
    Surface surface;
    icons.GetIcon(surface.Dc(), SystemProgram(L"notepad.exe"), 0, 4, 4, true);
    auto [inside, outside] = surface.ChangedInsideOutside(4, 4, 16);
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST_F(Icons, FilesWithoutThatIconFallBackToTheAssociatedIcon) {
    // Two ways to lack the icon: a text file holds none at all, and the program has none numbered
    // 9999.
    for (const std::wstring& text : {document + L",0", SystemProgram(L"notepad.exe") + L",9999"}) {
        Surface surface;
        icons.GetIconFromCommand(surface.Dc(), text, 0, 0, false);
        auto [inside, outside] = surface.ChangedInsideOutside(0, 0, 32);
        EXPECT_GT(inside, 100) << std::string(text.begin(), text.end());
        EXPECT_EQ(outside, 0);
    }
}

// At another DPI a cell's icon is drawn from the file's frame of its size,
// never a smaller one stretched.
TEST_F(Icons, AGivenSizeIsDrawnFromTheFrameOfThatSize) {
    const std::wstring file = (folder / L"frames.ico").wstring();
    std::ofstream(folder / L"frames.ico", std::ios::binary) << FramedIconFile();
    for (auto [size, colour] : Frames) {
        SCOPED_TRACE(size);
        Surface surface;
        icons.GetIconFromCommand(surface.Dc(), file + L",0", 0, 0, false, size);
        // The centre tells which frame was used: at 48 it must be RGB(200, 0, 200), where a
        // stretched 32-pixel frame would give RGB(200, 200, 0).
        EXPECT_EQ(surface.At(size / 2, size / 2), colour);
        EXPECT_EQ(surface.At(0, 0), RGB(0, 0, 0)) << "the frame's own border";
        EXPECT_EQ(surface.At(size - 1, size - 1), RGB(0, 0, 0));
        EXPECT_EQ(surface.ChangedInsideOutside(0, 0, size).second, 0);
    }
    Surface surface; // no size given: 32 pixels
    icons.GetIconFromCommand(surface.Dc(), file + L",0", 0, 0, false);
    EXPECT_EQ(surface.At(16, 16), Frames[0].second);
}

TEST_F(Icons, TheAssociatedIconTooIsDrawnAtTheSizeGiven) {
    for (const std::wstring& text : {document + L",0", SystemProgram(L"notepad.exe") + L",9999"}) {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        Surface surface;
        icons.GetIconFromCommand(surface.Dc(), text, 0, 0, false, 48);
        auto [inside, outside] = surface.ChangedInsideOutside(0, 0, 48);
        EXPECT_EQ(outside, 0);
        // It reaches into the right and lower thirds: not a 32-pixel image.
        auto [inLowerRight, elsewhere] = surface.ChangedInsideOutside(34, 34, 14);
        (void)elsewhere;
        EXPECT_GT(inLowerRight, 0);
        EXPECT_GT(inside, 400);
    }
}

TEST_F(Icons, UnreadableIconTextsDrawNothing) {
    // In turn: nothing at all, no path, no comma, no index after the comma, and an index that is
    // not a number.
    for (const wchar_t* text : {L"", L",0", L"C:\\nothing-here", L"C:\\a.exe,", L"C:\\a.exe,x"}) {
        Surface surface;
        icons.GetIconFromCommand(surface.Dc(), text, 0, 0, false);
        EXPECT_EQ(surface.ChangedInsideOutside(0, 0, 32).first, 0);
    }
}

TEST_F(Icons, MissingFileLeavesTheSurfaceAsItWas) {
    Surface surface;
    // This text is well formed and only the file is missing; the fallback to an associated icon
    // must not step in for it.
    icons.GetIconFromCommand(surface.Dc(), (folder / L"gone.exe").wstring() + L",0", 0, 0, false);
    auto [inside, outside] = surface.ChangedInsideOutside(0, 0, 32);
    EXPECT_EQ(inside + outside, 0);
}

TEST_F(Icons, CountingIcons) {
    EXPECT_GE(icons.GetIconNum(SystemProgram(L"notepad.exe")), 1);
    EXPECT_EQ(icons.GetIconNum(document), 0);
    // The plain count is 0 for a document; this one gives 1, which fits the associated icon drawn
    // in its place.
    EXPECT_EQ(icons.GetIconNumEx(document), 1);
    EXPECT_EQ(icons.GetIconNumEx(SystemProgram(L"notepad.exe")),
              icons.GetIconNum(SystemProgram(L"notepad.exe")));
}

TEST_F(Icons, PathsWithCommasKeepThem) {
    std::filesystem::create_directories(folder / L"a,b");
    std::filesystem::copy_file(SystemProgram(L"notepad.exe"), folder / L"a,b" / L"n,1.exe");
    Surface surface;
    // The index stands after the last comma. Splitting at the first would leave a path ending in
    // "a", which does not exist.
    icons.GetIconFromCommand(surface.Dc(), (folder / L"a,b" / L"n,1.exe").wstring() + L",0", 0, 0,
                             false);
    EXPECT_GT(surface.ChangedInsideOutside(0, 0, 32).first, 100);
}
