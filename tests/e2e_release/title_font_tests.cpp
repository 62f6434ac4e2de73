// The title strip's texts, the page name and "設定", are drawn in 9-point
// bold ＭＳ Ｐゴシック: the ink on screen matches the bold face, not the
// regular one, drawn here the same way.

#include "grid_window.h"
#include "launcher_test.h"
#include "screen.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace e2e;

namespace {

// How much darker than the button face a pixel is: antialiased edges count
// in part.
int Ink(COLORREF colour) {
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    int darker = (GetRValue(face) + GetGValue(face) + GetBValue(face)) -
                 (GetRValue(colour) + GetGValue(colour) + GetBValue(colour));
    return darker > 0 ? darker : 0;
}

// The ink of a control as it is on screen, inside its 3D frame.
int InkOnScreen(HWND control) {
    RECT bounds = grid::ScreenRect(control);
    ScreenCapture capture(bounds);
    int ink = 0;
    for (int y = 2; y < capture.Height() - 2; ++y)
        for (int x = 2; x < capture.Width() - 2; ++x)
            ink += Ink(capture.At(x, y));
    return ink;
}

// The ink of the text drawn in the face at this weight on a surface of the
// control's size.
int InkOfText(SIZE size, const std::wstring& text, int weight) {
    HDC screen = GetDC(nullptr);
    int height = -MulDiv(9, GetDeviceCaps(screen, LOGPIXELSY), 72);
    HFONT font = CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                             0, L"ＭＳ Ｐゴシック");
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, font);
    RECT all = {0, 0, size.cx, size.cy};
    FillRect(memory, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(memory, TRANSPARENT);
    SetTextAlign(memory, TA_CENTER | TA_TOP);
    TextOutW(memory, size.cx / 2, 4, text.c_str(), static_cast<int>(text.size()));
    int ink = 0;
    for (int y = 2; y < size.cy - 2; ++y)
        for (int x = 2; x < size.cx - 2; ++x)
            ink += Ink(GetPixel(memory, x, y));
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return ink;
}

class TitleFont : public LauncherTest {};

} // namespace

TEST_F(TitleFont, PageNameAndSettingsAreDrawnBold) {
    StartWith(L"", {});
    grid::MainParts parts = grid::FindParts(launcher.MainWindow());
    ASSERT_NE(parts.title, nullptr);
    ASSERT_NE(parts.settings, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        return InkOnScreen(parts.title) > 0 && InkOnScreen(parts.settings) > 0;
    })) << "the strip is drawn";
    struct Case {
        HWND control;
        std::wstring text;
    };
    for (const Case& item : {Case{parts.title, L"Page00"}, Case{parts.settings, L"設定"}}) {
        SIZE size = grid::ClientSize(item.control);
        int onScreen = InkOnScreen(item.control);
        int bold = InkOfText(size, item.text, FW_BOLD);
        int regular = InkOfText(size, item.text, FW_NORMAL);
        ASSERT_GT(bold, regular) << "the face has a bold form to tell apart";
        EXPECT_LT(std::abs(onScreen - bold), std::abs(onScreen - regular))
            << item.text << ": screen " << onScreen << ", bold " << bold << ", regular " << regular;
    }
}
