#include "progress_bar.h"

#include <algorithm>
#include <string>

namespace {

constexpr COLORREF FilledTextColor = RGB(255, 255, 0);

HFONT CreateBarFont(HDC dc) {
    int height = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       FIXED_PITCH | FF_MODERN, L"ＭＳ ゴシック");
}

} // namespace

clsProgressBar::Surface::~Surface() {
    if (!dc)
        return;
    if (originalFont)
        SelectObject(dc.Get(), originalFont);
    if (originalBitmap)
        SelectObject(dc.Get(), originalBitmap);
}

void clsProgressBar::PgbPicture(clsPictureBox& picture) {
    // A second binding starts afresh: the surfaces and the font of the first go.
    filled_.reset();
    empty_.reset();
    picture_ = &picture;
    font_.Reset(CreateBarFont(picture.Dc()));
    Prepare(filled_, picture.Dc());
    Prepare(empty_, picture.Dc());
    SetPersent(0);
}

void clsProgressBar::Prepare(std::optional<Surface>& slot, HDC like) {
    Surface& surface = slot.emplace();
    surface.dc.Reset(CreateCompatibleDC(like));
    surface.bitmap.Reset(
        CreateCompatibleBitmap(like, picture_->ScaleWidth(), picture_->ScaleHeight()));
    surface.originalBitmap = SelectObject(surface.dc.Get(), surface.bitmap.Get());
    surface.originalFont = SelectObject(surface.dc.Get(), font_.Get());
    SetBkMode(surface.dc.Get(), TRANSPARENT);
    SetTextAlign(surface.dc.Get(), GetTextAlign(surface.dc.Get()) | TA_CENTER);
}

void clsProgressBar::Paint(Surface& surface, int backgroundIndex, COLORREF textColor,
                           const std::wstring& text) const {
    RECT all = {0, 0, picture_->ScaleWidth(), picture_->ScaleHeight()};
    // System colours are looked up at every update, so a changed scheme shows.
    ScopedBrush background(CreateSolidBrush(GetSysColor(backgroundIndex)));
    FillRect(surface.dc.Get(), &all, background.Get());
    SetTextColor(surface.dc.Get(), textColor);
    TextOutW(surface.dc.Get(), picture_->ScaleWidth() / 2, 0, text.c_str(),
             static_cast<int>(text.size()));
}

void clsProgressBar::SetPersent(int lngValue) {
    if (!picture_)
        return;
    int value = std::clamp(lngValue, 0, 100);
    std::wstring text = std::to_wstring(value) + L"%";
    int width = picture_->ScaleWidth();
    int height = picture_->ScaleHeight();
    Paint(*filled_, COLOR_HIGHLIGHT, FilledTextColor, text);
    Paint(*empty_, COLOR_WINDOW, GetSysColor(COLOR_BTNTEXT), text);
    BitBlt(empty_->dc.Get(), 0, 0, value * width / 100, height, filled_->dc.Get(), 0, 0, SRCCOPY);
    BitBlt(picture_->Dc(), 0, 0, width, height, empty_->dc.Get(), 0, 0, SRCCOPY);
    picture_->Refresh();
}
