/*
 * Wraps GDI drawing: copying and blending images, text, fonts, pens, brushes, and the frames of
 * controls. Many methods pass straight through to GDI, while others keep state in the object.
 * SetFont, SetPen and SetBrush select copies that the object owns and deletes once they are out of
 * use. TransFastStart prepares a masked image that TransFast draws repeatedly until TransFastEnd
 * drops it. InitGU gives the surface whose format the masked images follow, and SetDpi sets the
 * scale for font heights and frame lines.
 */
#include "graphic_utility.h"

#include "ansi_text.h"
#include "device_context.h"
#include "dpi_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>

namespace {

// The face name is counted in bytes, with one left for the terminator.
constexpr size_t kFaceNameBytes = LF_FACESIZE - 1;
// In tenths of a degree, counterclockwise: 270 degrees, so the text runs downwards.
constexpr int kVerticalEscapement = 2700;

// Moves to the first point and draws lines to the others; each line leaves
// out its end point. The surface keeps its own pen afterwards.
void DrawPath(HDC dc, HPEN pen, std::initializer_list<POINT> points) {
    ScopedSelect selected(dc, pen);
    auto point = points.begin();
    MoveToEx(dc, point->x, point->y, nullptr);
    for (++point; point != points.end(); ++point)
        LineTo(dc, point->x, point->y);
}

ScopedPen SolidPen(COLORREF colour) {
    return ScopedPen(CreatePen(PS_SOLID, 1, colour));
}

// A flagged value is a system colour index: the XOR clears the flag and leaves the index for
// GetSysColor.
COLORREF PlainColour(COLORREF colour) {
    return (colour & clsGraphicUtility::SystemColourFlag)
               ? GetSysColor(static_cast<int>(colour ^ clsGraphicUtility::SystemColourFlag))
               : colour;
}

// A colour reference as a pixel of a 32-bit image: blue in the low byte.
DWORD ToPixel(COLORREF colour) {
    // A COLORREF has red in the low byte, so red and blue change places: RGB(255, 128, 0) is
    // 0x000080FF as a COLORREF and 0x00FF8000 as a pixel.
    return (DWORD{GetRValue(colour)} << 16) | (DWORD{GetGValue(colour)} << 8) | GetBValue(colour);
}

BYTE Channel(DWORD pixel, int shift) {
    return static_cast<BYTE>((pixel >> shift) & 0xFF);
}

DWORD TintHalfWay(DWORD pixel, DWORD fore) {
    DWORD tinted = 0;
    for (int shift : {0, 8, 16})
        tinted |= DWORD((Channel(pixel, shift) + Channel(fore, shift)) / 2) << shift;
    return tinted;
}

// The pixels of the top-left pixel's colour that reach the edge through
// horizontal and vertical neighbours of that colour.
std::vector<bool> OuterRegion(const DWORD* pixels, int width, int height) {
    // The top byte of a 32-bit pixel is no part of its colour, so comparisons mask it off. Reading
    // pixels[0] needs an image of at least one pixel, which DrawSelect checks beforehand.
    const DWORD colour = pixels[0] & 0xFFFFFF;
    std::vector<bool> outer(static_cast<size_t>(width) * height, false);
    std::vector<size_t> pending;
    // A pixel is marked before it is queued, so it enters the list at most once and the search
    // ends.
    auto visit = [&](int x, int y) {
        const size_t at = static_cast<size_t>(y) * width + x;
        if (!outer[at] && (pixels[at] & 0xFFFFFF) == colour) {
            outer[at] = true;
            pending.push_back(at);
        }
    };
    // The whole edge is the start, not just the corner, so background areas that the shape cuts
    // off from each other are all found.
    for (int x = 0; x < width; ++x) {
        visit(x, 0);
        visit(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        visit(0, y);
        visit(width - 1, y);
    }
    while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        // Turns the index back into a position: with a width of 10, index 23 is x 3, y 2.
        const int x = static_cast<int>(at % width);
        const int y = static_cast<int>(at / width);
        if (x > 0)
            visit(x - 1, y);
        if (x + 1 < width)
            visit(x + 1, y);
        if (y > 0)
            visit(x, y - 1);
        if (y + 1 < height)
            visit(x, y + 1);
    }
    return outer;
}

std::vector<bool> PixelsOfColour(const DWORD* pixels, size_t count, DWORD colour) {
    std::vector<bool> matches(count);
    for (size_t i = 0; i < count; ++i)
        matches[i] = (pixels[i] & 0xFFFFFF) == colour;
    return matches;
}

// The weights are in 256ths: 200 over 100 at alpha 128 gives 150. Alpha 0 leaves the destination
// and 256 gives the source unchanged.
BYTE BlendChannel(BYTE source, BYTE destination, int alpha) {
    const float sourceWeight = static_cast<float>(alpha) / 256.0f;
    const float destinationWeight = static_cast<float>(256 - alpha) / 256.0f;
    // Rounds to nearest with halves to even, the default rounding mode.
    const float blended = std::nearbyint(source * sourceWeight + destination * destinationWeight);
    return static_cast<BYTE>(std::clamp(blended, 0.0f, 255.0f));
}

HGDIOBJ DefaultObject(DWORD objectType) {
    switch (objectType) {
    case OBJ_FONT:
        return GetStockObject(SYSTEM_FONT);
    case OBJ_PEN:
        return GetStockObject(BLACK_PEN);
    default:
        return GetStockObject(WHITE_BRUSH);
    }
}

bool IsSelected(HDC dc, HGDIOBJ object, DWORD objectType) {
    return dc && GetCurrentObject(dc, objectType) == object;
}

// Deletes a copy of ours; when it is still selected, the surface gets the
// default object of its kind first, so it never holds a deleted object.
BOOL DeleteOwnCopy(HDC dc, HGDIOBJ object, DWORD objectType) {
    if (IsSelected(dc, object, objectType))
        SelectObject(dc, DefaultObject(objectType));
    return DeleteObject(object);
}

} // namespace

clsGraphicUtility::~clsGraphicUtility() {
    DeleteAll(fonts_, OBJ_FONT);
    DeleteAll(pens_, OBJ_PEN);
    DeleteAll(brushes_, OBJ_BRUSH);
}

void clsGraphicUtility::InitGU(HDC hWindowDc) {
    // Only the handle is kept, so the surface must stay valid for as long as Prepare may use it.
    referenceDc_ = hWindowDc;
}

BOOL clsGraphicUtility::BitBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC,
                               int xSrc, int ySrc, DWORD dwRop) {
    return ::BitBlt(hDestDC, X, Y, nWidth, nHeight, hSrcDC, xSrc, ySrc, dwRop);
}

// Steps shared by TransBlt and TransFastStart: a mask that is white where the
// source has the key colour, its inverse, and the source with those pixels black.
clsGraphicUtility::PreparedImage clsGraphicUtility::Prepare(HDC source, int xSrc, int ySrc,
                                                            int width, int height,
                                                            COLORREF transparent) const {
    // Without InitGU the surfaces follow the screen's format.
    std::optional<ScopedWindowDc> screen;
    // The optional holds the screen's surface until the method returns, so the reference stays
    // valid for all four images. With a reference from InitGU it stays empty.
    HDC reference = referenceDc_ ? referenceDc_ : screen.emplace(nullptr).Get();
    PreparedImage image;
    image.maskedSource = ScopedMemorySurface::Compatible(reference, width, height);
    image.mask = ScopedMemorySurface::Compatible(reference, width, height, true);
    image.colourMask = ScopedMemorySurface::Compatible(reference, width, height);
    image.invertedMask = ScopedMemorySurface::Compatible(reference, width, height);
    HDC work = image.maskedSource.Dc();

    ::BitBlt(work, 0, 0, width, height, source, xSrc, ySrc, SRCCOPY);
    // When GDI copies colour to monochrome, pixels of the source surface's background colour turn
    // white and all others black. Making the key colour the background is therefore what builds
    // the mask.
    const COLORREF background = ::SetBkColor(work, transparent);
    ::BitBlt(image.mask.Dc(), 0, 0, width, height, work, 0, 0, SRCCOPY);
    ::SetBkColor(work, background);
    ::BitBlt(image.colourMask.Dc(), 0, 0, width, height, image.mask.Dc(), 0, 0, SRCCOPY);
    ::BitBlt(image.invertedMask.Dc(), 0, 0, width, height, image.colourMask.Dc(), 0, 0, NOTSRCCOPY);
    ::BitBlt(work, 0, 0, width, height, source, xSrc, ySrc, SRCCOPY);
    ::BitBlt(work, 0, 0, width, height, image.invertedMask.Dc(), 0, 0, SRCAND);
    return image;
}

int clsGraphicUtility::TransBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC,
                                int xSrc, int ySrc, COLORREF crTransparent) {
    // The AND must come before the OR. Under a key pixel the mask is white and the source black,
    // so the destination passes both steps unchanged. Under any other pixel the mask is black,
    // which clears the destination, and the OR then puts the source colour in.
    PreparedImage image = Prepare(hSrcDC, xSrc, ySrc, nWidth, nHeight, crTransparent);
    ::BitBlt(hDestDC, X, Y, nWidth, nHeight, image.colourMask.Dc(), 0, 0, SRCAND);
    ::BitBlt(hDestDC, X, Y, nWidth, nHeight, image.maskedSource.Dc(), 0, 0, SRCPAINT);
    return 0;
}

BOOL clsGraphicUtility::TransparentBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight,
                                       HDC hSrcDC, int xSrc, int ySrc, COLORREF crTransparent) {
    // The source size equals the destination size, so nothing is stretched.
    return ::TransparentBlt(hDestDC, X, Y, nWidth, nHeight, hSrcDC, xSrc, ySrc, nWidth, nHeight,
                            crTransparent);
}

BOOL clsGraphicUtility::StretchBlt(HDC hDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC,
                                   int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(hDC, X, Y, nWidth, nHeight, hSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight,
                        dwRop);
}

// Only the constant alpha counts: without AC_SRC_ALPHA the top byte of the source pixels is
// ignored. Full opacity is 255 here, but 256 in AlphaBlendEx.
BOOL clsGraphicUtility::AlphaBlend(HDC hDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC,
                                   int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                                   int lngAlpha) {
    // The constant alpha is one byte of the blend description; a larger value
    // would spill into the format byte.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(lngAlpha, 0, 255)),
                                 0};
    return ::AlphaBlend(hDC, X, Y, nWidth, nHeight, hSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight,
                        blend);
}

// Blends in memory: both rectangles are copied first and hDC is written last, so source and
// destination may overlap.
void clsGraphicUtility::AlphaBlendEx(HDC hDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC,
                                     int xSrc, int ySrc, int lngAlpha) {
    if (nWidth <= 0 || nHeight <= 0)
        return;
    // Weights outside 0..256 would push channels out of their byte.
    const int alpha = std::clamp(lngAlpha, 0, 256);
    clsDeviceContext destination;
    destination.Create(hDC, nWidth, nHeight);
    ::BitBlt(destination.hDC, 0, 0, nWidth, nHeight, hDC, X, Y, SRCCOPY);
    clsDeviceContext source;
    source.Create(hSrcDC, nWidth, nHeight);
    ::BitBlt(source.hDC, 0, 0, nWidth, nHeight, hSrcDC, xSrc, ySrc, SRCCOPY);

    std::vector<DWORD> result = destination.GetBits();
    const std::vector<DWORD> top = source.GetBits();
    // The loop reads both lists by one index, so unequal sizes end the call with hDC untouched.
    if (result.size() != top.size())
        return;
    for (size_t i = 0; i < result.size(); ++i) {
        DWORD blended = 0;
        for (int shift : {0, 8, 16})
            blended |= DWORD{BlendChannel(Channel(top[i], shift), Channel(result[i], shift), alpha)}
                       << shift;
        result[i] = blended;
    }
    destination.SetBits(result, nWidth, nHeight);
    ::BitBlt(hDC, X, Y, nWidth, nHeight, destination.hDC, 0, 0, SRCCOPY);
}

void clsGraphicUtility::TransFast(HDC hDestDC, int X, int Y, int nWidth, int nHeight, int xSrc,
                                  int ySrc) {
    // Nothing is drawn before TransFastStart or after TransFastEnd. xSrc and ySrc count from the
    // corner of the prepared image, and the AND and OR work as in TransBlt.
    if (!prepared_.colourMask)
        return;
    ::BitBlt(hDestDC, X, Y, nWidth, nHeight, prepared_.colourMask.Dc(), xSrc, ySrc, SRCAND);
    ::BitBlt(hDestDC, X, Y, nWidth, nHeight, prepared_.maskedSource.Dc(), xSrc, ySrc, SRCPAINT);
}

int clsGraphicUtility::TransFastStart(HDC hSrcDC, int nWidth, int nHeight, COLORREF crTransparent) {
    // This is a snapshot: later drawing on hSrcDC does not show until the next TransFastStart,
    // which replaces the image.
    prepared_ = Prepare(hSrcDC, 0, 0, nWidth, nHeight, crTransparent);
    return 0;
}

int clsGraphicUtility::TransFastEnd() {
    prepared_ = PreparedImage();
    return 0;
}

BOOL clsGraphicUtility::TextOut(HDC hDC, int X, int Y, const std::wstring& strValue) {
    const std::string bytes = ToAnsi(strValue);
    // The length is that of the converted bytes, not of strValue: in a double-byte code page one
    // character can take two.
    return TextOutA(hDC, X, Y, bytes.data(), static_cast<int>(bytes.size()));
}

// lngColor is a system colour index plus one, the form ::FillRect accepts in place of a brush.
// Nothing is added here, so COLOR_WINDOW, which is 5, must come in as 6.
int clsGraphicUtility::FillRectSys(HDC hDC, int X, int Y, int w, int h, COLORREF lngColor) {
    const RECT area = {X, Y, X + w, Y + h};
    return ::FillRect(hDC, &area, reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(lngColor)));
}

int clsGraphicUtility::FillRect(HDC hDC, int X, int Y, int w, int h, COLORREF lngColor) {
    const RECT area = {X, Y, X + w, Y + h};
    ScopedBrush brush(CreateSolidBrush(lngColor));
    return ::FillRect(hDC, &area, brush.Get());
}

// Fills outwards from (X, Y) until it meets lngBkColor, which is thus the colour of the border and
// not of the area being filled.
BOOL clsGraphicUtility::Fill(HDC hDC, int X, int Y, COLORREF lngColor, COLORREF lngBkColor) {
    ScopedBrush brush(CreateSolidBrush(lngColor));
    // Declared after the brush, so it goes first and the brush is no longer selected when it is
    // deleted.
    ScopedSelect selected(hDC, brush.Get());
    return ExtFloodFill(hDC, X, Y, lngBkColor, FLOODFILLBORDER);
}

// Expects the flag to be set, since the XOR would add it to a bare index; GetSysColorLong takes
// bare indexes.
COLORREF clsGraphicUtility::GetSysColor(COLORREF sccSysColor) {
    return ::GetSysColor(static_cast<int>(sccSysColor ^ SystemColourFlag));
}

COLORREF clsGraphicUtility::GetSysColorLong(int lngSysColor) {
    return ::GetSysColor(lngSysColor);
}

COLORREF clsGraphicUtility::SetPixel(HDC hDC, int X, int Y, COLORREF crColor) {
    return ::SetPixel(hDC, X, Y, crColor);
}

COLORREF clsGraphicUtility::GetPixel(HDC hDC, int X, int Y) {
    return ::GetPixel(hDC, X, Y);
}

// Returns a font that the caller owns, or null with the last error set when the face name is too
// long. DeleteFont can delete it, as it is not one of the copies in fonts_.
HFONT clsGraphicUtility::CreateFont(const std::wstring& Name, float Size, int Weight, bool Bold,
                                    bool Underline, bool Italic, bool StrikeOut, bool UpToDown,
                                    float Escape) {
    // The "@" selects the face with glyphs turned for vertical writing, and it counts towards the
    // length limit.
    const std::string face = ToAnsi(UpToDown ? L"@" + Name : Name);
    if (face.size() > kFaceNameBytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int pixelsPerInch = dpi_;
    if (pixelsPerInch <= 0) {
        ScopedWindowDc screen(nullptr);
        pixelsPerInch = GetDeviceCaps(screen.Get(), LOGPIXELSX);
    }

    LOGFONTA font = {};
    // A negative height asks for the character height without internal leading. Points are 72nds
    // of an inch: 9 points at 96 DPI give -12.
    font.lfHeight = -static_cast<LONG>(std::nearbyint(Size * pixelsPerInch / 72.0));
    // A nonzero Weight overrides Bold.
    font.lfWeight = Weight != 0 ? Weight : (Bold ? FW_BOLD : FW_NORMAL);
    font.lfItalic = Italic;
    font.lfUnderline = Underline;
    font.lfStrikeOut = StrikeOut;
    font.lfCharSet = DEFAULT_CHARSET;
    // Escape is in degrees and GDI wants tenths, so 45 becomes 450. UpToDown fixes the angle and
    // ignores Escape.
    const LONG angle =
        UpToDown ? kVerticalEscapement : static_cast<LONG>(std::nearbyint(Escape * 10.0f));
    font.lfEscapement = angle;
    font.lfOrientation = angle;
    // The structure was zeroed, so the byte after the longest allowed name is still the
    // terminator.
    std::memcpy(font.lfFaceName, face.data(), face.size());
    return CreateFontIndirectA(&font);
}

// Selects a copy built from the font's description, so hFont stays the caller's and may be deleted
// while the copy is in use. Returns the font selected before, or null on failure. SetPen and
// SetBrush work the same way.
HFONT clsGraphicUtility::SetFont(HDC hDC, HFONT hFont) {
    LOGFONTW description = {};
    if (GetObjectW(hFont, sizeof description, &description) == 0)
        return nullptr;
    return static_cast<HFONT>(SelectCopy(fonts_, hDC, CreateFontIndirectW(&description), OBJ_FONT));
}

HPEN clsGraphicUtility::SetPen(HDC hDC, HPEN hPen) {
    LOGPEN description = {};
    if (GetObjectW(hPen, sizeof description, &description) == 0)
        return nullptr;
    return static_cast<HPEN>(SelectCopy(pens_, hDC, CreatePenIndirect(&description), OBJ_PEN));
}

HBRUSH clsGraphicUtility::SetBrush(HDC hDC, HBRUSH hBrush) {
    LOGBRUSH description = {};
    if (GetObjectW(hBrush, sizeof description, &description) == 0)
        return nullptr;
    return static_cast<HBRUSH>(
        SelectCopy(brushes_, hDC, CreateBrushIndirect(&description), OBJ_BRUSH));
}

// Replaced copies are deleted once no surface holds them any more, at the next
// call, so the previous object returned here stays valid until then.
HGDIOBJ clsGraphicUtility::SelectCopy(CopyList& copies, HDC dc, HGDIOBJ copy, DWORD objectType) {
    // With SetFont called for A, B and C on one surface, the second call returns the copy of A and
    // moves it to replaced. The third call deletes it here, unless it has been selected again, and
    // returns the copy of B.
    DeleteUnselected(copies.replaced, objectType);
    if (!copy)
        return nullptr;
    HGDIOBJ previous = SelectObject(dc, copy);
    // The surface did not take the copy, so it is deleted at once and the lists keep their state.
    if (!previous || previous == HGDI_ERROR) {
        DeleteObject(copy);
        return nullptr;
    }
    // Not deleted yet: the handle may be the one being returned, or may still be selected into
    // another surface.
    if (copies.current.object)
        copies.replaced.push_back(copies.current);
    copies.current = {dc, copy};
    return previous;
}

void clsGraphicUtility::DeleteUnselected(std::vector<SelectedCopy>& copies, DWORD objectType) {
    // The predicate also deletes the object. std::erase_if calls it once per entry, so no handle
    // is deleted twice.
    std::erase_if(copies, [objectType](const SelectedCopy& copy) {
        if (IsSelected(copy.dc, copy.object, objectType))
            return false;
        DeleteObject(copy.object);
        return true;
    });
}

void clsGraphicUtility::DeleteAll(CopyList& copies, DWORD objectType) {
    if (copies.current.object)
        DeleteOwnCopy(copies.current.dc, copies.current.object, objectType);
    for (const SelectedCopy& copy : copies.replaced)
        DeleteOwnCopy(copy.dc, copy.object, objectType);
    // Emptying the lists makes a second call harmless.
    copies = CopyList();
}

// Null stands for the current copy, and gives FALSE when there is none. A handle found in neither
// place is taken for the caller's own object and simply deleted.
BOOL clsGraphicUtility::DeleteCopyOrObject(CopyList& copies, HGDIOBJ object, DWORD objectType) {
    if (!object || object == copies.current.object) {
        const SelectedCopy current = std::exchange(copies.current, SelectedCopy());
        return current.object ? DeleteOwnCopy(current.dc, current.object, objectType) : FALSE;
    }
    auto replaced =
        std::find_if(copies.replaced.begin(), copies.replaced.end(),
                     [object](const SelectedCopy& copy) { return copy.object == object; });
    if (replaced == copies.replaced.end())
        return DeleteObject(object);
    // Copied out first, because erase invalidates the iterator.
    const SelectedCopy copy = *replaced;
    copies.replaced.erase(replaced);
    return DeleteOwnCopy(copy.dc, copy.object, objectType);
}

BOOL clsGraphicUtility::MoveTo(HDC hDC, int X, int Y) {
    return MoveToEx(hDC, X, Y, nullptr);
}

BOOL clsGraphicUtility::LineTo(HDC hDC, int X, int Y) {
    return ::LineTo(hDC, X, Y);
}

HPEN clsGraphicUtility::CreatePen(int sPenStyle, int lngWidth, COLORREF lngColor) {
    return ::CreatePen(sPenStyle, lngWidth, lngColor);
}

HBRUSH clsGraphicUtility::CreateBrush(COLORREF lngColor) {
    return CreateSolidBrush(lngColor);
}

BOOL clsGraphicUtility::DeleteFont(HFONT hFont) {
    return DeleteCopyOrObject(fonts_, hFont, OBJ_FONT);
}

BOOL clsGraphicUtility::DeletePen(HPEN hPen) {
    return DeleteCopyOrObject(pens_, hPen, OBJ_PEN);
}

BOOL clsGraphicUtility::DeleteBrush(HBRUSH hBrush) {
    return DeleteCopyOrObject(brushes_, hBrush, OBJ_BRUSH);
}

// Works on a 32-bit copy of the rectangle: the pixels that are not background
// become half-way between themselves and ForeColor (halves rounded down).
void clsGraphicUtility::DrawSelect(HDC hDC, COLORREF ForeColor, int nX, int nY, int nWidth,
                                   int nHeight, bool UseMaskColor, COLORREF MaskColor) {
    if (nWidth <= 0 || nHeight <= 0)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = -nHeight; // top-down: row y starts at y * nWidth
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The order of declaration matters: on return the bitmap is deselected, then the surface goes,
    // then the bitmap.
    ScopedBitmap copy(CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ScopedMemoryDc surface(CreateCompatibleDC(hDC));
    if (!copy || !surface || !bits)
        return;
    ScopedSelect selected(surface.Get(), copy.Get());
    ::BitBlt(surface.Get(), 0, 0, nWidth, nHeight, hDC, nX, nY, SRCCOPY);
    // GDI may still hold the copy in its batch; it must be finished before the pixels are read
    // directly.
    GdiFlush();

    auto* pixels = static_cast<DWORD*>(bits);
    // Rows of 32-bit pixels need no padding, so the image is one unbroken run of width times
    // height.
    const size_t count = static_cast<size_t>(nWidth) * nHeight;
    // With a mask colour, every pixel of that colour is left alone, holes inside the shape
    // included. Without one, only the region connected to the edge is, so enclosed areas of the
    // same colour are tinted too.
    const std::vector<bool> background =
        UseMaskColor ? PixelsOfColour(pixels, count, ToPixel(PlainColour(MaskColor)))
                     : OuterRegion(pixels, nWidth, nHeight);
    const DWORD fore = ToPixel(PlainColour(ForeColor));
    for (size_t i = 0; i < count; ++i) {
        if (!background[i])
            pixels[i] = TintHalfWay(pixels[i], fore);
    }
    ::BitBlt(hDC, nX, nY, nWidth, nHeight, surface.Get(), 0, 0, SRCCOPY);
}

BOOL clsGraphicUtility::RoundRect(HDC hDC, int x1, int y1, int X2, int Y2, int X3, int Y3) {
    return ::RoundRect(hDC, x1, y1, X2, Y2, X3, Y3);
}

BOOL clsGraphicUtility::DrawFocusRect(HDC hDC, int X, int Y, int w, int h) {
    const RECT area = {X, Y, X + w, Y + h};
    return ::DrawFocusRect(hDC, &area);
}

// Draws a rounded box with a triangular pointer below it. fx is the distance from the box's right
// edge back to the pointer's left corner, fw the pointer's width, fh its depth, and fp how far the
// tip lies left of the right corner. With X 10, w 100, fx 30, fw 12 and fp 4, the base runs from
// 80 to 92 and the tip is at 88.
void clsGraphicUtility::DrawFukidashi(HDC hDC, int X, int Y, int w, int h, int fw, int fh, int fx,
                                      int fp, int fc, COLORREF lngLineColor, COLORREF lngBkColor) {
    const int start = X + w - fx;
    const int end = start + fw;
    // RoundRect leaves out its bottom coordinate, so the box's lowest line is one above Y + h.
    const int baseY = Y + h - 1;
    ScopedPen line = SolidPen(lngLineColor);
    ScopedBrush inside(CreateSolidBrush(lngBkColor));
    {
        ScopedSelect selectedPen(hDC, line.Get());
        ScopedSelect selectedBrush(hDC, inside.Get());
        ::RoundRect(hDC, X, Y, X + w, Y + h, fc, fc);
        const POINT pointer[3] = {{start, baseY}, {end - fp, baseY + fh}, {end, baseY}};
        Polygon(hDC, pointer, 3);
    }
    // Wipes the box's bottom edge between the pointer's base corners, so that
    // box and pointer make one outline.
    ScopedPen wipe = SolidPen(lngBkColor);
    // With a base from 80 to 92 this paints 81 to 91, so both corners keep the line colour.
    DrawPath(hDC, wipe.Get(), {{start + 1, baseY}, {end, baseY}});
}

namespace {

// The two halves of a 3D frame as bands `t` pixels wide inside the rectangle
// from (x, y) to (right, bottom), both included: the left and top edges, and
// the bottom and right edges. Where they meet at the lower left the bottom
// edge is drawn over the left one, and the top edge stops short of the right
// one, as lines of one pixel have always met.
void TopLeftBands(HDC dc, COLORREF colour, int x, int y, int right, int bottom, int t) {
    ScopedBrush brush(CreateSolidBrush(colour));
    // FillRect leaves out the right and bottom edges, hence the added ones. With x 0, right 9 and
    // t 2 the top band covers 0 to 7 and leaves 8 and 9 to the side band.
    const RECT left = {x, y, x + t, bottom + 1};
    const RECT top = {x, y, right - t + 1, y + t};
    ::FillRect(dc, &left, brush.Get());
    ::FillRect(dc, &top, brush.Get());
}

void BottomRightBands(HDC dc, COLORREF colour, int x, int y, int right, int bottom, int t) {
    ScopedBrush brush(CreateSolidBrush(colour));
    const RECT lower = {x, bottom - t + 1, right - t + 1, bottom + 1};
    const RECT side = {right - t + 1, y, right + 1, bottom + 1};
    ::FillRect(dc, &lower, brush.Get());
    ::FillRect(dc, &side, brush.Get());
}

} // namespace

// Zero or less means unset: CreateFont then takes the screen's DPI and LineWidth the design DPI.
void clsGraphicUtility::SetDpi(int dpi) {
    dpi_ = dpi;
}

int clsGraphicUtility::LineWidth() const {
    return LineWidthAt(dpi_ > 0 ? dpi_ : DesignDpi);
}

// Lines are LineWidth() pixels wide: one at 96 DPI.
void clsGraphicUtility::DrawButton(HDC hDC, int X, int Y, int w, int h, int lngStyle, bool flgPush,
                                   bool flgFocus) {
    const int t = LineWidth();
    const COLORREF highlight = ::GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF darkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    // R and B are the last pixels inside the button, as the band helpers expect. Only edges are
    // drawn; the face is left to the caller.
    int R = X + w - 1;
    int B = Y + h - 1;
    // The focus frame takes the outermost band and moves the rest inwards: at t 1, a button from 0
    // to 19 has its edges drawn from 1 to 18.
    if (flgFocus) {
        const COLORREF frame = ::GetSysColor(COLOR_WINDOWFRAME);
        TopLeftBands(hDC, frame, X, Y, R + t, B, t);
        BottomRightBands(hDC, frame, X, Y, R, B, t);
        X += t;
        Y += t;
        R -= t;
        B -= t;
    }
    // Style 0 has a single edge whose two colours swap when pushed; any other style has a double
    // one.
    if (lngStyle == 0) {
        TopLeftBands(hDC, flgPush ? shadow : highlight, X, Y, R, B, t);
        BottomRightBands(hDC, flgPush ? highlight : shadow, X, Y, R, B, t);
    } else if (!flgPush) {
        TopLeftBands(hDC, highlight, X, Y, R, B, t);
        // The inner shadow lies one band inside the dark one, which together give the raised look.
        BottomRightBands(hDC, shadow, X + t, Y + t, R - t, B - t, t);
        BottomRightBands(hDC, darkShadow, X, Y, R, B, t);
    } else {
        TopLeftBands(hDC, darkShadow, X, Y, R, B, t);
        TopLeftBands(hDC, shadow, X + t, Y + t, R - t, B - t, t);
        BottomRightBands(hDC, highlight, X, Y, R, B, t);
    }
}

void clsGraphicUtility::DrawDiggur(HDC hDC, int X, int Y, int w, int h) {
    const int t = LineWidth();
    const int R = X + w - 1;
    const int B = Y + h - 1;
    TopLeftBands(hDC, ::GetSysColor(COLOR_BTNSHADOW), X, Y, R, B, t);
    // No inner band follows at the right, so the top one is given R and not R - t. With X 0, w 20
    // and t 1 it covers 1 to 18 and meets the highlight at 19.
    TopLeftBands(hDC, ::GetSysColor(COLOR_3DDKSHADOW), X + t, Y + t, R, B - t, t);
    BottomRightBands(hDC, ::GetSysColor(COLOR_3DHILIGHT), X, Y, R, B, t);
}

// Returns the previous colour, which the caller can pass back to restore it; SetTextColor and
// SetTextAlign do likewise.
COLORREF clsGraphicUtility::SetBackColor(HDC hDC, COLORREF crColor) {
    return ::SetBkColor(hDC, crColor);
}

COLORREF clsGraphicUtility::SetTextColor(HDC hDC, COLORREF crColor) {
    return ::SetTextColor(hDC, crColor);
}

UINT clsGraphicUtility::SetTextAlign(HDC hDC, UINT wFlags) {
    return ::SetTextAlign(hDC, wFlags);
}

UINT clsGraphicUtility::GetTextAlign(HDC hDC) {
    return ::GetTextAlign(hDC);
}
