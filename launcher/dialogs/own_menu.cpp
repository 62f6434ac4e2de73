/*
 * Turns the pop-ups under a window's menu bar into owner-drawn menus with icons and an optional
 * banner at the left. Holder::Attach records each pop-up and item and puts WindowProc in front of
 * the window's procedure; WindowProc answers measuring, drawing and access-key messages from the
 * records and passes on what it does not handle. Select has to choose a pop-up before SetItemImage
 * or SetMenuSidebar can act on it. Changes only mark a pop-up with needsRendering, and the next
 * item drawn renders its banner. Detach restores the procedure and drops the records.
 */
#include "own_menu.h"

#include "device_context.h"
#include "dpi.h"
#include "dpi_scale.h"
#include "graphic_utility.h"
#include "keyed_bitmap.h"
#include "own_menu_rules.h"
#include "scoped_handle.h"
#include "window_base.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace OwnMenu {

// The records of the attached windows, named so that Holder can hold them.
namespace parts {

using OwnMenuRules::Edge;

// The flag marks the value as an index to look up, so a stored colour of this kind is turned into
// a real one by Resolved only when it is used.
constexpr COLORREF SystemColour(int index) {
    return clsGraphicUtility::SystemColourFlag | static_cast<COLORREF>(index);
}

// One item of one of the window's pop-ups; the item's data value is the
// index of its record.
struct ItemRecord {
    // Index in WindowRecord::popups.
    int popup = 0;
    bool separator = false;
    std::wstring caption;      // the item's text; "-" for a separator
    int height = 0;            // as last measured
    int image = -1;            // index in the image stores, -1 for none
    // Only the handle is kept and SetDpi reads the picture again, so the bitmap must stay alive as
    // long as the window is attached.
    HBITMAP picture = nullptr; // the caller's picture, made into icons at each DPI
    COLORREF mask = 0;         // its transparent colour
};

// One pop-up, sub-menus included, with its banner. menuHeight and bannerImage are derived values:
// MeasureItem keeps the height up to date, and RenderBanner remakes the image when needsRendering
// is set.
struct PopupRecord {
    HMENU menu = nullptr;
    std::vector<int> items; // item record indexes by position
    bool needsRendering = false;
    BannerKind bannerKind = NoBanner;
    clsDeviceContext bannerImage; // made again whenever the menu was measured
    ScopedFont bannerFont;        // made by SetMenuSidebar
    FontDescription bannerFontDescription;
    COLORREF topColour = 0;
    COLORREF bottomColour = SystemColour(COLOR_ACTIVECAPTION);
    int bannerWidth = 0;
    int menuHeight = 0; // the measured heights of the items together
    COLORREF textColour = SystemColour(COLOR_CAPTIONTEXT);
    std::wstring bannerText;
};

// Everything kept for one attached window. Pop-ups and items refer to each other by index, and the
// menu items themselves hold such an index as their data value, so records may be added at the end
// but not removed or reordered while the window is attached.
struct WindowRecord {
    HWND window = nullptr;
    // WindowProc hands unanswered messages to this procedure, and Detach puts it back.
    WNDPROC previous = nullptr;
    Edge edge; // the system's edge sizes at the menus' DPI
    ScopedFont menuFont;
    int dpi = 96; // what the menus are measured and drawn for
    // The size asked for in Attach. Each change of DPI scales from it and not from the last scaled
    // size, so rounding does not add up.
    int imageWidth96 = 16;
    int imageHeight96 = 16;
    int imageWidth = 16; // at the menus' DPI
    int imageHeight = 16;
    // The pictures as icons of imageWidth x imageHeight, their mask colour
    // transparent, and the same with their colours inverted.
    std::vector<ScopedIcon> images;
    std::vector<ScopedIcon> invertedImages;
    std::vector<PopupRecord> popups;
    std::vector<ItemRecord> items;
    clsGraphicUtility GU;
};

// The state behind a Holder. The two current indexes are -1 when nothing is chosen. Start fills
// edge and Attach copies it into each new record, so Start has to run before the first Attach. The
// records sit behind pointers and keep their addresses when the vector grows.
struct ModuleState {
    std::vector<std::unique_ptr<WindowRecord>> windows;
    int currentWindow = -1;
    int currentPopup = -1;
    COLORREF maskColour = SystemColour(COLOR_MENU);
    Edge edge;
};

int FindWindowRecord(const ModuleState& state, HWND window) {
    auto& windows = state.windows;
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i]->window == window)
            return static_cast<int>(i);
    return -1;
}

WindowRecord* CurrentWindow(ModuleState& state) {
    if (state.currentWindow < 0 || state.currentWindow >= static_cast<int>(state.windows.size()))
        return nullptr;
    return state.windows[static_cast<size_t>(state.currentWindow)].get();
}

// Checks both indexes against the records, so callers need just one null test to learn that no
// pop-up is chosen. The pointer leads into a vector and must not be kept.
PopupRecord* CurrentPopup(ModuleState& state) {
    WindowRecord* window = CurrentWindow(state);
    int popup = state.currentPopup;
    if (!window || popup < 0 || popup >= static_cast<int>(window->popups.size()))
        return nullptr;
    return &window->popups[static_cast<size_t>(popup)];
}

COLORREF Resolved(clsGraphicUtility& gu, COLORREF colour) {
    return (colour & clsGraphicUtility::SystemColourFlag) ? gu.GetSysColor(colour) : colour;
}

NONCLIENTMETRICSW SystemFonts() {
    NONCLIENTMETRICSW metrics = {};
    // The call checks cbSize, so it has to be set first. The structure starts zeroed, which is
    // what the caller gets if the call fails.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

// The caption's size as DrawText measures it on `dc` in its current font; an
// "&" counts as a character.
SIZE MeasureText(HDC dc, const std::wstring& text) {
    // A text with a line break is measured over all its lines; without one, DT_SINGLELINE is
    // added.
    UINT format = DT_CALCRECT | DT_NOPREFIX;
    if (text.find_first_of(L"\r\n") == std::wstring::npos)
        format |= DT_SINGLELINE;
    RECT bounds = {};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds, format);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

SIZE MeasureInFont(HFONT font, const std::wstring& text) {
    HDC screen = ScreenSurface();
    ScopedSelect selected(screen, font);
    return MeasureText(screen, text);
}

std::wstring MenuItemText(HMENU menu, int position) {
    // Room for 255 characters and the closing NUL; a longer text is cut there.
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(position), text, static_cast<int>(std::size(text)),
                   MF_BYPOSITION);
    return text;
}

// The index of the item record at `position` of `popup`, found through the
// item's data value; -1 when the item is none of ours.
int ItemRecordAt(const WindowRecord& window, int popup, int position) {
    // The data value is used as an index only after several tests: the item exists, it is
    // owner-drawn, and the value lies within the records. The last line also turns away an index
    // that belongs to another pop-up.
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    if (!GetMenuItemInfoW(window.popups[static_cast<size_t>(popup)].menu,
                          static_cast<UINT>(position), TRUE, &info) ||
        !(info.fType & MFT_OWNERDRAW) || info.dwItemData >= window.items.size())
        return -1;
    int index = static_cast<int>(info.dwItemData);
    return window.items[static_cast<size_t>(index)].popup == popup ? index : -1;
}

// Adds the record of this pop-up, then those of its items in the order of their positions, and
// goes into the sub-menus last. A first pop-up with five items thus gets item records 0 to 4, and
// its first sub-menu becomes pop-up 1 with items from 5 on. The place of an item in
// PopupRecord::items therefore equals its position in the menu at this time.
void MakeOwnerDrawn(WindowRecord& window, HMENU menu) {
    const int popup = static_cast<int>(window.popups.size());
    PopupRecord record;
    record.menu = menu;
    record.topColour = window.GU.GetSysColor(SystemColour(COLOR_GRADIENTACTIVECAPTION));
    record.bannerWidth = GetSystemMetrics(SM_CYCAPTION);
    window.popups.push_back(std::move(record));

    std::vector<HMENU> children;
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
        ItemRecord item;
        item.popup = popup;
        item.separator = (info.fType & MFT_SEPARATOR) != 0;
        item.caption = item.separator ? L"-" : MenuItemText(menu, position);
        const size_t index = window.items.size();
        window.items.push_back(std::move(item));
        window.popups[static_cast<size_t>(popup)].items.push_back(static_cast<int>(index));

        // The item keeps its identifier, state and text: the text serves the
        // access keys and anyone reading the menu.
        MENUITEMINFOW change = {};
        change.cbSize = sizeof change;
        change.fMask = MIIM_FTYPE | MIIM_DATA;
        // The bit is added to the type just read, so that separators and column breaks remain what
        // they are.
        change.fType = info.fType | MFT_OWNERDRAW;
        // The system sends this value back as itemData with each request to measure or draw the
        // item, and ItemOf turns it into the record.
        change.dwItemData = index;
        SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &change);
        if (info.hSubMenu)
            children.push_back(info.hSubMenu);
    }
    for (HMENU child : children)
        MakeOwnerDrawn(window, child);
}

// A copy of `picture` with the pixels of the mask colour black, and the mask
// that is set exactly there; `invert` complements every other pixel.
// A picture of another size is first remade at width x height
// (keyed_picture.h), its mask colour kept exact.
ScopedIcon IconFromPicture(HBITMAP picture, COLORREF mask, bool invert, int width, int height) {
    // An empty icon is the answer for a null handle, for one that is no bitmap and for a failed
    // scaling; MakeItemIcons tests for it.
    BITMAP info = {};
    if (!picture || GetObjectW(picture, sizeof info, &info) == 0 || info.bmWidth <= 0)
        return ScopedIcon();
    ScopedBitmap scaled;
    if (info.bmWidth != width || std::abs(info.bmHeight) != height) {
        scaled = ScaledKeyedBitmap(picture, mask, width, height);
        if (!scaled)
            return ScopedIcon();
        picture = scaled.Get();
    }
    const int pictureWidth = width;
    const int pictureHeight = height;
    HDC screen = ScreenSurface();
    ScopedBitmap maskBitmap(CreateBitmap(width, height, 1, 1, nullptr));
    ScopedBitmap colourBitmap(CreateCompatibleBitmap(screen, width, height));
    {
        // These objects end with the block, so that the bitmaps are no longer selected into a
        // device context when CreateIconIndirect reads them.
        ScopedMemoryDc source(CreateCompatibleDC(screen));
        ScopedMemoryDc maskDc(CreateCompatibleDC(screen));
        ScopedMemoryDc colourDc(CreateCompatibleDC(screen));
        ScopedSelect sourcePicture(source.Get(), picture);
        ScopedSelect maskSelected(maskDc.Get(), maskBitmap.Get());
        ScopedSelect colourSelected(colourDc.Get(), colourBitmap.Get());
        // Pixels of the source's background colour become 1 in a one-bit copy.
        SetBkColor(source.Get(), mask);
        SetStretchBltMode(maskDc.Get(), COLORONCOLOR);
        SetStretchBltMode(colourDc.Get(), COLORONCOLOR);
        StretchBlt(maskDc.Get(), 0, 0, width, height, source.Get(), 0, 0, pictureWidth,
                   pictureHeight, SRCCOPY);
        // Inverting touches the transparent pixels too: a mask colour of RGB(255, 0, 255) becomes
        // RGB(0, 255, 0) here. The AND below makes them black in both cases, so it has to come
        // after this copy.
        StretchBlt(colourDc.Get(), 0, 0, width, height, source.Get(), 0, 0, pictureWidth,
                   pictureHeight, invert ? NOTSRCCOPY : SRCCOPY);
        // The mask's 1 turns into the background colour (black) here, its 0
        // into the text colour (white): AND clears the transparent pixels.
        SetTextColor(colourDc.Get(), RGB(255, 255, 255));
        SetBkColor(colourDc.Get(), RGB(0, 0, 0));
        BitBlt(colourDc.Get(), 0, 0, width, height, maskDc.Get(), 0, 0, SRCAND);
    }
    // An icon is drawn by ANDing the mask onto the screen and XORing the colours. Where the mask
    // is 1 and the colour black, the screen stays as it was. CreateIconIndirect copies both
    // bitmaps, so the local ones can be freed on return.
    ICONINFO icon = {};
    icon.fIcon = TRUE;
    icon.hbmMask = maskBitmap.Get();
    icon.hbmColor = colourBitmap.Get();
    return ScopedIcon(CreateIconIndirect(&icon));
}

// The item's picture as its icons at the window's image size.
bool MakeItemIcons(WindowRecord& window, ItemRecord& item) {
    // Both icons are made before either is stored, so a failure leaves the item's earlier pair
    // untouched.
    ScopedIcon icon =
        IconFromPicture(item.picture, item.mask, false, window.imageWidth, window.imageHeight);
    ScopedIcon inverted =
        IconFromPicture(item.picture, item.mask, true, window.imageWidth, window.imageHeight);
    if (!icon || !inverted)
        return false;
    // A second picture for an item replaces its first; both stores keep the
    // same indexes.
    if (item.image < 0) {
        item.image = static_cast<int>(window.images.size());
        window.images.emplace_back();
        window.invertedImages.emplace_back();
    }
    window.images[static_cast<size_t>(item.image)] = std::move(icon);
    window.invertedImages[static_cast<size_t>(item.image)] = std::move(inverted);
    window.popups[static_cast<size_t>(item.popup)].needsRendering = true;
    return true;
}

// The banner's font and width at the window's DPI: the font's points at that
// DPI, the width from the caption font's height as the system draws it.
void MakeBannerFont(const WindowRecord& window, PopupRecord& popup) {
    // Reads the pop-up's font description and text and the window's DPI and edges, so all of these
    // have to be set before the call.
    const FontDescription& font = popup.bannerFontDescription;
    LOGFONTW description = {};
    // A point is 1/72 inch: 9 points are 9 * 96 / 72 = 12 pixels at 96 DPI and 18 at 144. The
    // minus sign asks for the height of the characters without the internal leading.
    description.lfHeight = -static_cast<LONG>(std::lround(font.Size * window.dpi / 72));
    description.lfWeight = font.Weight;
    description.lfItalic = font.Italic;
    description.lfUnderline = font.Underline;
    description.lfStrikeOut = font.StrikeOut;
    description.lfCharSet = font.Charset;
    // In tenths of a degree: the text is turned by 90 degrees and runs upwards.
    description.lfEscapement = 900;
    description.lfOrientation = 900;
    lstrcpynW(description.lfFaceName, font.Name.c_str(), LF_FACESIZE);
    popup.bannerFont.Reset(CreateFontIndirectW(&description));
    // Measured in the default font of a fresh screen surface, which the
    // system makes for its own DPI.
    ScopedWindowDc screen(nullptr);
    // Brings the height from the system's DPI to the window's: 16 pixels measured at 96 become 24
    // for a window at 144.
    const int textHeight =
        MulDiv(MeasureText(screen.Get(), popup.bannerText).cy, window.dpi, SystemDpi());
    popup.bannerWidth = OwnMenuRules::BannerWidth(textHeight, window.edge);
    popup.needsRendering = true;
}

// Setting the items again makes the system measure them again.
void RemeasureItems(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_DATA;
        // Writes back the type and data value just read, so the item itself stays the same.
        if (GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            SetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    }
}

// The menu font, the edges and the pictures of a window's menus for a DPI.
void MeasureForDpi(WindowRecord& window, int dpi) {
    // Has to run before MakeItemIcons and MakeBannerFont, which read the DPI, the edges and the
    // image size set here. The icons themselves are not remade in this function.
    window.dpi = dpi;
    LOGFONTW menuFont = NonClientMetricsForDpi(dpi).lfMenuFont;
    window.menuFont.Reset(CreateFontIndirectW(&menuFont));
    window.edge = {MetricForDpi(SM_CXEDGE, dpi), MetricForDpi(SM_CYEDGE, dpi)};
    window.imageWidth = ScaleFrom96(window.imageWidth96, dpi);
    window.imageHeight = ScaleFrom96(window.imageHeight96, dpi);
}

// Paints the whole banner into an off-screen image: the colour run row by row, then the text over
// it. DrawItem calls this, and by then the system has measured the items, so menuHeight is their
// full sum. The flag is cleared before the early return, so a pop-up without a banner is not tried
// again for each item.
void RenderBanner(WindowRecord& window, PopupRecord& popup, HDC menuSurface) {
    popup.needsRendering = false;
    if (popup.bannerKind != LeftBanner || popup.menuHeight <= 0 || popup.bannerWidth <= 0)
        return;
    clsGraphicUtility& gu = window.GU;
    clsDeviceContext& image = popup.bannerImage;
    image.Create(menuSurface, popup.bannerWidth, popup.menuHeight);
    const COLORREF top = Resolved(gu, popup.topColour);
    const COLORREF bottom = Resolved(gu, popup.bottomColour);
    for (int row = 0; row < popup.menuHeight; ++row)
        gu.FillRect(image.hDC, 0, row, popup.bannerWidth, 1,
                    OwnMenuRules::BannerRowColour(top, bottom, row, popup.menuHeight));

    ScopedSelect font(image.hDC, popup.bannerFont.Get());
    SetBkMode(image.hDC, TRANSPARENT);
    gu.SetTextColor(image.hDC, Resolved(gu, popup.textColour));
    // The origin then lies on the bottom edge of the text, which is its right side once the font
    // is turned by 90 degrees.
    gu.SetTextAlign(image.hDC, TA_BOTTOM);
    const int textHeight = MeasureText(image.hDC, popup.bannerText).cy;
    const auto origin =
        OwnMenuRules::BannerTextOrigin(popup.bannerWidth, textHeight, popup.menuHeight);
    gu.TextOut(image.hDC, origin.x, origin.y, popup.bannerText);
}

// How far down the menu's items the item starts: the heights of the items
// above it. The banner's slice is taken from there, wherever the menu puts
// its items inside its window.
int OffsetInMenu(const WindowRecord& window, const PopupRecord& popup, int item) {
    // With items of height 22, 7 and 22 the third one starts at 29. The heights come from
    // MeasureItem, so they add up to the same menuHeight that the banner image was made for.
    int offset = 0;
    for (int above : popup.items) {
        if (above == item)
            break;
        offset += window.items[static_cast<size_t>(above)].height;
    }
    return offset;
}

// There are four looks: the plain icon, the inverted one for a selected item, the system's
// disabled look for a greyed one, and for an item both greyed and selected a single-colour shape
// painted with the brush. DSS_MONO is the only state here that uses the brush.
void DrawPicture(const WindowRecord& window, HDC dc, const ItemRecord& item, int left, int top,
                 int bottom, bool selected, bool greyed) {
    if (item.image < 0)
        return;
    const auto at =
        OwnMenuRules::PicturePosition(left, top, bottom, window.imageHeight, window.edge);
    const auto& store = selected && !greyed ? window.invertedImages : window.images;
    HICON icon = store[static_cast<size_t>(item.image)].Get();
    UINT state = DSS_NORMAL;
    HBRUSH brush = nullptr;
    if (greyed && selected) {
        state = DSS_MONO;
        brush = GetSysColorBrush(COLOR_GRAYTEXT); // the system's own: not freed
    } else if (greyed) {
        state = DSS_DISABLED;
    }
    DrawStateW(dc, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, at.x, at.y, window.imageWidth,
               window.imageHeight, DST_ICON | state);
}

// Relies on DrawItem having set the text colour and a transparent background on the dc. An item
// both greyed and selected is drawn in the normal state, because DrawItem has already chosen the
// grey colour for it.
void DrawCaption(const WindowRecord& window, HDC dc, const ItemRecord& item, int left, int top,
                 int bottom, bool selected, bool greyed) {
    ScopedSelect font(dc, window.menuFont.Get());
    const int textHeight = MeasureText(dc, item.caption).cy;
    const auto at = OwnMenuRules::CaptionPosition(left, top, bottom, window.imageWidth, textHeight,
                                                  window.edge);
    UINT state = greyed && !selected ? DSS_DISABLED : DSS_NORMAL;
    // DST_PREFIXTEXT shows "&" as an underline below the next character, although MeasureText
    // counts it as a character; the measured width is thus a little larger than the drawn one.
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(item.caption.c_str()),
               static_cast<WPARAM>(item.caption.size()), at.x, at.y, 0, 0, DST_PREFIXTEXT | state);
}

void DrawSeparator(WindowRecord& window, HDC dc, const RECT& area) {
    window.GU.FillRect(dc, area.left, area.top, area.right - area.left, area.bottom - area.top,
                       window.GU.GetSysColor(SystemColour(COLOR_MENU)));
    // BF_TOP draws only the upper side of the rectangle, so its top decides where the line
    // appears.
    RECT line = {area.left, OwnMenuRules::SeparatorLineTop(area.top, area.bottom), area.right,
                 area.bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
}

// Gives null for a data value beyond the records; the request then goes on to the window's
// previous procedure.
ItemRecord* ItemOf(WindowRecord& window, ULONG_PTR data) {
    return data < window.items.size() ? &window.items[data] : nullptr;
}

// Answers the system's question for an item's size and keeps the height for the banner.
// Owner-drawn controls of the window send the same message, hence the test of CtlType. The
// banner's width is part of each item's width, since each item draws its own slice of the banner.
bool MeasureItem(WindowRecord& window, MEASUREITEMSTRUCT& request) {
    ItemRecord* item = request.CtlType == ODT_MENU ? ItemOf(window, request.itemData) : nullptr;
    if (!item)
        return false;
    PopupRecord& popup = window.popups[static_cast<size_t>(item->popup)];
    const Edge edge = window.edge;
    const SIZE text = MeasureInFont(window.menuFont.Get(), item->caption);
    const int banner = popup.bannerKind == LeftBanner ? popup.bannerWidth : 0;
    request.itemWidth =
        static_cast<UINT>(OwnMenuRules::ItemWidth(window.imageWidth, text.cx, edge, banner));
    const int height = item->separator
                           ? OwnMenuRules::SeparatorHeight(edge)
                           : OwnMenuRules::ItemHeight(window.imageHeight, text.cy, edge);
    request.itemHeight = static_cast<UINT>(height);
    // Adds only the difference, so the sum stays right however often an item is measured: a first
    // height of 22 adds 22, and a later one of 33 adds 11.
    popup.menuHeight += height - item->height;
    item->height = height;
    popup.needsRendering = true;
    return true;
}

// Draws one item without counting on its neighbours, as the system may ask for a single item when
// the selection moves. The banner's slice comes first, then the background, the picture and the
// caption to its right. Background mode and text colour of the dc are put back at the end.
bool DrawItem(WindowRecord& window, const DRAWITEMSTRUCT& request) {
    ItemRecord* item = request.CtlType == ODT_MENU ? ItemOf(window, request.itemData) : nullptr;
    if (!item)
        return false;
    const int itemIndex = static_cast<int>(request.itemData);
    PopupRecord& popup = window.popups[static_cast<size_t>(item->popup)];
    clsGraphicUtility& gu = window.GU;
    HDC dc = request.hDC;
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousText = GetTextColor(dc);

    // The first item drawn after a change renders the banner for the whole menu; the following
    // ones only copy from it.
    if (popup.needsRendering)
        RenderBanner(window, popup, dc);
    RECT area = request.rcItem;
    const int height = area.bottom - area.top;
    if (popup.bannerKind == LeftBanner) {
        if (popup.bannerImage.hDC)
            gu.BitBlt(dc, area.left, area.top, popup.bannerWidth, height, popup.bannerImage.hDC, 0,
                      OffsetInMenu(window, popup, itemIndex), SRCCOPY);
        // Moves on even when there is no image to copy, because MeasureItem has counted the
        // banner's width in.
        area.left += popup.bannerWidth;
    }

    if (item->separator) {
        DrawSeparator(window, dc, area);
    } else {
        const bool selected = (request.itemState & ODS_SELECTED) != 0;
        // A disabled item that is not greyed is shown like a greyed one.
        const bool greyed = (request.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
        gu.FillRect(dc, area.left, area.top, area.right - area.left, height,
                    gu.GetSysColor(SystemColour(selected ? COLOR_HIGHLIGHT : COLOR_MENU)));
        // An unselected greyed item keeps the normal menu colour here, as DSS_DISABLED gives it
        // its look later.
        int text = COLOR_MENUTEXT;
        if (selected)
            text = greyed ? COLOR_GRAYTEXT : COLOR_HIGHLIGHTTEXT;
        gu.SetTextColor(dc, gu.GetSysColor(SystemColour(text)));
        DrawPicture(window, dc, *item, area.left, area.top, area.bottom, selected, greyed);
        DrawCaption(window, dc, *item, area.left, area.top, area.bottom, selected, greyed);
    }

    SetBkMode(dc, previousMode);
    gu.SetTextColor(dc, previousText);
    return true;
}

// The system finds an item by the access key in its text; where it leaves
// that to the owner of owner-drawn items, the captions kept here answer.
LRESULT MenuChar(const WindowRecord& window, wchar_t typed, HMENU menu) {
    for (const PopupRecord& popup : window.popups) {
        if (popup.menu != menu)
            continue;
        // Separators are skipped as matches but still counted, because MNC_EXECUTE expects the
        // position within the menu. When two captions share a key, the first one wins.
        for (size_t position = 0; position < popup.items.size(); ++position) {
            const ItemRecord& item = window.items[static_cast<size_t>(popup.items[position])];
            if (!item.separator && OwnMenuRules::ChoosesCaption(item.caption, typed))
                return MAKELRESULT(position, MNC_EXECUTE);
        }
    }
    // Cannot be mistaken for a match: MNC_EXECUTE is 2, so position 3 gives 0x20003. WindowProc
    // takes -1 as a sign to ask the previous procedure.
    return -1;
}

// The holder of a window attached, found from the window's procedure.
const wchar_t* const HolderProperty = L"KobachiOwnMenuHolder";

} // namespace parts

using namespace parts;

Holder::Holder() : state_(std::make_unique<ModuleState>()) {}

// Attached windows hold a pointer to this object as a property, so they have to be released before
// it goes. For the same reason a Holder must keep its address while windows are attached.
Holder::~Holder() {
    DetachAll();
}

void Holder::DetachAll() {
    // The handles are copied first, because Detach erases from the very vector that would
    // otherwise be walked.
    std::vector<HWND> attached;
    for (const auto& window : state_->windows)
        attached.push_back(window->window);
    for (HWND window : attached)
        Detach(window);
}

// Returns to the initial state. Calling it again later also releases the windows attached until
// then, with their pictures and banners.
void Holder::Start() {
    ModuleState& state = *state_;
    DetachAll();
    state.currentWindow = -1;
    state.currentPopup = -1;
    state.maskColour = SystemColour(COLOR_MENU);
    state.edge = {GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE)};
}

int Holder::Attach(HWND window, int imageWidth, int imageHeight) {
    ModuleState& state = *state_;
    // A window already attached is only made the current one. Replacing its procedure twice would
    // store WindowProc as its own predecessor, and passing a message on would then never end.
    if (int index = FindWindowRecord(state, window); index >= 0) {
        state.currentWindow = index;
        return index;
    }
    HMENU bar = GetMenu(window);
    if (!bar)
        return -1;

    auto record = std::make_unique<WindowRecord>();
    record->window = window;
    LOGFONTW menuFont = SystemFonts().lfMenuFont;
    record->menuFont.Reset(CreateFontIndirectW(&menuFont));
    record->dpi = SystemDpi();
    record->imageWidth96 = imageWidth;
    record->imageHeight96 = imageHeight;
    record->imageWidth = ScaleFrom96(imageWidth, record->dpi);
    record->imageHeight = ScaleFrom96(imageHeight, record->dpi);
    record->edge = state.edge;
    record->GU.InitGU(ScreenSurface());
    const int count = GetMenuItemCount(bar);
    // Entries of the bar without a pop-up are passed over, and the bar itself is still drawn by
    // the system.
    for (int position = 0; position < count; ++position)
        if (HMENU popup = GetSubMenu(bar, position))
            MakeOwnerDrawn(*record, popup);
    // Set before the procedure is replaced, as WindowProc finds its holder through this property.
    SetPropW(window, HolderProperty, this);
    record->previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc)));

    state.windows.push_back(std::move(record));
    state.currentWindow = static_cast<int>(state.windows.size()) - 1;
    state.currentPopup = -1;
    return 0;
}

// Walks down from the bar by positions: barPosition 1 with the path {3, 0} means the second menu,
// the sub-menu of its fourth item, and the sub-menu of the first item in that. The handle found
// must be among the recorded ones, so a pop-up added after Attach is not found. On failure the
// earlier choice stays in force.
bool Holder::Select(HWND window, int barPosition, std::span<const int> path) {
    const int windowIndex = FindWindowRecord(*state_, window);
    if (windowIndex < 0)
        return false;
    HMENU menu = GetSubMenu(GetMenu(window), barPosition);
    for (int position : path)
        menu = menu ? GetSubMenu(menu, position) : nullptr;
    if (!menu)
        return false;
    const auto& popups = state_->windows[static_cast<size_t>(windowIndex)]->popups;
    for (size_t i = 0; i < popups.size(); ++i) {
        if (popups[i].menu == menu) {
            state_->currentWindow = windowIndex;
            state_->currentPopup = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

COLORREF Holder::SetMaskColor(COLORREF colour) {
    // Returns the former colour, so a caller can put it back. Items that already have a picture
    // keep the mask colour stored with them.
    return std::exchange(state_->maskColour, colour);
}

int Holder::SetItemImage(int position, HBITMAP picture) {
    WindowRecord* window = CurrentWindow(*state_);
    if (!window || !CurrentPopup(*state_))
        return -1;
    const int index = ItemRecordAt(*window, state_->currentPopup, position);
    if (index < 0)
        return -1;
    ItemRecord& item = window->items[static_cast<size_t>(index)];
    // Stored even if the icons cannot be made now; SetDpi then tries again with the same picture
    // and mask.
    item.picture = picture;
    // Turned into a real colour at once, because the pixels of the picture do not follow later
    // changes of the system's colours.
    item.mask = Resolved(window->GU, state_->maskColour);
    if (!MakeItemIcons(*window, item))
        return -1; // no picture (a resource that did not load): drawn without one
    return index;
}

void Holder::SetMenuSidebar(BannerKind kind, const std::wstring& text,
                            const FontDescription& font) {
    PopupRecord* popup = CurrentPopup(*state_);
    if (!popup)
        return;
    popup->needsRendering = true;
    popup->bannerKind = kind;
    popup->bannerFontDescription = font;
    popup->bannerText = text;
    // Comes after the font description and text are stored, since it reads both, and before the
    // items are measured again, since it sets the width that enters into theirs.
    MakeBannerFont(*CurrentWindow(*state_), *popup);
    RemeasureItems(popup->menu);
}

void Holder::SetDpi(int dpi) {
    for (const auto& window : state_->windows) {
        if (window->dpi == dpi)
            continue;
        // The new sizes come first, then the icons and banner fonts made from them, and last the
        // measuring of the items, which uses both the sizes and the banner width.
        MeasureForDpi(*window, dpi);
        for (ItemRecord& item : window->items)
            if (item.picture)
                MakeItemIcons(*window, item);
        for (PopupRecord& popup : window->popups) {
            if (popup.bannerKind == LeftBanner)
                MakeBannerFont(*window, popup);
            popup.needsRendering = true;
            RemeasureItems(popup.menu);
        }
    }
}

void Holder::Detach(HWND window) {
    ModuleState& state = *state_;
    const int index = FindWindowRecord(state, window);
    if (index < 0)
        return;
    WindowRecord& record = *state.windows[static_cast<size_t>(index)];
    // The procedure goes back while the record still exists, as the erase below destroys it
    // together with its icons and fonts. IsWindow guards against a window that has been destroyed
    // in the meantime.
    if (IsWindow(window) && record.previous)
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(record.previous));
    if (IsWindow(window))
        RemovePropW(window, HolderProperty);
    state.windows.erase(state.windows.begin() + index);
    // Erasing moves the later records down by one, so an index kept from before could point to the
    // wrong window. A new Select is needed after each Detach.
    state.currentWindow = -1;
    state.currentPopup = -1;
}

LRESULT CALLBACK Holder::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The system calls this as a plain function without an object, so the holder is taken from the
    // window's property and the record from the holder's list. If either is not there, the default
    // procedure answers.
    auto* holder = static_cast<Holder*>(GetPropW(window, HolderProperty));
    const int index = holder ? FindWindowRecord(*holder->state_, window) : -1;
    if (index < 0)
        return DefWindowProcW(window, message, wParam, lParam);
    WindowRecord& record = *holder->state_->windows[static_cast<size_t>(index)];
    // Copied out of the record because Detach, called for WM_NCDESTROY, destroys the record while
    // the message still has to be passed on below.
    const WNDPROC previous = record.previous;
    switch (message) {
    case WM_MEASUREITEM:
        if (MeasureItem(record, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        // For WM_DRAWITEM a wParam of 0 means that a menu sent it; other values are the
        // identifiers of controls, whose messages go to the previous procedure.
        if (wParam == 0 && DrawItem(record, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_MENUCHAR: {
        LRESULT chosen =
            MenuChar(record, static_cast<wchar_t>(LOWORD(wParam)), reinterpret_cast<HMENU>(lParam));
        if (chosen != -1)
            return chosen;
        break;
    }
    case WM_NCDESTROY:
        // A window destroyed while attached is detached on its way out.
        holder->Detach(window);
        break;
    default:
        break;
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

} // namespace OwnMenu
