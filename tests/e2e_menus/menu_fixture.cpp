/*
 * Works out from system metrics, system colours and the program's own bitmaps how each row of an
 * owner-drawn menu should look, and compares captured pixels with that. A static initialiser
 * registers the colour scheme with googletest, which installs it before the first test and
 * restores the old one after the last. The row and banner checks read metrics and colours afresh
 * at every call, so the scheme must be the same when the menu is drawn and when its capture is
 * checked. They work in capture coordinates and stop at the first mismatch, which they describe in
 * the returned assertion result. An item row is checked from the outside in: height, background
 * edges, picture, then caption.
 */
#include "menu_fixture.h"

#include "desktop.h"
#include "install_folder.h"
#include "resource_ids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace menus {

namespace {

// One system colour index, as GetSysColor and SetSysColors take it, with the value it has during
// the tests.
struct SchemeColour {
    int index;
    COLORREF colour;
};
// Grey text (150) and shadow (128) are kept apart so that an exact comparison can tell the flat
// shape of a selected disabled picture from the embossed one.
const SchemeColour Scheme[] = {
    {COLOR_MENU, RGB(236, 233, 216)},        {COLOR_MENUTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(10, 36, 106)},     {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_GRAYTEXT, RGB(150, 150, 150)},    {COLOR_3DHILIGHT, RGB(255, 255, 255)},
    {COLOR_3DSHADOW, RGB(128, 128, 128)},    {COLOR_GRADIENTACTIVECAPTION, RGB(166, 202, 240)},
    {COLOR_ACTIVECAPTION, RGB(10, 36, 106)}, {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
};

// Initialising this constant does the registering, which has to happen before the tests are run.
// googletest owns the object and deletes it, so nothing here may.
const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new MenuColours);

// The tolerance holds for each channel by itself and includes its limit: with 80, black is matched
// by (80, 80, 80) but not by (81, 0, 0).
bool Near(COLORREF seen, COLORREF wanted, int tolerance) {
    return std::abs(GetRValue(seen) - GetRValue(wanted)) <= tolerance &&
           std::abs(GetGValue(seen) - GetGValue(wanted)) <= tolerance &&
           std::abs(GetBValue(seen) - GetBValue(wanted)) <= tolerance;
}

// Two ints of up to 11 characters with the punctuation and the final null take 27 characters, so
// 32 are enough.
std::string Where(int x, int y) {
    char text[32];
    snprintf(text, sizeof text, "(%d, %d)", x, y);
    return text;
}

// Each channel is mirrored on its own, so (10, 36, 106) becomes (245, 219, 149).
COLORREF Inverted(COLORREF colour) {
    return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

// Measures whichever font is selected into the DC at the time, so callers select theirs first.
// tmHeight covers ascent and descent without the external leading between lines.
int TextHeightIn(HDC dc) {
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight;
}

// The pixels the system's embossing and flat shapes draw: those of the picture
// that are neither transparent nor white.
bool Shape(const Picture& picture, int x, int y) {
    // PicturePixel asks for places one pixel outside the picture on either side. At() does not
    // check its arguments: in a picture 16 wide, (16, 0) would read the first pixel of the next
    // row.
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return false;
    return picture.Opaque(x, y) && picture.At(x, y) != RGB(255, 255, 255);
}

// The expected colour of the picture's pixel (x, y), one column and row past
// its size included (where an embossed picture's light edge falls).
COLORREF PicturePixel(const Picture& picture, int x, int y, RowState state, const Colours& c) {
    // Only the far edges are tested, so x and y must not be negative.
    const bool inside = x < picture.width && y < picture.height;
    switch (state) {
    case RowState::Plain:
        return inside && picture.Opaque(x, y) ? picture.At(x, y) : c.menu;
    case RowState::Selected:
        return inside && picture.Opaque(x, y) ? Inverted(picture.At(x, y)) : c.highlight;
    case RowState::Greyed:
        // The dark copy wins over the light one, which lies one pixel right and down. A lone shape
        // pixel at (3, 3) gives shadow there and highlight at (4, 4); if (4, 4) belongs to the
        // shape too, it is shadow.
        if (Shape(picture, x, y))
            return c.shadow;
        return Shape(picture, x - 1, y - 1) ? c.hilight : c.menu;
    case RowState::SelectedGreyed:
        return Shape(picture, x, y) ? c.grayText : c.highlight;
    }
    // Reached only by a value outside the four enumerators.
    return c.menu;
}

::testing::AssertionResult CheckCaption(const e2e::ScreenCapture& shot, const RECT& item, int left,
                                        COLORREF back, RowState state, const Metrics& m,
                                        const Colours& c) {
    // With cx = 2 the picture fills columns 2 to 17 and its embossed edge column 18, so the scan
    // starts at 19. The caption's place is 22, and columns 19 to 21 must stay background.
    const int pictureEnd = left + m.cx + 17; // the picture and its embossed edge
    const int captionX = left + 2 * m.cx + 18;
    const int height = item.bottom - item.top;
    // The added 1 rounds an odd remainder up: a 15 pixel line in a 20 pixel item starts 3 rows
    // down, not 2.
    const int captionY = item.top + ((height + 1) - m.textHeight) / 2;
    // The starting values lie beyond any pixel, so the first ink found replaces all three.
    int firstColumn = INT32_MAX;
    int topRow = INT32_MAX;
    int bottomRow = -1;
    std::vector<COLORREF> ink;
    for (int y = item.top; y < item.bottom; ++y) {
        for (int x = pictureEnd; x < item.right; ++x) {
            COLORREF seen = shot.At(x, y);
            if (seen == back)
                continue;
            if (x < captionX)
                return ::testing::AssertionFailure()
                       << "ink before the caption's place at " << Where(x, y) << ": " << Hex(seen);
            firstColumn = std::min(firstColumn, x);
            topRow = std::min(topRow, y);
            bottomRow = std::max(bottomRow, y);
            ink.push_back(seen);
        }
    }
    if (ink.empty())
        return ::testing::AssertionFailure() << "no caption";
    // Three columns of slack leave room for the blank space a glyph may have on its left.
    if (firstColumn > captionX + 3)
        return ::testing::AssertionFailure()
               << "the caption starts at x " << firstColumn << ", not at " << captionX;
    // An embossed caption's light copy lies one pixel lower.
    const int lineBottom = captionY + m.textHeight + (state == RowState::Greyed ? 1 : 0);
    // bottomRow is the last row with ink, while lineBottom is the first row below the line, hence
    // the >= in the second test.
    if (topRow < captionY || bottomRow >= lineBottom)
        return ::testing::AssertionFailure() << "the caption spans rows " << topRow << " to "
                                             << bottomRow << ", outside the line at " << captionY;
    // One matching pixel is enough, since smoothed text has many blended pixels and may hardly
    // reach its full colour.
    auto any = [&](COLORREF colour, int tolerance) {
        return std::any_of(ink.begin(), ink.end(),
                           [&](COLORREF seen) { return Near(seen, colour, tolerance); });
    };
    switch (state) {
    case RowState::Plain:
        if (!any(c.menuText, 80))
            return ::testing::AssertionFailure() << "the caption is not in the menu text colour";
        break;
    case RowState::Selected:
        if (!any(c.highlightText, 80))
            return ::testing::AssertionFailure()
                   << "the caption is not in the highlight text colour";
        break;
    case RowState::Greyed:
        // Embossed text is held to exact colours: each ink pixel must be one of the two, and both
        // must occur.
        for (COLORREF seen : ink)
            if (seen != c.hilight && seen != c.shadow)
                return ::testing::AssertionFailure() << "an embossed caption shows " << Hex(seen);
        if (!any(c.hilight, 0) || !any(c.shadow, 0))
            return ::testing::AssertionFailure() << "the caption is not embossed";
        break;
    case RowState::SelectedGreyed:
        // Grey alone would not prove much: the blend halfway between the highlight (10, 36, 106)
        // and white is about (133, 146, 181), within 40 of the grey 150. A white caption is
        // therefore ruled out by its near-white pixels.
        if (!any(c.grayText, 40) || any(c.highlightText, 40))
            return ::testing::AssertionFailure() << "the caption is not in the grey text colour";
        break;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// COLORREF keeps red in its lowest byte, so the channels are taken out one by one to print in the
// usual order: RGB(10, 36, 106) gives #0A246A.
std::string Hex(COLORREF colour) {
    char text[16];
    snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour),
             GetBValue(colour));
    return text;
}

// The values are matched to the members by position, so their order must follow the declaration of
// Colours.
Colours Colours::Current() {
    return {GetSysColor(COLOR_MENU),          GetSysColor(COLOR_MENUTEXT),
            GetSysColor(COLOR_HIGHLIGHT),     GetSysColor(COLOR_HIGHLIGHTTEXT),
            GetSysColor(COLOR_GRAYTEXT),      GetSysColor(COLOR_3DHILIGHT),
            GetSysColor(COLOR_3DSHADOW),      GetSysColor(COLOR_GRADIENTACTIVECAPTION),
            GetSysColor(COLOR_ACTIVECAPTION), GetSysColor(COLOR_CAPTIONTEXT)};
}

// The old colours are read before SetSysColors replaces them, because the change applies to the
// whole desktop and not just to this process.
void MenuColours::SetUp() {
    std::vector<COLORREF> colours;
    for (const SchemeColour& entry : Scheme) {
        indexes_.push_back(entry.index);
        previous_.push_back(GetSysColor(entry.index));
        colours.push_back(entry.colour);
    }
    // The index and colour arrays are parallel, entry by entry, and go over in one call.
    SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), colours.data());
}

void MenuColours::TearDown() {
    // indexes_ and previous_ were filled in step, so each index gets its own old colour back.
    SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), previous_.data());
}

Metrics Metrics::FromSystem() {
    Metrics m;
    m.cx = GetSystemMetrics(SM_CXEDGE);
    m.cy = GetSystemMetrics(SM_CYEDGE);
    HDC screen = GetDC(nullptr);
    // Must come before any SelectObject: a fresh screen DC still holds the default font, which the
    // banner's width depends on. A 16 pixel line with cx = 2 gives 20.
    m.bannerWidth = TextHeightIn(screen) + 2 * m.cx;

    NONCLIENTMETRICSW system = {};
    // The call uses this size to tell the structure's version and fails if it is not set.
    system.cbSize = sizeof system;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof system, &system, 0);
    HFONT menuFont = CreateFontIndirectW(&system.lfMenuFont);
    // The DC's original font is kept from this first selection, since the later one returns only
    // the menu font.
    HGDIOBJ previous = SelectObject(screen, menuFont);
    m.textHeight = TextHeightIn(screen);

    LOGFONTW banner = {};
    // A negative height asks for the character height without internal leading. 14 points at 96
    // dots per inch are 14 * 96 / 72, about 19 pixels; the value does not follow other
    // resolutions.
    banner.lfHeight = -19; // 14 points
    banner.lfWeight = FW_BOLD;
    banner.lfCharSet = SHIFTJIS_CHARSET;
    lstrcpyW(banner.lfFaceName, L"ＭＳＰ ゴシック");
    HFONT bannerFont = CreateFontIndirectW(&banner);
    SelectObject(screen, bannerFont);
    m.bannerTextHeight = TextHeightIn(screen);
    SIZE extent = {};
    GetTextExtentPoint32W(screen, L"Kobachi", 7, &extent);
    m.bannerTextLength = extent.cx;

    // A font must not be deleted while a DC has it selected, so the original goes back in first.
    SelectObject(screen, previous);
    DeleteObject(menuFont);
    DeleteObject(bannerFont);
    ReleaseDC(nullptr, screen);
    // The taller of picture and text decides: with cy = 2, a 15 pixel line gives 20 and a 19 pixel
    // line gives 23.
    m.itemHeight = std::max(16, m.textHeight) + 2 * m.cy;
    m.separatorHeight = m.cy + 8;
    return m;
}

Picture LoadPicture(int n) {
    Picture picture;
    // Mapped as data only, so none of the program's code runs and just its resources can be used.
    HMODULE program = LoadLibraryExW((e2e::TestProgramFolder() + L"\\Kobachi.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // Needs the picture resources to be numbered consecutively from IDB_MENU_IMAGE_0. The zero
    // sizes keep the bitmap's own size, and the DIB section keeps its colours from being mapped to
    // the display's.
    auto bitmap = static_cast<HBITMAP>(LoadImageW(program, MAKEINTRESOURCEW(IDB_MENU_IMAGE_0 + n),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    picture.width = info.bmWidth;
    picture.height = info.bmHeight;
    BITMAPINFO request = {};
    request.bmiHeader.biSize = sizeof request.bmiHeader;
    request.bmiHeader.biWidth = picture.width;
    // A negative height asks for the rows from the top down, the order Picture::At counts in; a
    // positive one would turn the picture upside down.
    request.bmiHeader.biHeight = -picture.height;
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;
    // At 32 bits a pixel the rows need no padding, so one DWORD per pixel fits exactly.
    std::vector<DWORD> bits(static_cast<size_t>(picture.width * picture.height));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(picture.height), bits.data(), &request,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // A DIB pixel has blue in its lowest byte and a COLORREF has red there, so the two are
    // swapped: 0x000A246A becomes RGB(10, 36, 106).
    for (DWORD pixel : bits)
        picture.pixels.push_back(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    // Pictures 1 to 5 were drawn on 191, 191, 191, the others on 192, 192, 192.
    picture.background = n >= 1 && n <= 5 ? RGB(191, 191, 191) : RGB(192, 192, 192);
    DeleteObject(bitmap);
    FreeLibrary(program);
    return picture;
}

::testing::AssertionResult ItemRowLooks(const e2e::ScreenCapture& shot, const Row& row,
                                        const std::optional<Picture>& picture, RowState state) {
    const Metrics m = Metrics::FromSystem();
    const Colours c = Colours::Current();
    const RECT& item = row.rect;
    const int height = item.bottom - item.top;
    if (height != m.itemHeight)
        return ::testing::AssertionFailure()
               << "the item is " << height << " pixels high, not " << m.itemHeight;
    // The banner's columns are left out here and checked by BannerLooks.
    const int left = item.left + row.bannerWidth;
    const bool selected = state == RowState::Selected || state == RowState::SelectedGreyed;
    const COLORREF back = selected ? c.highlight : c.menu;

    // The background: the top and bottom rows, the edge on the left and the
    // last columns on the right.
    for (int x = left; x < item.right; ++x)
        for (int y : {static_cast<int>(item.top), static_cast<int>(item.bottom) - 1})
            if (shot.At(x, y) != back)
                return ::testing::AssertionFailure()
                       << "background " << Hex(shot.At(x, y)) << " at " << Where(x, y) << ", not "
                       << Hex(back);
    // The first and last columns of the left edge are looked at; with cx = 2 these are the whole
    // edge.
    for (int y = item.top; y < item.bottom; ++y)
        for (int x : {left, left + m.cx - 1, static_cast<int>(item.right) - 1})
            if (shot.At(x, y) != back)
                return ::testing::AssertionFailure()
                       << "background " << Hex(shot.At(x, y)) << " at " << Where(x, y) << ", not "
                       << Hex(back);
    // The rows just above and below must not be highlighted. They may lie outside the capture and
    // are then skipped, and any other colour passes, as a neighbour may be an item, a separator or
    // the menu's border.
    if (selected) {
        for (int y : {static_cast<int>(item.top) - 1, static_cast<int>(item.bottom)})
            if (y >= 0 && y < shot.Height() && shot.At(left + 1, y) == c.highlight)
                return ::testing::AssertionFailure() << "the highlight reaches row " << y;
    }

    // The picture at (cx, cy), centred in the item's height.
    const int pictureX = left + m.cx;
    // Height left over is halved, rounding down: with cy = 2, an item of 20 puts the picture at
    // row 2 and one of 23 at row 3.
    const int pictureY = item.top + m.cy + (height - 16 - 2 * m.cy) / 2;
    // Runs over 17 by 17 pixels to take in the embossed light edge; in the other states the extra
    // column and row must be background.
    for (int y = 0; y <= 16; ++y) {
        for (int x = 0; x <= 16; ++x) {
            // Without a picture the whole square must be background.
            COLORREF wanted = picture ? PicturePixel(*picture, x, y, state, c) : back;
            COLORREF seen = shot.At(pictureX + x, pictureY + y);
            if (seen != wanted)
                return ::testing::AssertionFailure() << "picture pixel " << Where(x, y) << " is "
                                                     << Hex(seen) << ", not " << Hex(wanted);
        }
    }
    return CheckCaption(shot, item, left, back, state, m, c);
}

::testing::AssertionResult SeparatorRowLooks(const e2e::ScreenCapture& shot, const Row& row) {
    const Metrics m = Metrics::FromSystem();
    const Colours c = Colours::Current();
    const RECT& item = row.rect;
    const int height = item.bottom - item.top;
    if (height != m.separatorHeight)
        return ::testing::AssertionFailure()
               << "the separator is " << height << " pixels high, not " << m.separatorHeight;
    // In a separator 10 pixels high the shadow is row 4 and the highlight row 5, with four
    // menu-coloured rows on either side.
    const int lineTop = item.top + height / 2 - 1;
    for (int y = item.top; y < item.bottom; ++y) {
        COLORREF wanted = y == lineTop ? c.shadow : y == lineTop + 1 ? c.hilight : c.menu;
        for (int x = item.left + row.bannerWidth; x < item.right; ++x)
            if (shot.At(x, y) != wanted)
                return ::testing::AssertionFailure()
                       << "separator pixel " << Where(x, y) << " is " << Hex(shot.At(x, y))
                       << ", not " << Hex(wanted);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BannerLooks(const e2e::ScreenCapture& shot, int left, int top,
                                       int bottom) {
    const Metrics m = Metrics::FromSystem();
    const Colours c = Colours::Current();
    const int menuHeight = bottom - top;
    // Row 0 has the top colour exactly, and the last row stops one step short of the bottom
    // colour. Over 100 rows, red going from 166 to 10 is 88 at row 50.
    auto gradient = [&](int row) {
        auto channel = [&](int from, int towards) {
            return static_cast<int>(
                std::lround(from + (towards - from) * double(row) / menuHeight));
        };
        return RGB(channel(GetRValue(c.gradientTop), GetRValue(c.gradientBottom)),
                   channel(GetGValue(c.gradientTop), GetGValue(c.gradientBottom)),
                   channel(GetBValue(c.gradientTop), GetBValue(c.gradientBottom)));
    };
    // Bounds of the text relative to the banner, both ends included; they start inside out so that
    // the first ink pixel sets all four.
    RECT ink = {INT32_MAX, INT32_MAX, -1, -1};
    for (int row = 0; row < menuHeight; ++row) {
        const COLORREF wanted = gradient(row);
        // One unit of tolerance allows for different rounding. Column 0 must be free of text for
        // this to hold.
        if (!Near(shot.At(left, top + row), wanted, 1))
            return ::testing::AssertionFailure()
                   << "banner row " << row << " is " << Hex(shot.At(left, top + row)) << ", not "
                   << Hex(wanted);
        // Text is whatever strays more than 24 from its row's gradient colour in some channel, so
        // faint blended edges do not widen the box.
        for (int x = 0; x < m.bannerWidth; ++x) {
            if (Near(shot.At(left + x, top + row), wanted, 24))
                continue;
            ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, row),
                   std::max<LONG>(ink.right, x), std::max<LONG>(ink.bottom, row)};
        }
    }
    if (ink.bottom < 0)
        return ::testing::AssertionFailure() << "the banner shows no text";
    // Drawn rotated, with the bottom of its line on the banner's right side
    // and its start 2 pixels above the foot of the banner.
    const int lineRight = m.bannerWidth - (m.bannerWidth - m.bannerTextHeight) / 2;
    std::ostringstream box;
    box << "text from " << Where(ink.left, ink.top) << " to " << Where(ink.right, ink.bottom)
        << " in a banner " << m.bannerWidth << " x " << menuHeight;
    // For a menu 130 high and a text 70 long, ink may reach from row 57 to row 128 and must span
    // at least 62 rows. The 8 rows of slack allow for blank space at the ends of the text.
    if (ink.bottom > menuHeight - 2 || ink.top < menuHeight - 3 - m.bannerTextLength ||
        ink.bottom - ink.top + 1 < m.bannerTextLength - 8)
        return ::testing::AssertionFailure() << box.str() << ": it does not run up from the foot";
    if (ink.left < lineRight - m.bannerTextHeight || ink.right >= lineRight)
        return ::testing::AssertionFailure() << box.str() << ": it is not centred";
    return ::testing::AssertionSuccess();
}

// Works on its own copy, so the caller's rectangle stays as it was. Passing a window's negated
// left and top turns screen coordinates into capture coordinates: 303 in a window at 300 becomes
// 3.
RECT Offset(RECT rect, int dx, int dy) {
    OffsetRect(&rect, dx, dy);
    return rect;
}

} // namespace menus
