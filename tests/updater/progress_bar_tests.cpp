// The progress bar's pixels: the filled part on the left in the highlight
// colour, the rest in the window colour, the percentage text centred.

#include "progress_bar.h"

#include <gtest/gtest.h>

namespace {

// The width is not a multiple of 100, so the rounding of the filled part shows in the expected
// values.
constexpr int Width = 273;
constexpr int Height = 17;

class Host : public WindowBase {
public:
    Host() {
        // The window is created without WS_VISIBLE and stays hidden unless a test shows it. The
        // picture ends at 277 by 21 and so fits into the 300 by 40 host.
        CreateBound(L"KobachiBarTestHost", 0, WS_POPUP, L"", 0, 0, 300, 40, nullptr, nullptr);
        picture.CreateFramed(Handle(), 1, 4, 4, Width, Height);
    }
    clsPictureBox picture;
};

struct Columns {
    int filled = 0;     // leftmost run of columns with highlight pixels only or text
    int firstText = -1; // first and last column holding text pixels
    int lastText = -1;
};

// This reads the picture's own surface, which also works while the host is hidden. Coordinates
// must stay within Width and Height, because GetPixel returns CLR_INVALID outside and that would
// count as text.
COLORREF Pixel(const clsPictureBox& picture, int x, int y) {
    return GetPixel(picture.Surface(), x, y);
}

// Text is found by elimination: a pixel in neither of the two bar colours belongs to it. This
// works only while the text colours differ from both.
bool IsBackground(COLORREF pixel) {
    return pixel == GetSysColor(COLOR_HIGHLIGHT) || pixel == GetSysColor(COLOR_WINDOW);
}

Columns Measure(const clsPictureBox& picture) {
    Columns columns;
    // The bottom row holds no text: it shows where the fill ends.
    while (columns.filled < Width &&
           Pixel(picture, columns.filled, Height - 1) == GetSysColor(COLOR_HIGHLIGHT))
        ++columns.filled;
    // Columns are scanned from left to right, so the first hit is stored once and the last one is
    // overwritten until the scan ends. Without text both stay -1.
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            if (!IsBackground(Pixel(picture, x, y))) {
                if (columns.firstText < 0)
                    columns.firstText = x;
                columns.lastText = x;
            }
        }
    }
    return columns;
}

// The range includes fromX and excludes toX, so two calls can share the column where the fill ends
// without overlapping.
bool HasTextPixelOf(const clsPictureBox& picture, COLORREF color, int fromX, int toX) {
    for (int x = fromX; x < toX; ++x) {
        for (int y = 0; y < Height; ++y) {
            if (Pixel(picture, x, y) == color)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(ProgressBar, FillsValueTimesWidthOverHundredColumns) {
    struct Case {
        int value;
        int filled;
    };
    // The division drops the fraction: 50 * 273 / 100 is 136 and 1 * 273 / 100 is 2. Values
    // outside 0 to 100 are limited to the ends. The order also goes from full back to empty, so
    // old fill must be painted over.
    const Case cases[] = {{0, 0}, {50, 136}, {100, Width}, {150, Width}, {-5, 0}, {1, 2}};
    Host host;
    clsProgressBar bar;
    bar.PgbPicture(host.picture);
    for (const Case& c : cases) {
        bar.SetPersent(c.value);
        EXPECT_EQ(Measure(host.picture).filled, c.filled) << c.value;
    }
}

TEST(ProgressBar, TextIsCentredAndChangesColourWithTheFill) {
    Host host;
    clsProgressBar bar;
    bar.PgbPicture(host.picture);
    ASSERT_EQ(bar.PgbPicture(), &host.picture);

    // Right after binding: "0%" in button-text colour on the window colour.
    Columns start = Measure(host.picture);
    ASSERT_GE(start.firstText, 0);
    // The last column is inclusive, hence the + 1. The middle of 273 columns is 136.5, and the
    // tolerance allows for uneven margins around the glyphs.
    EXPECT_NEAR((start.firstText + start.lastText + 1) / 2.0, 136.5, 1.5);
    EXPECT_TRUE(HasTextPixelOf(host.picture, GetSysColor(COLOR_BTNTEXT), 0, Width));
    EXPECT_FALSE(HasTextPixelOf(host.picture, RGB(255, 255, 0), 0, Width));

    bar.SetPersent(50);
    Columns half = Measure(host.picture);
    EXPECT_NEAR((half.firstText + half.lastText + 1) / 2.0, 136.5, 1.5);
    // At 50 the fill ends at column 136, in the middle of the text. The characters must be yellow
    // to the left of it and in button-text colour from there on, even within one glyph.
    EXPECT_TRUE(HasTextPixelOf(host.picture, RGB(255, 255, 0), half.firstText, 136));
    EXPECT_TRUE(HasTextPixelOf(host.picture, GetSysColor(COLOR_BTNTEXT), 136, half.lastText + 1));

    bar.SetPersent(150); // "100%": all yellow on the highlight colour
    Columns full = Measure(host.picture);
    EXPECT_LT(full.firstText, half.firstText) << "four characters are wider than three";
    EXPECT_FALSE(HasTextPixelOf(host.picture, GetSysColor(COLOR_BTNTEXT), 0, Width));
}

TEST(ProgressBar, BarKeepsItsPictureWhenRepainted) {
    Host host;
    clsProgressBar bar;
    bar.PgbPicture(host.picture);
    bar.SetPersent(72);
    ShowWindow(host.Handle(), SW_SHOWNOACTIVATE);
    UpdateWindow(host.Handle());
    // The invalidation asks for the background to be erased too, and UpdateWindow has the paint
    // message handled at once, so the measurement sees the state after repainting.
    InvalidateRect(host.picture.Handle(), nullptr, TRUE);
    UpdateWindow(host.picture.Handle());
    EXPECT_EQ(Measure(host.picture).filled, 72 * Width / 100);
}

TEST(ProgressBar, BindingAgainMovesTheBarToTheNewPicture) {
    Host first;
    Host second;
    clsProgressBar bar;
    bar.PgbPicture(first.picture);
    bar.SetPersent(30);
    bar.PgbPicture(second.picture);
    bar.SetPersent(60);
    EXPECT_EQ(bar.PgbPicture(), &second.picture);
    // The first picture keeps its 81 columns from the value 30, although the bar has since drawn
    // 163 columns for 60 on the second.
    EXPECT_EQ(Measure(first.picture).filled, 30 * Width / 100);
    EXPECT_EQ(Measure(second.picture).filled, 60 * Width / 100);
}

// Without a picture there is nothing to draw on, so setting a value must be harmless and must not
// bind anything.
TEST(ProgressBar, UnboundBarIgnoresValues) {
    clsProgressBar bar;
    bar.SetPersent(50);
    EXPECT_EQ(bar.PgbPicture(), nullptr);
}
