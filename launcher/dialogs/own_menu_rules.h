#pragma once
// The geometry and colours of the owner-drawn menu items: how big an item is
// measured, where its picture and caption go inside the rectangle the menu
// gives it, the colour of each row of a menu's banner, and the access key of a
// caption. Portable; own_menu.cpp does the drawing.

#include <cstdint>
#include <string>

namespace OwnMenuRules {

// The system's 3D edge width and height.
struct Edge {
    int cx = 2;
    int cy = 2;
};

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The width asked for an item whose caption measures `textWidth`; a menu with
// a banner (bannerWidth > 0) makes each of its items wider by the banner.
int ItemWidth(int imageWidth, int textWidth, Edge edge, int bannerWidth);
int ItemHeight(int imageHeight, int textHeight, Edge edge);
int SeparatorHeight(Edge edge);

// Where the picture's top-left corner goes in the item spanning top..bottom
// whose left edge (after the banner) is `left`.
Point PicturePosition(int left, int top, int bottom, int imageHeight, Edge edge);
// Where the caption's top-left corner goes, for a caption `textHeight` high.
Point CaptionPosition(int left, int top, int bottom, int imageWidth, int textHeight, Edge edge);
// The top of the etched line of a separator spanning top..bottom.
int SeparatorLineTop(int top, int bottom);

// Colours are colour references: red in the low byte, blue in the third.
// The colour of row `row` of a banner `menuHeight` rows high, running from
// `top` at row 0 towards `bottom`, each channel rounded to the nearest value.
uint32_t BannerRowColour(uint32_t top, uint32_t bottom, int row, int menuHeight);
// The banner's width for a banner text `textHeight` high.
int BannerWidth(int textHeight, Edge edge);
// The reference point of the banner text, drawn rotated by 90 degrees with its
// bottom on that point: centred across the banner, 2 pixels above its foot.
Point BannerTextOrigin(int bannerWidth, int textHeight, int menuHeight);

// The access key of a caption: the character after the first "&" that is not
// part of a doubled "&&"; 0 when there is none.
wchar_t AccessKey(const std::wstring& caption);
// Whether `typed` chooses the caption, without regard to the case of ASCII
// letters.
bool ChoosesCaption(const std::wstring& caption, wchar_t typed);

} // namespace OwnMenuRules
