#include "icon_select.h"

#include "dpi.h"
#include "dpi_scale.h"
#include "icon_select_layout.h"
#include "icon_text.h"
#include "dialog_controls.h"
#include "resource_ids.h"

#include <windowsx.h>

#include <cstdlib>

namespace Layout = IconSelectLayout;

namespace {

constexpr int ClientWidth = 413;
constexpr int ClientHeight = 222;
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int PictureLeft = 4;
constexpr int PictureTop = 28;
constexpr int ChoiceTextBytes = 46;

using Place = ControlPlace;

// Places at 96 DPI; the controls right of the picture move with its scroll bar.
constexpr Place LabelPlace = {8, 8, 51, 12};
constexpr Place Text1Place = {64, 4, 285, 18};
constexpr Place Command1Place = {356, 4, 49, 21};
constexpr Place Command2Place = {236, 196, 81, 21};
constexpr Place Command3Place = {324, 196, 81, 21};

ControlPlace Moved(ControlPlace place, int extraX, int extraWidth) {
    place.x += extraX;
    place.width += extraWidth;
    return place;
}

} // namespace

void frmIconSelect::Load(HWND owner, const clsPath& path, const clsTargetPaths& targets) {
    if (Handle())
        return;
    owner_ = owner;
    path_ = &path;
    targets_ = &targets;
    const int dpi = DpiOfWindow(owner);
    SIZE outer = OuterSize(WindowStyle, WindowExStyle, ScaleFrom96(ClientWidth, dpi),
                           ScaleFrom96(ClientHeight, dpi), dpi);
    // Owned: no taskbar button. Placed where the system places new windows.
    CreateBound(L"KobachiIconSelect", WindowExStyle, WindowStyle, L"アイコンの選択", CW_USEDEFAULT,
                CW_USEDEFAULT, outer.cx, outer.cy, owner, nullptr);
    GU.InitGU(ScreenSurface());
    GU.SetDpi(Dpi());
    metrics_ = Layout::MetricsAt(Dpi());
    SetIconResource(IDI_PROGRAM);
    CreateControls();
    for (clsDeviceContext* image : {&IconImage, &ViewImage}) {
        image->Create(ScreenSurface(), metrics_.ImageWidth(), Layout::ImageHeight(0, metrics_));
        GU.FillRect(image->hDC, 0, 0, image->width, image->height, WindowColour());
    }
    pbMessage = L"アイコンを選択してください";
    pbAllowAssociation = false;
    ShowImages();
}

void frmIconSelect::CreateControls() {
    font_.Reset(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    HFONT font = font_.Get();
    Label1 = CreateLabel(Handle(), L"アイコン ：", LabelPlace, LabelFit::SizedToText, font);
    Text1 = CreateControl(Handle(), L"EDIT", L"", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP,
                          WS_EX_CLIENTEDGE, Text1Place, Text1Id, font);
    Command1 = CreateControl(Handle(), L"BUTTON", L"参照", BS_PUSHBUTTON | WS_TABSTOP, 0,
                             Command1Place, Command1Id, font);
    Pic1.Create(Handle(), this, Scale(PictureLeft), Scale(PictureTop), metrics_.AreaWidth,
                metrics_.AreaHeight);
    ScrollBar = CreateControl(Handle(), L"SCROLLBAR", L"", SBS_VERT, 0,
                              {PictureLeft + Layout::AreaWidth, PictureTop, 0, Layout::AreaHeight},
                              ScrollBarId, font);
    ShowWindow(ScrollBar, SW_HIDE);
    Command2 = CreateControl(Handle(), L"BUTTON", L"O K", BS_PUSHBUTTON | WS_TABSTOP, 0,
                             Command2Place, Command2Id, font);
    Command3 = CreateControl(Handle(), L"BUTTON", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 0,
                             Command3Place, Command3Id, font);
    LayOut(0);
}

// A file with more rows than the picture shows gets a scroll bar beside the
// picture; the window widens by the bar, so that the ten columns stay whole.
// `extra` is in 96-DPI pixels.
void frmIconSelect::LayOut(int extra) {
    if (extra == layoutExtra_)
        return;
    layoutExtra_ = extra;
    SIZE outer = OuterSize(WindowStyle, WindowExStyle, Scale(ClientWidth + extra),
                           Scale(ClientHeight), Dpi());
    SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveControl(Text1, Moved(Text1Place, 0, extra));
    MoveControl(Command1, Moved(Command1Place, extra, 0));
    MoveControl(Command2, Moved(Command2Place, extra, 0));
    MoveControl(Command3, Moved(Command3Place, extra, 0));
    MoveControl(ScrollBar,
                {PictureLeft + Layout::AreaWidth, PictureTop, extra, Layout::AreaHeight});
    ShowWindow(ScrollBar, extra > 0 ? SW_SHOW : SW_HIDE);
    InvalidateRect(Handle(), nullptr, TRUE);
}

// Moved to a monitor of another scale: the font, the controls and the images
// are made again for it, the icons drawn at the new size, the choice kept.
void frmIconSelect::OnDpiChanged(LPARAM suggestedRect) {
    GU.SetDpi(Dpi());
    metrics_ = Layout::MetricsAt(Dpi());
    font_.Reset(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    HFONT font = font_.Get();
    MoveLabel(Label1, LabelPlace, LabelFit::SizedToText, font);
    for (HWND control : {Text1, Command1, Command2, Command3, ScrollBar})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    Pic1.Move(Scale(PictureLeft), Scale(PictureTop), metrics_.AreaWidth, metrics_.AreaHeight);
    MoveToSuggestedRect(suggestedRect);
    const int extra = std::max(layoutExtra_, 0);
    layoutExtra_ = -1;
    LayOut(extra);
    const int topRow = TopRow;
    const std::int64_t highlighted = highlighted_;
    DrawIcons();
    ScrollTo(topRow);
    Highlight(highlighted);
}

// The picture sits in a sunken frame, as a picture box with a border does.
void frmIconSelect::PaintFrame() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    const int line = GU.LineWidth();
    GU.DrawDiggur(dc, Scale(PictureLeft) - 2 * line, Scale(PictureTop) - 2 * line,
                  metrics_.AreaWidth + Scale(std::max(layoutExtra_, 0)) + 4 * line,
                  metrics_.AreaHeight + 4 * line);
    EndPaint(Handle(), &paint);
}

void frmIconSelect::Unload() {
    DestroyBound();
    font_.Reset();
}

int frmIconSelect::CountIcons(const std::wstring& path) const {
    std::wstring file = targets_->Resolve(path);
    return pbAllowAssociation ? GetIcon.GetIconNumEx(file) : GetIcon.GetIconNum(file);
}

// The images are as high as all rows of the file; a row's icons are drawn
// when it first comes into view, so that a file with hundreds of icons opens
// as fast as one with a few.
void frmIconSelect::DrawIcons() {
    drawnCount_ = std::max(IconCount, 0);
    int height = Layout::ImageHeight(drawnCount_, metrics_);
    for (clsDeviceContext* image : {&IconImage, &ViewImage}) {
        if (image->height != height || image->width != metrics_.ImageWidth()) {
            image->Destroy();
            image->Create(ScreenSurface(), metrics_.ImageWidth(), height);
        }
    }
    GU.FillRect(IconImage.hDC, 0, 0, IconImage.width, IconImage.height, WindowColour());
    drawnRows_.assign(static_cast<size_t>(Layout::RowCount(drawnCount_)), false);
    highlighted_ = -1;
    TopRow = 0;
    UpdateScrollBar();
}

bool frmIconSelect::DrawShownRows() {
    bool drew = false;
    std::wstring file = targets_->Resolve(IconFile);
    int lastRow =
        std::min<int>(TopRow + Layout::VisibleRows, static_cast<int>(drawnRows_.size()) - 1);
    for (int row = TopRow; row <= lastRow; ++row) {
        if (drawnRows_[static_cast<size_t>(row)])
            continue;
        drawnRows_[static_cast<size_t>(row)] = true;
        drew = true;
        int end = std::min(drawnCount_, (row + 1) * Layout::Columns);
        for (int index = row * Layout::Columns; index < end; ++index) {
            Layout::Point cell = Layout::CellOrigin(index, metrics_);
            int x = cell.X + metrics_.IconInset;
            int y = cell.Y + metrics_.IconInset;
            if (pbAllowAssociation)
                GetIcon.GetIconEx(IconImage.hDC, file, index, x, y, false, metrics_.IconSize);
            else
                GetIcon.GetIcon(IconImage.hDC, file, index, x, y, false, metrics_.IconSize);
        }
    }
    return drew;
}

// ViewImage is IconImage with the chosen icon's cell tinted towards the
// highlight colour. The icons lie on the window colour, so that their soft
// edges blend with what is shown around them; the tint spares the cell's
// outer background (the window colour reaching the cell's edge), not the
// icon's own light parts. An index past the file's last icon stays the
// choice, but no cell shows it.
void frmIconSelect::ComposeView() {
    GU.BitBlt(ViewImage.hDC, 0, 0, ViewImage.width, ViewImage.height, IconImage.hDC, 0, 0, SRCCOPY);
    if (highlighted_ >= 0 && highlighted_ < drawnCount_) {
        Layout::Point cell = Layout::CellOrigin(static_cast<int>(highlighted_), metrics_);
        GU.DrawSelect(ViewImage.hDC, clsGraphicUtility::SystemColourFlag | COLOR_HIGHLIGHT, cell.X,
                      cell.Y, metrics_.CellSize, metrics_.CellSize, false, 0);
    }
}

void frmIconSelect::Highlight(std::int64_t index) {
    highlighted_ = index;
    DrawShownRows();
    ComposeView();
    ShowImages();
}

void frmIconSelect::ShowImages() {
    if (DrawShownRows())
        ComposeView();
    HDC surface = Pic1.Surface();
    GU.FillRect(surface, 0, 0, metrics_.AreaWidth, metrics_.AreaHeight, WindowColour());
    GU.BitBlt(surface, 0, 0, metrics_.AreaWidth, metrics_.AreaHeight, ViewImage.hDC, 0,
              TopRow * metrics_.CellSize, SRCCOPY);
    Pic1.Refresh();
}

COLORREF frmIconSelect::WindowColour() {
    return GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_WINDOW);
}

void frmIconSelect::ShowChoice(std::int64_t index) {
    std::wstring text =
        path_->CompactPath(IconFile, ChoiceTextBytes) + L"," + std::to_wstring(index);
    SetWindowTextW(Text1, text.c_str());
}

void frmIconSelect::UpdateScrollBar() {
    if (!Layout::Scrolls(drawnCount_)) {
        TopRow = 0;
        LayOut(0);
        return;
    }
    // The bar's width in 96-DPI pixels: the system's width at the window's DPI,
    // taken back to 96.
    LayOut(MulDiv(MetricForDpi(SM_CXVSCROLL, Dpi()), DesignDpi, Dpi()));
    TopRow = Layout::ClampTopRow(TopRow, drawnCount_);
    SCROLLINFO info = {sizeof info};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = Layout::RowCount(drawnCount_) - 1;
    info.nPage = Layout::VisibleRows;
    info.nPos = TopRow;
    SetScrollInfo(ScrollBar, SB_CTL, &info, TRUE);
}

void frmIconSelect::ScrollTo(int topRow) {
    topRow = Layout::ClampTopRow(topRow, drawnCount_);
    if (topRow == TopRow)
        return;
    TopRow = topRow;
    SetScrollPos(ScrollBar, SB_CTL, TopRow, TRUE);
    ShowImages();
}

void frmIconSelect::OnScroll(WORD request) {
    SCROLLINFO info = {sizeof info};
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(ScrollBar, SB_CTL, &info);
    switch (request) {
    case SB_LINEUP:
        ScrollTo(TopRow - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(TopRow + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(TopRow - Layout::VisibleRows);
        break;
    case SB_PAGEDOWN:
        ScrollTo(TopRow + Layout::VisibleRows);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(info.nTrackPos);
        break;
    case SB_TOP:
        ScrollTo(0);
        break;
    case SB_BOTTOM:
        ScrollTo(Layout::LastTopRow(drawnCount_));
        break;
    default:
        break;
    }
}

void frmIconSelect::DefaultIcon(const std::wstring& strIcon) {
    SelectedIcon = 1;
    // Split as every icon text of the launcher is: at the last comma followed
    // by a whole number, so that a path holding commas keeps them.
    auto source = SplitIconText(strIcon);
    if (!source) {
        SetWindowTextW(Text1, pbMessage.c_str());
        return;
    }
    IconFile = source->Path;
    SelectedIcon = std::int64_t{source->Index} + 1;
    IconCount = CountIcons(IconFile);
    DrawIcons();
    ShowChoice(SelectedIcon - 1);
    if (SelectedIcon >= 1 && SelectedIcon - 1 < IconCount)
        ScrollTo(Layout::TopRowShowing(static_cast<int>(SelectedIcon - 1), TopRow, drawnCount_));
    Highlight(SelectedIcon - 1);
}

void frmIconSelect::Show() {
    RunModal(owner_, nullptr, Placement::AsCreated);
}

void frmIconSelect::Command1Click() {
    std::wstring file = CommonDialog.ShowOpenOne();
    if (file.empty())
        return;
    IconCount = CountIcons(file);
    if (IconCount <= 0) {
        // Nothing of this file can be chosen; the icons shown stay, unclickable.
        SetWindowTextW(Text1, pbMessage.c_str());
        return;
    }
    IconFile = file;
    SelectedIcon = 1;
    ShowChoice(0);
    DrawIcons();
    Highlight(0);
}

void frmIconSelect::Command2Click() {
    if (ControlText(Text1) != pbMessage && SelectedIcon != 0)
        pbIcon = IconFile + L"," + std::to_wstring(SelectedIcon - 1);
    else
        pbIcon.clear();
    EndModal(IDOK);
}

void frmIconSelect::Command3Click() {
    pbIcon.clear();
    EndModal(IDCANCEL);
}

// The picture gets every press as a press; the second of two that come
// within the system's double-click time and rectangle is a double-click.
bool frmIconSelect::IsDoubleClick(int x, int y) {
    DWORD time = static_cast<DWORD>(GetMessageTime());
    bool doubleClick = pressCounts_ && time - lastPressTime_ <= GetDoubleClickTime() &&
                       std::abs(x - lastPress_.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                       std::abs(y - lastPress_.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    pressCounts_ = !doubleClick;
    lastPressTime_ = time;
    lastPress_ = {x, y};
    return doubleClick;
}

void frmIconSelect::PictureMouseDown(clsPictureBox&, UINT button, int x, int y) {
    bool doubleClick = button == clsPictureBox::LeftButton && IsDoubleClick(x, y);
    if (auto index = Layout::IconAt(x, y, TopRow, IconCount, metrics_)) {
        SelectedIcon = *index + 1;
        ShowChoice(*index);
        Highlight(*index);
    }
    if (doubleClick)
        Command2Click(); // the press of the double-click has made the choice
}

// The picture wants every key once a press has given it the focus; it passes
// on the two that the window needs.
void frmIconSelect::PictureKeyDown(clsPictureBox& box, UINT virtualKey) {
    if (virtualKey == VK_ESCAPE) {
        Command3Click();
    } else if (virtualKey == VK_TAB) {
        bool backwards = GetKeyState(VK_SHIFT) < 0;
        SetFocus(GetNextDlgTabItem(Handle(), box.Handle(), backwards));
    }
}

LRESULT frmIconSelect::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case Command1Id:
            Command1Click();
            break;
        case Command2Id:
            Command2Click();
            break;
        case Command3Id: // the cancel button, and Esc
            Command3Click();
            break;
        default:
            break; // IDOK from Enter among them: no button is the default one
        }
        return 0;
    case WM_CLOSE:
        Command3Click();
        return 0;
    case WM_ACTIVATE:
        // Shown again whenever the window comes back, for instance from the
        // open-file dialog. The focus goes to the window itself, as the
        // system gives it, not back to the control that had it.
        if (LOWORD(wParam) != WA_INACTIVE)
            ShowImages();
        return Default(message, wParam, lParam);
    case WM_PAINT:
        PaintFrame();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(lParam);
        return 0;
    case WM_VSCROLL:
        OnScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        ScrollTo(TopRow - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
    default:
        return ModalWindow::OnMessage(message, wParam, lParam);
    }
}
