#pragma once
// What the owner-drawn menus should look like, worked out from the metrics
// and colours the system reports, and checks of screen captures against it.
//
// The tests run with a colour scheme of their own (MenuColours), in which
// every colour the menus use differs from the others: Wine's own scheme has
// the menu, the 3D highlight and the highlight text all white and a banner
// gradient that runs between two equal colours.

#include "screen.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace menus {

struct Colours {
    COLORREF menu, menuText, highlight, highlightText, grayText, hilight, shadow;
    COLORREF gradientTop, gradientBottom, captionText;
    static Colours Current();
};

// Sets the tests' colour scheme for the whole run and puts the previous one
// back at its end. Programs started afterwards draw with it.
class MenuColours : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::vector<int> indexes_;
    std::vector<COLORREF> previous_;
};

// "#RRGGBB", for messages.
std::string Hex(COLORREF colour);

// Sizes computed from what the system reports.
struct Metrics {
    int cx = 0, cy = 0; // 3D edge
    int textHeight = 0; // a line in the menu font
    int itemHeight = 0; // an item with a 16 x 16 picture
    int separatorHeight = 0;
    int bannerWidth = 0; // a line of the screen's default font, and an edge on both sides
    int bannerTextHeight = 0;
    int bannerTextLength = 0; // "Kobachi" in the banner font
    static Metrics FromSystem();
};

// A 16 x 16 menu picture as Kobachi.exe holds it, with its background colour.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels; // row by row from the top
    COLORREF background = 0;
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    bool Opaque(int x, int y) const { return At(x, y) != background; }
};
Picture LoadPicture(int n);

enum class RowState { Plain, Selected, Greyed, SelectedGreyed };

// Where an item lies in a capture; `bannerWidth` is 0 for a menu without banner.
struct Row {
    RECT rect;
    int bannerWidth = 0;
};

// The item row shows its background all over, the picture at (cx, cy) of the
// item (as it is, inverted, embossed or as a flat shape, by state) and the
// caption starting at 2 cx + 18 in the colour of its state.
::testing::AssertionResult ItemRowLooks(const e2e::ScreenCapture& shot, const Row& row,
                                        const std::optional<Picture>& picture, RowState state);
// A separator row: the menu colour with an etched line across its middle.
::testing::AssertionResult SeparatorRowLooks(const e2e::ScreenCapture& shot, const Row& row);
// The banner's column 0 runs through one gradient from the top of the first
// item to the foot of the last, and "Kobachi" stands upright above its foot.
::testing::AssertionResult BannerLooks(const e2e::ScreenCapture& shot, int left, int top,
                                       int bottom);

RECT Offset(RECT rect, int dx, int dy);

} // namespace menus
