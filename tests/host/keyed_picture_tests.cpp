// The small pictures remade at another scale: unchanged at their own size,
// smooth edges instead of doubled pixels, and a key colour that stays crisp.

#include "keyed_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t Key = 0xC0C0C0;
constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t Black = 0x000000;

// A picture from rows of letters: '.' the key, 'r' red, 'k' black, 'a' and
// 'b' two greys either side of the key.
KeyedPicture FromRows(const std::vector<std::string>& rows) {
    KeyedPicture picture;
    picture.Key = Key;
    picture.Height = static_cast<int>(rows.size());
    picture.Width = static_cast<int>(rows.front().size());
    for (const std::string& row : rows)
        for (char letter : row)
            picture.Pixels.push_back(letter == '.'   ? Key
                                     : letter == 'r' ? Red
                                     : letter == 'a' ? 0xBFBFBF
                                     : letter == 'b' ? 0xC1C1C1
                                                     : Black);
    return picture;
}

// A red disc on the key, 16 x 16.
KeyedPicture Disc() {
    std::vector<std::string> rows;
    for (int y = 0; y < 16; ++y) {
        std::string row;
        for (int x = 0; x < 16; ++x) {
            const double dx = x + 0.5 - 8;
            const double dy = y + 0.5 - 8;
            row += dx * dx + dy * dy <= 36 ? 'r' : '.';
        }
        rows.push_back(row);
    }
    return FromRows(rows);
}

} // namespace

TEST(KeyedPicture, AtItsOwnSizeItIsUnchanged) {
    KeyedPicture disc = Disc();
    KeyedPicture same = ScaleKeyedPicture(disc, 16, 16);
    EXPECT_EQ(same.Pixels, disc.Pixels);
    EXPECT_EQ(same.Width, 16);
    EXPECT_EQ(same.Key, Key);
}

TEST(KeyedPicture, TheKeyStaysCrispAtEveryScale) {
    KeyedPicture disc = Disc();
    for (int size : {20, 24, 28, 32, 40, 64}) {
        KeyedPicture scaled = ScaleKeyedPicture(disc, size, size);
        ASSERT_EQ(scaled.Width, size);
        ASSERT_EQ(scaled.Height, size);
        ASSERT_EQ(scaled.Pixels.size(), static_cast<size_t>(size * size));
        int red = 0;
        for (uint32_t pixel : scaled.Pixels) {
            // A pixel is the key or the picture's own red, never a grey blend
            // of the two that would show as a fringe around the disc.
            EXPECT_TRUE(pixel == Key || pixel == Red) << size << ": " << std::hex << pixel;
            red += pixel == Red;
        }
        // The disc keeps its share of the picture (113 of 256 pixels).
        const double share = static_cast<double>(red) / (size * size);
        EXPECT_NEAR(share, 113.0 / 256, 0.05) << size;
        EXPECT_EQ(scaled.At(0, 0), Key);
        EXPECT_EQ(scaled.At(size / 2, size / 2), Red);
    }
}

TEST(KeyedPicture, DoubledInSizeADiagonalIsSmoothNotStairs) {
    // A black diagonal line one pixel wide.
    KeyedPicture picture = FromRows({"k.......", ".k......", "..k.....", "...k....", "....k...",
                                     ".....k..", "......k.", ".......k"});
    KeyedPicture doubled = ScaleKeyedPicture(picture, 16, 16);
    // Doubled pixels would make 2 x 2 blocks of one colour: along a diagonal
    // the refined edge puts the key into some of them.
    int mixedBlocks = 0;
    for (int y = 0; y < 16; y += 2)
        for (int x = 0; x < 16; x += 2) {
            uint32_t a = doubled.At(x, y);
            if (doubled.At(x + 1, y) != a || doubled.At(x, y + 1) != a ||
                doubled.At(x + 1, y + 1) != a)
                ++mixedBlocks;
        }
    EXPECT_GT(mixedBlocks, 0);
    // The line stays whole: every row keeps black pixels on the diagonal.
    for (int y = 0; y < 16; ++y) {
        int black = 0;
        for (int x = 0; x < 16; ++x)
            black += doubled.At(x, y) == Black;
        EXPECT_GE(black, 1) << "row " << y;
        EXPECT_LE(black, 3) << "row " << y;
    }
}

TEST(KeyedPicture, ColoursThatMeanTheKeyDoNotTurnTransparent) {
    // Two greys either side of the key, side by side: their mean is the key
    // itself, which must not punch a hole into the picture.
    KeyedPicture picture = FromRows({"abab", "baba", "abab", "baba"});
    KeyedPicture scaled = ScaleKeyedPicture(picture, 6, 6);
    for (uint32_t pixel : scaled.Pixels)
        EXPECT_NE(pixel, Key);
}

TEST(KeyedPicture, NothingToScaleGivesAnEmptyPicture) {
    KeyedPicture empty;
    empty.Key = Key;
    EXPECT_EQ(ScaleKeyedPicture(empty, 24, 24).Width, 0);
    EXPECT_TRUE(ScaleKeyedPicture(Disc(), 0, 24).Pixels.empty());
    KeyedPicture short_ = Disc();
    short_.Pixels.resize(10); // fewer pixels than its size says
    EXPECT_TRUE(ScaleKeyedPicture(short_, 24, 24).Pixels.empty());
}
