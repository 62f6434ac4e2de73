/*
 * Draws a percentage bar from two off-screen images. Binding a picture box creates the images and
 * the font and draws 0; after that each new value repaints both images, joins them and copies the
 * result to the box. The box is not owned and must outlive its use here.
 */
#include "progress_bar.h"

#include "dpi.h"

#include <algorithm>

namespace {

constexpr COLORREF SystemHighlight = 0x8000000D;
constexpr COLORREF SystemWindow = 0x80000005;
constexpr COLORREF SystemButtonText = 0x80000012;
// Used as it is, while the three system values above pass through gu_.GetSysColor before they
// reach GDI.
constexpr COLORREF FilledTextColor = 0xFFFF; // yellow
constexpr UINT CentredText = 6;              // TA_CENTER

} // namespace

clsProgressBar::~clsProgressBar() {
    filled_.Destroy();
    empty_.Destroy();
}

void clsProgressBar::PgbPicture(clsPictureBox& picture) {
    picture_ = &picture;
    const int width = picture.Width();
    const int height = picture.Height();
    gu_.InitGU(picture.Surface());
    // Must come before CreateFont, which sizes the font for this DPI.
    gu_.SetDpi(DpiOfWindow(picture.Handle())); // the font's size at the window's DPI
    filled_.Create(picture.Surface(), width, height);
    empty_.Create(picture.Surface(), width, height);

    font_.Reset(gu_.CreateFont(L"ＭＳ ゴシック", 10, 0, false, false, false, false, false, 0));
    for (clsDeviceContext* surface : {&filled_, &empty_}) {
        gu_.SetFont(surface->hDC, font_.Get());
        gu_.SetTextAlign(surface->hDC, gu_.GetTextAlign(surface->hDC) | CentredText);
    }
    SetPersent(0);
}

void clsProgressBar::Paint(clsDeviceContext& surface, COLORREF background, COLORREF text,
                           const std::wstring& value) {
    // System colours are looked up at every update, so a changed scheme shows.
    COLORREF fill = gu_.GetSysColor(background);
    // The text's own background takes the fill colour, so no box shows around the digits.
    gu_.SetBackColor(surface.hDC, fill);
    gu_.SetTextColor(surface.hDC, text);
    gu_.FillRect(surface.hDC, 0, 0, picture_->Width(), picture_->Height(), fill);
    // With centred alignment x is the middle of the text, not its left edge.
    gu_.TextOut(surface.hDC, picture_->Width() / 2, 0, value);
}

void clsProgressBar::SetPersent(int lngValue) {
    if (!picture_)
        return;
    const int value = std::clamp(lngValue, 0, 100);
    value_ = value;
    const std::wstring text = std::to_wstring(value) + L"%";
    const int width = picture_->Width();
    const int height = picture_->Height();
    Paint(filled_, SystemHighlight, FilledTextColor, text);
    // Repainted in full each time, because the copy below has overwritten its left part with the
    // previous value.
    Paint(empty_, SystemWindow, gu_.GetSysColor(SystemButtonText), text);
    // Multiplying first keeps the integer division exact enough: 35 on a width of 200 gives 70
    // pixels, where 35 / 100 would give 0.
    gu_.BitBlt(empty_.hDC, 0, 0, value * width / 100, height, filled_.hDC, 0, 0, SRCCOPY);
    gu_.BitBlt(picture_->Surface(), 0, 0, width, height, empty_.hDC, 0, 0, SRCCOPY);
    picture_->Refresh();
}
