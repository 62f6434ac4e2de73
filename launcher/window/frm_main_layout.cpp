// frmMain: the window's geometry. A title strip of four controls over a grid
// of ButtonX × ButtonY cells of 56 pixels, all inside the background Pic2.

#include "frm_main.h"

#include "dialog_controls.h"
#include "save_failure.h"
#include "settings.h"
#include "ui_thread_ole.h"

#include <commctrl.h>

#include <algorithm>

namespace {
constexpr int MinColumns = 4;
constexpr int MinRows = 1;
} // namespace

int frmMain::GridWidth() const {
    return Settings.ButtonX * CellSize;
}

int frmMain::GridHeight() const {
    return Settings.ButtonY * CellSize;
}

void frmMain::SizeWindow(int width, int height) {
    int caption = GetSystemMetrics(SM_CYCAPTION);
    int borderX = GetSystemMetrics(SM_CXBORDER);
    int borderY = GetSystemMetrics(SM_CYBORDER);
    int outerWidth = width + 2 * borderX + 9;
    int outerHeight = height + caption + 2 * borderY + 36;
    SetWindowPos(Handle(), nullptr, 0, 0, outerWidth, outerHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmMain::FitWindowToGrid() {
    if (Settings.AdjustWindow == 1)
        SizeWindow(GridWidth() + Settings.AdjustX, GridHeight() + Settings.AdjustY);
    else
        SizeWindow(GridWidth(), GridHeight());
}

// The grid takes as many whole cells as the new window size holds; the window
// then snaps to that grid.
void frmMain::OnResized() {
    if (!ResizeEnabled)
        return;
    RECT bounds = {};
    GetWindowRect(Handle(), &bounds);
    int columns =
        std::max(MinColumns, static_cast<int>((bounds.right - bounds.left - 8) / CellSize));
    int rows =
        std::max(MinRows, static_cast<int>((bounds.bottom - bounds.top - StripHeight) / CellSize));
    KeepGridInRange(columns, rows);
    if (columns != Settings.ButtonX || rows != Settings.ButtonY) {
        Settings.ButtonX = columns;
        Settings.ButtonY = rows;
        LayOut();
        SaveGridSize();
        LoadShellData();
        ShowPage();
    }
    ResizeEnabled = false;
    FitWindowToGrid();
    ResizeEnabled = true;
}

void frmMain::PrepareGridImage() {
    int width = GridWidth() + 1;
    int height = GridHeight() + 1;
    GridImage.Resize(width, height);
    GU.FillRect(GridImage.hDC, 0, 0, width, height, ButtonFaceColour());
    GU.SetFont(GridImage.hDC, CaptionFont.Get());
    GU.SetBackColor(GridImage.hDC, ButtonFaceColour());
    GU.SetTextAlign(GridImage.hDC, GU.GetTextAlign(GridImage.hDC) | TA_CENTER);
}

void frmMain::DrawSunkenFrame(const clsPictureBox& control) {
    GU.DrawDiggur(Pic2.Surface(), control.Left() - 2, control.Top() - 2, control.Width() + 3,
                  control.Height() + 3);
}

void frmMain::CreateDrawingResources() {
    GU.InitGU(ScreenSurface());
    CaptionFont.Reset(
        GU.CreateFont(L"ＭＳ Ｐゴシック", 8, 400, false, false, false, false, false, 0));
    TitleFont.Reset(
        GU.CreateFont(L"ＭＳ Ｐゴシック", 9, FW_BOLD, true, false, false, false, false, 0));

    GridImage.Create(ScreenSurface(), GridWidth() + 1, GridHeight() + 1);
    ComposedImage.Create(ScreenSurface(), GridWidth() + 1, GridHeight() + 1);
    PrepareGridImage();

    // The frames of a cell: raised, pressed, and raised with the keyboard's selection.
    FrameImage.Create(ScreenSurface(), 3 * CellSize + 1, CellSize + 1);
    GU.FillRect(FrameImage.hDC, 0, 0, 3 * CellSize + 1, CellSize + 1, 0xFF10FF);
    GU.DrawButton(FrameImage.hDC, 0, 0, CellSize, CellSize, 1, false, false);
    GU.DrawButton(FrameImage.hDC, CellSize, 0, CellSize, CellSize, 1, true, true);
    GU.DrawButton(FrameImage.hDC, 2 * CellSize, 0, CellSize, CellSize, 1, false, true);
    GU.TransFastStart(FrameImage.hDC, 3 * CellSize + 1, CellSize + 1, 0xFF10FF);

    LoadPictures();
}

// The common controls (and with them the tooltips of the pin and the grid)
// are not needed for the first paint; loading them costs about 2 MB, so they
// come with the first input.
void frmMain::PrepareForInput() {
    readyForInput_ = true;
    UiThreadOle::Ensure();
    pinTooltip_ = CreateTooltip(Pic5, L"常に前に表示");
    gridTooltip_ = CreateTooltip(Pic1, L"");
}

// A tooltip window showing `text` while the pointer rests on `control`.
HWND frmMain::CreateTooltip(const clsPictureBox& control, const wchar_t* text) {
    HWND tooltip = CreateTooltipWindow(Handle());
    TTTOOLINFOW tool = {sizeof tool};
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    tool.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return tooltip;
}

void frmMain::CreateControls() {
    int g = GridWidth();
    int h = GridHeight();
    Pic2.Create(Handle(), this, 0, 0, g + 4, h + 56);
    Pic3.Create(Pic2.Handle(), this, 2, 3, g / 2, StripHeight);
    Pic4.Create(Pic2.Handle(), this, g / 2 + 6, 3, 32, StripHeight);
    Pic6.Create(Pic2.Handle(), this, g - 68, 3, 44, StripHeight);
    Pic5.Create(Pic2.Handle(), this, g - 18, 4, 20, 20);
    // The grid shows the composed image (PicturePaint), never an image of its own.
    Pic1.Create(Pic2.Handle(), this, 2, 28, g, h, clsPictureBox::Image::PaintedByOwner);

    dropTarget_ = std::make_unique<clsGridDropTarget>(
        Pic1.Handle(), [this](POINT point, const std::wstring& path) { DropFiles(point, path); });

    ResizeEnabled = false;
    SizeWindow(g, h);
    ResizeEnabled = true;
}

void frmMain::LayOut() {
    int g = GridWidth();
    int h = GridHeight();

    PrepareGridImage();
    ComposedImage.Resize(g + 1, h + 1);
    GU.FillRect(ComposedImage.hDC, 0, 0, g + 1, h + 1, ButtonFaceColour());

    Pic1.Resize(g, h);
    Pic2.Resize(2 * Pic1.Left() + g, 2 * Pic1.Top() + h);
    GU.FillRect(Pic2.Surface(), 0, 0, Pic2.Width(), Pic2.Height(), ButtonFaceColour());
    DrawSunkenFrame(Pic1);

    ResizeEnabled = false;
    FitWindowToGrid();
    ResizeEnabled = true;

    Pic3.Resize(g / 2, Pic3.Height());
    GU.FillRect(Pic3.Surface(), 0, 0, Pic3.Width(), Pic3.Height(), ButtonFaceColour());
    GU.SetFont(Pic3.Surface(), TitleFont.Get());
    GU.SetBackColor(Pic3.Surface(), ButtonFaceColour());
    GU.SetTextAlign(Pic3.Surface(), GU.GetTextAlign(Pic3.Surface()) | TA_CENTER);
    DrawSunkenFrame(Pic3);

    Pic4.MoveTo(3 * Pic3.Left() + g / 2, Pic4.Top());
    DrawSunkenFrame(Pic4);

    Pic5.MoveTo(Pic1.Left() + g - Pic5.Width(), Pic5.Top());
    GU.FillRect(Pic5.Surface(), 0, 0, Pic5.Width(), Pic5.Height(), ButtonFaceColour());
    GU.TransBlt(Pic5.Surface(), 0, 0, 16, 16, picClip.hDC, 0, 0, RGB(192, 192, 192));

    Pic6.MoveTo(Pic5.Left() - Pic6.Width() - 3 * Pic3.Left(), Pic6.Top());
    GU.FillRect(Pic6.Surface(), 0, 0, Pic6.Width(), Pic6.Height(), ButtonFaceColour());
    GU.SetFont(Pic6.Surface(), TitleFont.Get());
    GU.SetBackColor(Pic6.Surface(), ButtonFaceColour());
    GU.SetTextAlign(Pic6.Surface(), GU.GetTextAlign(Pic6.Surface()) | TA_CENTER);
    DrawSunkenFrame(Pic6);

    Pic2.Refresh();
    Pic5.Refresh();
    Pic6.Refresh();
}

bool frmMain::SaveGridSize() {
    if (launcher_.SaveSettingsFields({&SettingsRecord::ButtonX, &SettingsRecord::ButtonY}))
        return true;
    ReportSaveFailure(Handle(), launcher_.SettingsIni, L"ボタンの列と行の数");
    return false;
}
