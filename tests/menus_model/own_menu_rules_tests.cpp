/*
 * Checks the layout, colour and keyboard rules of custom-drawn menus as plain calculations, with
 * no window or drawing involved. Edge sizes, text heights and colours go in as numbers, and the
 * expected pixels or colours are written out by hand. The rules keep no state between calls, but
 * the geometry builds up: the row height computed first is passed on to place the picture and the
 * caption.
 */
#include "own_menu_rules.h"

#include <gtest/gtest.h>

using namespace OwnMenuRules;

namespace {
// Red sits in the lowest byte, as in a Windows COLORREF: Rgb(166, 202, 240) is 0xF0CAA6.
constexpr uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r | (g << 8) | (b << 16));
}
} // namespace

TEST(OwnMenuRules, ItemGeometry) {
    const Edge edge{2, 2};
    struct Case {
        const char* what;
        int textHeight;
        int height;
        Point picture; // of an item starting at (0, 0)
        Point caption;
    };
    // The height is the larger of picture and text plus both edges: 16 + 4 = 20, or 19 + 4 = 23.
    // Seven spare pixels put the 13-pixel caption at 4 but the picture at 3.
    const Case cases[] = {
        // The usual edges and a menu font up to 16 pixels high.
        {"a 13-pixel font", 13, 20, {2, 2}, {22, 4}},
        {"a 16-pixel font", 16, 20, {2, 2}, {22, 2}},
        // A taller font makes the row taller; the picture stays centred.
        {"a 19-pixel font", 19, 23, {2, 3}, {22, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int height = ItemHeight(16, c.textHeight, edge);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(PicturePosition(0, 0, height, 16, edge), c.picture);
        EXPECT_EQ(CaptionPosition(0, 0, height, 16, c.textHeight, edge), c.caption);
    }
    EXPECT_EQ(SeparatorHeight(edge), 10);
    EXPECT_EQ(SeparatorLineTop(0, 10), 4);
    EXPECT_EQ(ItemWidth(16, 57, edge, 0), 57 + 30);
    EXPECT_EQ(ItemWidth(16, 57, edge, 22), 57 + 30 + 22) << "a banner widens every item";
    EXPECT_EQ(PicturePosition(22, 40, 60, 16, edge), (Point{24, 42})) << "after a banner";
}

TEST(OwnMenuRules, BannerRowsRunFromTheTopColourToTheBottomColour) {
    const uint32_t top = Rgb(166, 202, 240);
    const uint32_t bottom = Rgb(10, 36, 106);
    EXPECT_EQ(BannerRowColour(top, bottom, 0, 100), top);
    EXPECT_EQ(BannerRowColour(top, bottom, 50, 100), Rgb(88, 119, 173));
    // The last row stops one step short of the bottom colour: red is 166 - 156 * 99 / 100 = 11.56,
    // rounded to 12.
    EXPECT_EQ(BannerRowColour(top, bottom, 99, 100), Rgb(12, 38, 107));
    // Halves round away from zero, upwards and downwards alike.
    EXPECT_EQ(BannerRowColour(Rgb(0, 255, 0), Rgb(255, 0, 0), 1, 2), Rgb(128, 127, 0));
    // A height of 0 must give a colour without dividing by it.
    EXPECT_EQ(BannerRowColour(top, bottom, 0, 0), top) << "an empty menu";
}

TEST(OwnMenuRules, BannerTextStandsCentredAboveTheFoot) {
    EXPECT_EQ(BannerWidth(18, Edge{2, 2}), 22);
    EXPECT_EQ(BannerTextOrigin(22, 21, 110), (Point{22, 108}));
    // Across, (22 + 16) / 2 = 19; the 21 above gives 21.5, rounded to 22. The foot stays 2 pixels
    // above 110.
    EXPECT_EQ(BannerTextOrigin(22, 16, 110), (Point{19, 108}));
}

TEST(OwnMenuRules, AccessKeys) {
    struct Case {
        const wchar_t* caption;
        wchar_t key;
    };
    // A doubled ampersand is a literal one and is skipped, so "A&&B&x" gives x. 0 means that there
    // is no key.
    const Case cases[] = {
        {L"コピー(&C)", L'C'}, {L"A&&B&x", L'x'}, {L"&&", 0}, {L"plain", 0}, {L"end&", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AccessKey(c.caption), c.key) << static_cast<int>(c.key);
    EXPECT_TRUE(ChoosesCaption(L"コピー(&C)", L'c'));
    EXPECT_TRUE(ChoosesCaption(L"コピー(&C)", L'C'));
    EXPECT_FALSE(ChoosesCaption(L"コピー(&C)", L'x'));
    EXPECT_FALSE(ChoosesCaption(L"-", L'-'));
}
