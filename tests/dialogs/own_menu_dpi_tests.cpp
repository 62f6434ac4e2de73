// The owner-drawn menus measured and drawn for the DPI of the monitor they
// open on, which can differ from the system's: items as tall as a picture of
// 16 pixels scaled to that DPI, and the picture drawn at that size.

#include "dpi.h"
#include "dpi_scale.h"
#include "own_menu.h"
#include "scoped_handle.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF Key = RGB(192, 192, 192);
constexpr COLORREF Red = RGB(255, 0, 0);

// A 16 x 16 picture: a red square of 8 x 8 in the middle of the key colour.
ScopedBitmap Picture() {
    HDC screen = GetDC(nullptr);
    ScopedBitmap bitmap(CreateCompatibleBitmap(screen, 16, 16));
    {
        ScopedMemoryDc dc(CreateCompatibleDC(screen));
        ScopedSelect selected(dc.Get(), bitmap.Get());
        ScopedBrush key(CreateSolidBrush(Key));
        ScopedBrush red(CreateSolidBrush(Red));
        RECT all = {0, 0, 16, 16};
        RECT square = {4, 4, 12, 12};
        FillRect(dc.Get(), &all, key.Get());
        FillRect(dc.Get(), &square, red.Get());
    }
    ReleaseDC(nullptr, screen);
    return bitmap;
}

class OwnMenuAtDpi : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"KobachiOwnMenuDpiTest";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
        HMENU bar = CreateMenu();
        HMENU popup = CreatePopupMenu();
        AppendMenuW(popup, MF_STRING, 1, L"設定(&S)");
        AppendMenuW(popup, MF_STRING, 2, L"終了(&X)");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"menu");
        SetMenu(window_, bar);
        holder_.Start();
        ASSERT_EQ(holder_.Attach(window_, 16, 16), 0);
        ASSERT_TRUE(holder_.Select(window_, 0));
        holder_.SetMaskColor(Key);
        ASSERT_GE(holder_.SetItemImage(0, picture_.Get()), 0);
    }
    void TearDown() override {
        holder_.Detach(window_);
        HMENU bar = GetMenu(window_);
        SetMenu(window_, nullptr);
        DestroyMenu(bar);
        DestroyWindow(window_);
    }

    // What the menu asks its owner for an item (item data: its record, 0).
    MEASUREITEMSTRUCT Measure() {
        MEASUREITEMSTRUCT request = {};
        request.CtlType = ODT_MENU;
        request.itemID = 1;
        request.itemData = 0;
        SendMessageW(window_, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&request));
        return request;
    }

    // The red pixels of the item drawn into an image of the measured size.
    int RedRowsOfDrawnItem(const MEASUREITEMSTRUCT& size) {
        HDC screen = GetDC(nullptr);
        ScopedMemorySurface surface = ScopedMemorySurface::Compatible(
            screen, static_cast<int>(size.itemWidth), static_cast<int>(size.itemHeight));
        ReleaseDC(nullptr, screen);
        DRAWITEMSTRUCT request = {};
        request.CtlType = ODT_MENU;
        request.itemID = 1;
        request.itemAction = ODA_DRAWENTIRE;
        request.hDC = surface.Dc();
        request.rcItem = {0, 0, static_cast<LONG>(size.itemWidth),
                          static_cast<LONG>(size.itemHeight)};
        request.itemData = 0;
        SendMessageW(window_, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&request));
        int rows = 0;
        for (UINT y = 0; y < size.itemHeight; ++y) {
            bool red = false;
            for (UINT x = 0; x < size.itemWidth && !red; ++x)
                red = GetPixel(surface.Dc(), static_cast<int>(x), static_cast<int>(y)) == Red;
            rows += red;
        }
        return rows;
    }

    HWND window_ = nullptr;
    ScopedBitmap picture_ = Picture();
    OwnMenu::Holder holder_;
};

} // namespace

TEST_F(OwnMenuAtDpi, ItemsAndPicturesFollowTheDpiOfTheMenusMonitor) {
    const int system = SystemDpi();
    const MEASUREITEMSTRUCT atSystem = Measure();
    EXPECT_EQ(RedRowsOfDrawnItem(atSystem), ScaleFrom96(8, system))
        << "the picture at the system's scale";

    const int other = system == 192 ? 96 : 192;
    holder_.SetDpi(other);
    const MEASUREITEMSTRUCT atOther = Measure();
    const int edge = MetricForDpi(SM_CYEDGE, other);
    EXPECT_GE(static_cast<int>(atOther.itemHeight), ScaleFrom96(16, other) + 2 * edge);
    // The red square, 8 of the picture's 16 pixels, spans 8 scaled rows.
    EXPECT_NEAR(RedRowsOfDrawnItem(atOther), ScaleFrom96(8, other), 1);
    // The caption in the menu font of that DPI: the item grows with it.
    if (other > system)
        EXPECT_GT(atOther.itemWidth, atSystem.itemWidth + 16);
    else
        EXPECT_LT(atOther.itemWidth, atSystem.itemWidth);

    holder_.SetDpi(system); // and back, as it was
    const MEASUREITEMSTRUCT back = Measure();
    EXPECT_EQ(back.itemWidth, atSystem.itemWidth);
    EXPECT_EQ(back.itemHeight, atSystem.itemHeight);
}
