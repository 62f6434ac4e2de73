// The drawings of the toolkit, pixel by pixel on memory surfaces.

#include "ansi_text.h"
#include "device_context.h"
#include "graphic_utility.h"
#include "scoped_handle.h"
#include "surface_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Must differ from the colours that the drawings use, since a '.' in a picture means that nothing
// was painted there.
constexpr COLORREF kUntouched = RGB(10, 200, 30);

class GraphicUtility : public ::testing::Test {
protected:
    void SetUp() override { toolkit_.InitGU(screen_.Get()); }

    // An image filled with the untouched colour.
    clsDeviceContext Blank(int width, int height, COLORREF colour = kUntouched) {
        clsDeviceContext image;
        image.Create(screen_.Get(), width, height);
        // Fills the image because the content of a new bitmap is not something to rely on.
        // FillRect takes a width and a height, not the right and bottom edges.
        toolkit_.FillRect(image.hDC, 0, 0, width, height, colour);
        return image;
    }

    static Legend FrameColours() {
        return {{'.', kUntouched},
                {'H', GetSysColor(COLOR_3DHILIGHT)},
                {'S', GetSysColor(COLOR_BTNSHADOW)},
                {'D', GetSysColor(COLOR_3DDKSHADOW)},
                {'F', GetSysColor(COLOR_WINDOWFRAME)}};
    }

    // Declared before toolkit_, so it is destroyed after it and the DC given to InitGU outlives
    // the toolkit.
    ScopedWindowDc screen_{nullptr};
    clsGraphicUtility toolkit_;
};

TEST_F(GraphicUtility, FrameColoursCanBeToldApart) {
    // The frame pictures below rely on four different system colours.
    const Legend colours = FrameColours();
    // If a theme gave two letters one colour, ReadRows could not tell them apart and the frame
    // pictures would prove nothing, so a failure here explains failures below.
    for (const auto& [letter, colour] : colours) {
        for (const auto& [other, otherColour] : colours)
            EXPECT_TRUE(letter == other || colour != otherColour) << letter << " " << other;
    }
}

TEST_F(GraphicUtility, DrawButtonDrawsOnlyTheFrame) {
    struct Case {
        const char* what;
        int style;
        bool pushed;
        bool focus;
        Rows expected;
    };
    // Pushing moves the light edge to the lower right and the dark one to the upper left. The
    // focus border takes the outer ring of the 8 by 8 button, and the 6 by 6 frame inside it
    // equals the plain thick one. Dots mark the face, which DrawButton leaves as it was.
    const Case cases[] = {
        {"thick", 1, false, false, {"HHHHHD", "H...SD", "H...SD", "H...SD", "HSSSSD", "DDDDDD"}},
        {"thick pushed",
         1,
         true,
         false,
         {"DDDDDH", "DSSS.H", "DS...H", "DS...H", "DS...H", "HHHHHH"}},
        {"flat", 0, false, false, {"HHHHHS", "H....S", "H....S", "H....S", "H....S", "SSSSSS"}},
        {"flat pushed",
         0,
         true,
         false,
         {"SSSSSH", "S....H", "S....H", "S....H", "S....H", "HHHHHH"}},
        {"thick with focus",
         1,
         false,
         true,
         {"FFFFFFFF", "FHHHHHDF", "FH...SDF", "FH...SDF", "FH...SDF", "FHSSSSDF", "FDDDDDDF",
          "FFFFFFFF"}},
    };
    for (const Case& c : cases) {
        // The pictures are square, so the row count gives both sides. One extra pixel all round,
        // the reason for size + 2 and the origin (1, 1), catches drawing outside the button.
        const int size = static_cast<int>(c.expected.size());
        clsDeviceContext image = Blank(size + 2, size + 2);
        toolkit_.DrawButton(image.hDC, 1, 1, size, size, c.style, c.pushed, c.focus);
        Rows expected(1, std::string(size + 2, '.'));
        for (const std::string& row : c.expected)
            expected.push_back("." + row + ".");
        expected.push_back(std::string(size + 2, '.'));
        EXPECT_EQ(ReadRows(image.hDC, 0, 0, size + 2, size + 2, FrameColours()), expected)
            << c.what;
    }
}

TEST_F(GraphicUtility, ThickButtonOfGridSize) {
    clsDeviceContext image = Blank(56, 56);
    toolkit_.DrawButton(image.hDC, 0, 0, 56, 56, 1, false, false);
    const Legend colours = FrameColours();
    for (int y = 0; y < 56; ++y) {
        for (int x = 0; x < 56; ++x) {
            char expected = '.';
            // The order of these tests settles the corners: the dark line wins at (55, 0), and the
            // shadow line starts at 1, so (54, 0) and (0, 54) stay highlight, as in the small
            // picture above.
            if (x == 55 || y == 55)
                expected = 'D';
            else if ((y == 54 && x >= 1) || (x == 54 && y >= 1))
                expected = 'S';
            else if (x == 0 || y == 0)
                expected = 'H';
            ASSERT_EQ(ReadRows(image.hDC, x, y, 1, 1, colours)[0][0], expected) << x << "," << y;
        }
    }
}

TEST_F(GraphicUtility, DrawDiggurDrawsASunkenFrame) {
    clsDeviceContext image = Blank(8, 8);
    toolkit_.DrawDiggur(image.hDC, 1, 1, 6, 6);
    // Shadow and dark shadow lie side by side at the top and left; right and bottom get a single
    // highlight line, which also takes the corners at (6, 1) and (1, 6).
    const Rows expected = {"........", ".SSSSSH.", ".SDDDDH.", ".SD...H.",
                           ".SD...H.", ".SD...H.", ".HHHHHH.", "........"};
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 8, 8, FrameColours()), expected);
}

const Legend kPaint = {{'.', kUntouched},     {'#', RGB(192, 192, 192)}, {'r', RGB(200, 0, 0)},
                       {'b', RGB(0, 0, 160)}, {'w', RGB(255, 255, 255)}, {'k', RGB(0, 0, 0)},
                       {'d', RGB(90, 90, 90)}};
constexpr COLORREF kKey = RGB(192, 192, 192);

TEST_F(GraphicUtility, TransBltLeavesTheDestinationWhereTheSourceHasTheKey) {
    struct Case {
        const char* what;
        Rows source;
        Rows expected;
    };
    const Case cases[] = {
        {"no key pixel: a plain copy", {"rbwk", "kwbr"}, {"rbwk", "kwbr"}},
        {"only key pixels: nothing changes", {"####", "####"}, {"dddd", "dddd"}},
        {"mixed", {"r#w#", "#k#b"}, {"rdwd", "dkdb"}},
    };
    for (const Case& c : cases) {
        clsDeviceContext source = Blank(6, 4);
        PaintRows(source.hDC, {"......", ".....", ".." + c.source[0], ".." + c.source[1]}, kPaint);
        clsDeviceContext destination = Blank(6, 3, RGB(90, 90, 90));
        // The picture sits at (2, 2) in the source but goes to (1, 1), so a mix-up of the two
        // origins would show. The grey margin above and at both sides shows that the copy keeps to
        // its 4 by 2 area.
        EXPECT_EQ(toolkit_.TransBlt(destination.hDC, 1, 1, 4, 2, source.hDC, 2, 2, kKey), 0);
        const Rows expected = {"dddddd", "d" + c.expected[0] + "d", "d" + c.expected[1] + "d"};
        EXPECT_EQ(ReadRows(destination.hDC, 0, 0, 6, 3, kPaint), expected) << c.what;
    }
}

TEST_F(GraphicUtility, TransBltWithoutInitGUWorksInTheScreenFormat) {
    clsGraphicUtility fresh;
    clsDeviceContext source = Blank(3, 1);
    PaintRows(source.hDC, {"r#b"}, kPaint);
    clsDeviceContext destination = Blank(3, 1, RGB(90, 90, 90));
    // The helpers draw through toolkit_, so this is the first call that fresh gets, with no InitGU
    // before it. The key pixel in "r#b" lets the grey through, giving "rdb".
    fresh.TransBlt(destination.hDC, 0, 0, 3, 1, source.hDC, 0, 0, kKey);
    EXPECT_EQ(ReadRows(destination.hDC, 0, 0, 3, 1, kPaint), (Rows{"rdb"}));
}

TEST_F(GraphicUtility, TransFastCopiesEitherHalfOfThePreparedImage) {
    clsDeviceContext pictures = Blank(6, 2);
    PaintRows(pictures.hDC, {"r##bb#", "#rr#b#"}, kPaint);
    // TransFast copies from the set prepared here until TransFastEnd ends it. Its last two
    // arguments choose the place in the set: 3, 0 gives "bb#" over "#b#", and column 3 of the
    // destination stays grey between the halves.
    ASSERT_EQ(toolkit_.TransFastStart(pictures.hDC, 6, 2, kKey), 0);
    clsDeviceContext destination = Blank(7, 2, RGB(90, 90, 90));
    toolkit_.TransFast(destination.hDC, 0, 0, 3, 2, 3, 0); // right half first
    toolkit_.TransFast(destination.hDC, 4, 0, 3, 2, 0, 0);
    EXPECT_EQ(toolkit_.TransFastEnd(), 0);
    EXPECT_EQ(ReadRows(destination.hDC, 0, 0, 7, 2, kPaint), (Rows{"bbddrdd", "dbdddrr"}));
    // Without a prepared set there is nothing to copy.
    toolkit_.TransFast(destination.hDC, 0, 0, 3, 2, 0, 0);
    EXPECT_EQ(ReadRows(destination.hDC, 0, 0, 7, 2, kPaint), (Rows{"bbddrdd", "dbdddrr"}));
}

TEST_F(GraphicUtility, DrawSelectWithAMaskColourHalvesTowardsBlack) {
    const Legend colours = {{'#', RGB(191, 191, 191)}, {'a', RGB(201, 101, 3)},
                            {'A', RGB(100, 50, 1)},    {'w', RGB(255, 255, 255)},
                            {'W', RGB(127, 127, 127)}, {'g', RGB(192, 192, 192)},
                            {'G', RGB(96, 96, 96)},    {'.', kUntouched}};
    clsDeviceContext image = Blank(5, 3);
    PaintRows(image.hDC, {".....", ".#aw.", ".g#a."}, colours);
    // Halving rounds down: 201, 101, 3 become 100, 50, 1. The mask must match exactly, for 192 is
    // darkened to 96 while 191, one less, stays.
    toolkit_.DrawSelect(image.hDC, RGB(0, 0, 0), 1, 1, 3, 2, true, RGB(191, 191, 191));
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 5, 3, colours), (Rows{".....", ".#AW.", ".G#A."}));
}

TEST_F(GraphicUtility, DrawSelectWithoutAMaskColourTintsEnclosedHoles) {
    // The first frame encloses a hole of the background colour, touching the
    // outside only across a corner; a gap in the second frame lets the outside
    // reach its inside, which then stays background.
    const Legend colours = {{'#', RGB(192, 192, 192)}, {'k', RGB(0, 0, 0)}};
    clsDeviceContext image = Blank(9, 5);
    PaintRows(image.hDC, {"#########", "#kkk#kkk#", "#k#k#k#k#", "#kk##k#k#", "#########"},
              colours);
    // The high bit marks a system colour index in the low bits, here the highlight. No mask colour
    // is given, so the final 0 must not be taken as a black mask: the black frames are tinted too.
    toolkit_.DrawSelect(image.hDC, 0x80000000 | COLOR_HIGHLIGHT, 0, 0, 9, 5, false, 0);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Each channel is the average with the highlight, rounded down. A highlight of RGB(0, 120,
    // 215) would turn black into (0, 60, 107) and the hole at (2, 2) into (96, 156, 203).
    const Legend tinted = {
        {'#', RGB(192, 192, 192)},
        {'K', RGB(GetRValue(highlight) / 2, GetGValue(highlight) / 2, GetBValue(highlight) / 2)},
        {'h', RGB((192 + GetRValue(highlight)) / 2, (192 + GetGValue(highlight)) / 2,
                  (192 + GetBValue(highlight)) / 2)}};
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 9, 5, tinted),
              (Rows{"#########", "#KKK#KKK#", "#KhK#K#K#", "#KK##K#K#", "#########"}));
}

TEST_F(GraphicUtility, AlphaBlendExWeighsSourceAndDestination) {
    struct Case {
        int alpha;
        COLORREF source, destination, expected;
    };
    // Each channel is source * alpha / 256 + destination * (256 - alpha) / 256. For alpha 64 the
    // red is 63.75, rounded to 64, the green 191.25, rounded to 191, and the blue 25 + 15 = 40.
    const Case cases[] = {
        {0, RGB(255, 200, 7), RGB(0, 100, 0), RGB(0, 100, 0)},
        {256, RGB(255, 200, 7), RGB(0, 100, 0), RGB(255, 200, 7)},
        {128, RGB(255, 200, 7), RGB(0, 100, 0), RGB(128, 150, 4)}, // 127.5 and 3.5 round up
        {128, RGB(3, 1, 5), RGB(0, 0, 0), RGB(2, 0, 2)},           // 1.5, 0.5 and 2.5 to even
        {64, RGB(255, 0, 100), RGB(0, 255, 20), RGB(64, 191, 40)},
        {-40, RGB(255, 200, 7), RGB(0, 100, 0), RGB(0, 100, 0)},   // below 0 counts as 0
        {300, RGB(255, 200, 7), RGB(0, 100, 0), RGB(255, 200, 7)}, // above 256 as 256
    };
    for (const Case& c : cases) {
        clsDeviceContext source = Blank(4, 3, c.source);
        clsDeviceContext destination = Blank(5, 3);
        // The destination colour covers x = 1 to 3 of row 1 and the blend just 2 and 3, so pixel 1
        // must keep it and the points around must stay untouched.
        toolkit_.FillRect(destination.hDC, 1, 1, 3, 1, c.destination);
        toolkit_.AlphaBlendEx(destination.hDC, 2, 1, 2, 1, source.hDC, 1, 1, c.alpha);
        HDC dc = destination.hDC;
        EXPECT_EQ(GetPixel(dc, 2, 1), c.expected) << c.alpha << " " << std::hex << c.source;
        EXPECT_EQ(GetPixel(dc, 3, 1), c.expected) << c.alpha << " " << std::hex << c.source;
        EXPECT_EQ(GetPixel(dc, 1, 1), c.destination) << c.alpha;
        for (POINT outside : {POINT{4, 1}, POINT{2, 0}, POINT{3, 2}})
            EXPECT_EQ(GetPixel(dc, outside.x, outside.y), kUntouched) << c.alpha;
    }
}

TEST_F(GraphicUtility, CreateFontTakesPointsWeightAndDirection) {
    if (GetDeviceCaps(screen_.Get(), LOGPIXELSX) != 96)
        GTEST_SKIP() << "the heights below are for 96 pixels per inch";
    struct Case {
        float size;
        int weight;
        bool bold;
        bool upToDown;
        float escape;
        LONG height, expectedWeight, escapement;
        std::wstring face;
    };
    const std::wstring gothic = L"ＭＳ Ｐゴシック";
    // Points become pixels as size * 96 / 72: 8 gives 10.67, rounded to 11, and 9 gives 12. The
    // minus sign asks for character height instead of cell height. A weight other than 0 beats
    // bold. 45 degrees are stored as 450 tenths, but the vertical form uses 2700 in place of the
    // angle and puts "@" before the face.
    const Case cases[] = {
        {8, 0, false, false, 0, -11, 400, 0, gothic},
        {9, 0, true, false, 0, -12, 700, 0, gothic},
        {9, 600, true, false, 0, -12, 600, 0, gothic},
        {1.875f, 0, false, false, 0, -2, 400, 0, gothic}, // 2.5 pixels: halves to even
        {2.625f, 0, false, false, 0, -4, 400, 0, gothic}, // 3.5 pixels
        {9, 0, false, false, 45.0f, -12, 400, 450, gothic},
        {9, 0, false, true, 45.0f, -12, 400, 2700, L"@" + gothic},
    };
    for (const Case& c : cases) {
        ScopedFont font(toolkit_.CreateFont(gothic, c.size, c.weight, c.bold, false, true, false,
                                            c.upToDown, c.escape));
        ASSERT_TRUE(font) << c.size;
        LOGFONTA description = {};
        ASSERT_NE(GetObjectA(font.Get(), sizeof description, &description), 0);
        EXPECT_EQ(description.lfHeight, c.height) << c.size;
        EXPECT_EQ(description.lfWeight, c.expectedWeight) << c.size;
        EXPECT_EQ(description.lfEscapement, c.escapement) << c.size;
        EXPECT_EQ(description.lfOrientation, c.escapement) << c.size;
        EXPECT_EQ(description.lfItalic, 1) << c.size;
        EXPECT_EQ(description.lfUnderline, 0) << c.size;
        EXPECT_EQ(description.lfCharSet, DEFAULT_CHARSET) << c.size;
        EXPECT_EQ(std::string(description.lfFaceName), ToAnsi(c.face)) << c.size;
    }
}

TEST_F(GraphicUtility, CreateFontRejectsAFaceNameLongerThanTheField) {
    // 16 double-byte characters are 32 bytes, one more than the field holds.
    const std::wstring tooLong(16, L'ゴ');
    // Clears the error code, so a value left from an earlier call cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(toolkit_.CreateFont(tooLong, 9, 0, false, false, false, false, false, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // With the vertical form's "@", 31 bytes of name become 32.
    const std::wstring fits = std::wstring(15, L'ゴ') + L"x";
    ScopedFont font(toolkit_.CreateFont(fits, 9, 0, false, false, false, false, false, 0));
    EXPECT_TRUE(font);
    EXPECT_EQ(toolkit_.CreateFont(fits, 9, 0, false, false, false, false, true, 0), nullptr);
}

TEST_F(GraphicUtility, TextOutPassesTheAnsiByteLength) {
    clsDeviceContext image = Blank(100, 30);
    ScopedFont font(
        toolkit_.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    toolkit_.SetFont(image.hDC, font.Get());
    const std::wstring text = L"漢字";
    // Two characters, four bytes: a length of 2 passed to an ANSI call would draw just the first
    // one. This needs an ANSI code page with two-byte characters, hence the assertion.
    ASSERT_EQ(ToAnsi(text).size(), 4u);
    SIZE whole = {};
    SIZE first = {};
    GetTextExtentPoint32W(image.hDC, text.c_str(), 2, &whole);
    GetTextExtentPoint32W(image.hDC, text.c_str(), 1, &first);
    ASSERT_GT(whole.cx, first.cx);
    // With TA_UPDATECP the position moves on by the width of what was drawn.
    toolkit_.SetTextAlign(image.hDC, TA_UPDATECP);
    // Under TA_UPDATECP the system ignores the coordinates given to TextOut and starts at the
    // current position, so that has to be set first.
    toolkit_.MoveTo(image.hDC, 0, 0);
    EXPECT_TRUE(toolkit_.TextOut(image.hDC, 0, 0, text));
    POINT position = {};
    GetCurrentPositionEx(image.hDC, &position);
    EXPECT_EQ(position.x, whole.cx);
}

TEST_F(GraphicUtility, SetFontSelectsACopyThatTheToolkitOwns) {
    clsDeviceContext image = Blank(4, 4);
    ScopedFont callers(
        toolkit_.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, true, false, false, false, false, 0));
    HFONT copy = nullptr;
    HPEN penCopy = nullptr;
    ScopedPen pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    {
        // A toolkit of its own, whose end at the closing brace can be watched from outside. The
        // caller's font and pen are declared before the block and must outlive it.
        clsGraphicUtility toolkit;
        toolkit.InitGU(screen_.Get());
        toolkit.SetFont(image.hDC, callers.Get());
        copy = static_cast<HFONT>(GetCurrentObject(image.hDC, OBJ_FONT));
        EXPECT_NE(copy, callers.Get());
        LOGFONTW description = {};
        GetObjectW(copy, sizeof description, &description);
        EXPECT_EQ(description.lfWeight, 700);

        // A second copy replaces the first, which goes once it is selected nowhere.
        toolkit.SetFont(image.hDC, callers.Get());
        HFONT second = static_cast<HFONT>(GetCurrentObject(image.hDC, OBJ_FONT));
        // After this third call the first copy must be gone. The handle of the second moves into
        // copy, for the check made once the toolkit has ended.
        toolkit.SetFont(image.hDC, callers.Get());
        EXPECT_EQ(GetObjectType(copy), 0u);
        copy = second;

        toolkit.SetPen(image.hDC, pen.Get());
        penCopy = static_cast<HPEN>(GetCurrentObject(image.hDC, OBJ_PEN));
        EXPECT_NE(penCopy, pen.Get());
        // DeletePen(0) deletes the current copy without leaving it selected.
        EXPECT_TRUE(toolkit.DeletePen(nullptr));
        EXPECT_EQ(GetObjectType(penCopy), 0u);
        // A pen still selected in a DC cannot be deleted, so the stock pen has to go back in
        // before the copy is freed.
        EXPECT_EQ(GetCurrentObject(image.hDC, OBJ_PEN), GetStockObject(BLACK_PEN));
    }
    EXPECT_EQ(GetObjectType(copy), 0u) << "copies go with the toolkit";
    EXPECT_EQ(GetObjectType(callers.Get()), static_cast<DWORD>(OBJ_FONT))
        << "the caller's font stays";
    EXPECT_EQ(GetObjectType(pen.Get()), static_cast<DWORD>(OBJ_PEN));
}

TEST_F(GraphicUtility, DrawFukidashiJoinsPointerAndBox) {
    const Legend colours = {{'.', kUntouched}, {'l', RGB(0, 0, 0)}, {'w', RGB(255, 255, 255)}};
    clsDeviceContext image = Blank(30, 20);
    // Box (2, 2) to (22, 12); pointer 6 wide, 5 high, base from x = 14, tip 2 left of x = 20.
    toolkit_.DrawFukidashi(image.hDC, 2, 2, 20, 10, 6, 5, 8, 2, 4, RGB(0, 0, 0),
                           RGB(255, 255, 255));
    // The box's lower limit of 12 is exclusive, so its bottom edge is row 11, and the pointer's 5
    // rows are 12 to 16. The tip lies at x = 20 - 2 = 18, which makes (18, 17) the first pixel
    // below it.
    const Rows bottom = ReadRows(image.hDC, 0, 11, 30, 1, colours);
    EXPECT_EQ(bottom[0].substr(6, 8), "llllllll") << "the box's bottom edge left of the pointer";
    EXPECT_EQ(bottom[0].substr(15, 5), "wwwww") << "wiped between the pointer's base corners";
    EXPECT_EQ(ReadRows(image.hDC, 18, 16, 1, 1, colours)[0], "l") << "the pointer's tip";
    EXPECT_EQ(ReadRows(image.hDC, 12, 6, 1, 1, colours)[0], "w") << "the box is filled";
    EXPECT_EQ(ReadRows(image.hDC, 18, 17, 1, 1, colours)[0], ".") << "nothing below the tip";
}

} // namespace
