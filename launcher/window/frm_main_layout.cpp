// frmMain: the window's geometry. A title strip of four controls over a grid
// of ButtonX × ButtonY cells of 56 pixels, all inside the background Pic2.

#include "frm_main.h"

#include "dialog_controls.h"
#include "save_failure.h"
#include "settings.h"
#include "ui_thread_ole.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

void frmMain::UpdateGeometry() {
    geometry_ = MainWindowAt(dpi_, Settings.ButtonX, Settings.ButtonY);
}

// The outer size comes from the frame and caption the system draws at the
// window's DPI, so that the client area is width x height whatever they are.
void frmMain::SizeWindow(int width, int height) {
    SetClientSize(width, height);
}

void frmMain::FitWindowToGrid() {
    PartSize client =
        geometry_.ClientSize(Settings.AdjustWindow == 1, Settings.AdjustX, Settings.AdjustY);
    SizeWindow(client.Width, client.Height);
}

// The grid takes as many whole cells as the new client area holds; the window
// then snaps to that grid.
void frmMain::OnResized() {
    if (!ResizeEnabled)
        return;
    RECT client = {};
    GetClientRect(Handle(), &client);
    PartSize grid = GridForClient(dpi_, client.right - client.left, client.bottom - client.top);
    int columns = grid.Width;
    int rows = grid.Height;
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

// Both grid images are made at start for the grid loaded; a resize makes new
// ones only when the grid's size changed.
namespace {
void SizeImage(clsDeviceContext& image, int width, int height) {
    if (image.width != width || image.height != height)
        image.Resize(width, height);
}
} // namespace

void frmMain::PrepareGridImage() {
    int width = GridWidth() + 1;
    int height = GridHeight() + 1;
    SizeImage(GridImage, width, height);
    GU.FillRect(GridImage.hDC, 0, 0, width, height, ButtonFaceColour());
    GU.SetFont(GridImage.hDC, CaptionFont.Get());
    GU.SetBackColor(GridImage.hDC, ButtonFaceColour());
    GU.SetTextAlign(GridImage.hDC, GU.GetTextAlign(GridImage.hDC) | TA_CENTER);
}

void frmMain::DrawSunkenFrame(const clsPictureBox& control) {
    PartRect frame = geometry_.SunkenFrameAround(
        {control.Left(), control.Top(), control.Width(), control.Height()});
    GU.DrawDiggur(Pic2.Surface(), frame.Left, frame.Top, frame.Width, frame.Height);
}

void frmMain::CreateFonts() {
    CaptionFont.Reset(
        GU.CreateFont(L"ＭＳ Ｐゴシック", 8, 400, false, false, false, false, false, 0));
    TitleFont.Reset(
        GU.CreateFont(L"ＭＳ Ｐゴシック", 9, FW_BOLD, true, false, false, false, false, 0));
}

// The raised frame and the pressed frame with its focus rectangle, side by
// side on the key colour, ready to be laid over a cell.
void frmMain::CreateFrameImage() {
    const int cell = geometry_.Cell;
    FrameImage.Destroy();
    // The frames of a cell: raised, pressed, and raised with the keyboard's selection.
    FrameImage.Create(ScreenSurface(), 3 * cell + 1, cell + 1);
    GU.FillRect(FrameImage.hDC, 0, 0, 3 * cell + 1, cell + 1, 0xFF10FF);
    GU.DrawButton(FrameImage.hDC, 0, 0, cell, cell, 1, false, false);
    GU.DrawButton(FrameImage.hDC, cell, 0, cell, cell, 1, true, true);
    GU.DrawButton(FrameImage.hDC, 2 * cell, 0, cell, cell, 1, false, true);
    GU.TransFastStart(FrameImage.hDC, 3 * cell + 1, cell + 1, 0xFF10FF);
}

void frmMain::CreateDrawingResources() {
    GU.InitGU(ScreenSurface());
    GU.SetDpi(dpi_);
    CreateFonts();

    GridImage.Create(ScreenSurface(), GridWidth() + 1, GridHeight() + 1);
    ComposedImage.Create(ScreenSurface(), GridWidth() + 1, GridHeight() + 1);
    PrepareGridImage();
    CreateFrameImage();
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
    const MainWindowGeometry& g = geometry_;
    auto create = [this](clsPictureBox& box, HWND parent, const PartRect& place,
                         clsPictureBox::Image image = clsPictureBox::Image::Own) {
        box.Create(parent, this, place.Left, place.Top, place.Width, place.Height, image);
    };
    create(Pic2, Handle(), g.Background);
    create(Pic3, Pic2.Handle(), g.Title);
    create(Pic4, Pic2.Handle(), g.Arrows);
    create(Pic6, Pic2.Handle(), g.Settings);
    create(Pic5, Pic2.Handle(), g.Pin);
    // The grid shows the composed image (PicturePaint), never an image of its own.
    create(Pic1, Pic2.Handle(), g.Grid, clsPictureBox::Image::PaintedByOwner);

    dropTarget_ = std::make_unique<clsGridDropTarget>(
        Pic1.Handle(), [this](POINT point, const std::wstring& path) { DropFiles(point, path); });

    ResizeEnabled = false;
    PartSize client = g.ClientSize(false, 0, 0);
    SizeWindow(client.Width, client.Height);
    ResizeEnabled = true;
}

// Every control at its place and size for the grid and the DPI.
void frmMain::PlaceControls() {
    const MainWindowGeometry& g = geometry_;
    for (auto [box, place] :
         {std::pair{&Pic2, g.Background}, std::pair{&Pic3, g.Title}, std::pair{&Pic4, g.Arrows},
          std::pair{&Pic6, g.Settings}, std::pair{&Pic5, g.Pin}, std::pair{&Pic1, g.Grid}})
        box->Move(place.Left, place.Top, place.Width, place.Height);
}

void frmMain::LayOut() {
    UpdateGeometry();
    int g = GridWidth();
    int h = GridHeight();

    PrepareGridImage();
    SizeImage(ComposedImage, g + 1, h + 1);
    GU.FillRect(ComposedImage.hDC, 0, 0, g + 1, h + 1, ButtonFaceColour());

    PlaceControls();
    GU.FillRect(Pic2.Surface(), 0, 0, Pic2.Width(), Pic2.Height(), ButtonFaceColour());
    DrawSunkenFrame(Pic1);

    ResizeEnabled = false;
    FitWindowToGrid();
    ResizeEnabled = true;

    GU.FillRect(Pic3.Surface(), 0, 0, Pic3.Width(), Pic3.Height(), ButtonFaceColour());
    GU.SetFont(Pic3.Surface(), TitleFont.Get());
    GU.SetBackColor(Pic3.Surface(), ButtonFaceColour());
    GU.SetTextAlign(Pic3.Surface(), GU.GetTextAlign(Pic3.Surface()) | TA_CENTER);
    DrawSunkenFrame(Pic3);

    DrawSunkenFrame(Pic4);

    const int picture = geometry_.PictureSize;
    GU.FillRect(Pic5.Surface(), 0, 0, Pic5.Width(), Pic5.Height(), ButtonFaceColour());
    GU.TransBlt(Pic5.Surface(), 0, 0, picture, picture, picClip.hDC, 0, 0, RGB(192, 192, 192));

    GU.FillRect(Pic6.Surface(), 0, 0, Pic6.Width(), Pic6.Height(), ButtonFaceColour());
    GU.SetFont(Pic6.Surface(), TitleFont.Get());
    GU.SetBackColor(Pic6.Surface(), ButtonFaceColour());
    GU.SetTextAlign(Pic6.Surface(), GU.GetTextAlign(Pic6.Surface()) | TA_CENTER);
    DrawSunkenFrame(Pic6);

    Pic2.Refresh();
    Pic5.Refresh();
    Pic6.Refresh();
}

// Moved to a monitor of another scale (or told so): everything is made again
// for the new DPI, the window takes the place the system suggests and snaps
// to the grid there, and the page is drawn anew, from the icon strip of the
// new size; a search that shows results keeps its line and shows them anew.
void frmMain::OnDpiChanged(int dpi, LPARAM suggestedRect) {
    if (dpi == dpi_)
        return;
    dpi_ = dpi;
    GU.SetDpi(dpi_);
    UpdateGeometry();
    CreateFonts();
    CreateFrameImage();
    LoadPictures();
    SelectPinPicture();
    ResizeEnabled = false;
    MoveToSuggestedRect(suggestedRect);
    ResizeEnabled = true;
    LayOut();
    SetWindowIcons();
    if (ShowsResults()) {
        ShowStoreChange(); // the results again, their icons from the strips of the new size
        return;
    }
    LoadShellData();
    ShowPage();
}

bool frmMain::SaveGridSize() {
    if (launcher_.SaveSettingsFields({&SettingsRecord::ButtonX, &SettingsRecord::ButtonY}))
        return true;
    ReportSaveFailure(Handle(), launcher_.SettingsIni, L"ボタンの列と行の数");
    return false;
}
