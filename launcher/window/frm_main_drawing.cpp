// frmMain: drawing the page shown and the title strip. Everything is drawn
// off-screen first; the grid reaches the screen in one copy (ShowGrid).

#include "frm_main.h"

#include "dpi_scale.h"
#include "icon_cache.h"
#include "keyed_bitmap.h"
#include "resource_ids.h"

#include <utility>

namespace {

constexpr COLORREF PictureKey = RGB(192, 192, 192);
constexpr int Thick = 1;
constexpr int Flat = 0;

} // namespace

// The pictures at the window's DPI: at 96 DPI as they are kept, at any other
// scale remade from them (keyed_picture.h).
void frmMain::LoadPictures() {
    const int picture = geometry_.PictureSize;
    for (auto [image, id] : {std::pair{&picOn, IDB_PIN_ON}, std::pair{&picOff, IDB_PIN_OFF},
                             std::pair{&picL, IDB_ARROW_LEFT}, std::pair{&picR, IDB_ARROW_RIGHT}})
        LoadKeyedResourcePicture(*image, id, PictureKey, picture, picture);
    LoadKeyedResourcePicture(NonePic, IDB_MISSING_TARGET, PictureKey, geometry_.IconSize,
                             geometry_.IconSize);
    picClip.Destroy();
    picClip.Create(ScreenSurface(), geometry_.Pin.Width, geometry_.Pin.Height);
}

void frmMain::FreeDrawingResources() {
    CaptionFont.Reset();
    TitleFont.Reset();
    GU.TransFastEnd();
}

void frmMain::PaintAllParts() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint); // over the controls too, which a show leaves valid
    RECT client = {};
    GetClientRect(Handle(), &client);
    const int left = Pic2.Left();
    const int top = Pic2.Top();
    ExcludeClipRect(dc, left, top, left + Pic2.Width(), top + Pic2.Height());
    GU.FillRect(dc, 0, 0, client.right, client.bottom, ButtonFaceColour());
    SelectClipRgn(dc, nullptr);
    GU.BitBlt(dc, left, top, Pic2.Width(), Pic2.Height(), Pic2.Surface(), 0, 0, SRCCOPY);
    for (const clsPictureBox* part : {&Pic3, &Pic4, &Pic6, &Pic5})
        GU.BitBlt(dc, left + part->Left(), top + part->Top(), part->Width(), part->Height(),
                  part->Surface(), 0, 0, SRCCOPY);
    GU.BitBlt(dc, left + Pic1.Left(), top + Pic1.Top(), Pic1.Width(), Pic1.Height(),
              ComposedImage.hDC, 0, 0, SRCCOPY);
    EndPaint(Handle(), &paint);
}

void frmMain::ShowGrid() {
    HDC dc = GetDC(Pic1.Handle());
    ComposedImage.BitBlt(dc, 0, 0, ComposedImage.width, ComposedImage.height, ComposedImage.hDC, 0,
                         0, SRCCOPY);
    ReleaseDC(Pic1.Handle(), dc);
}

// The cell of the keyboard selection has the raised frame of a default
// button, with a focus rectangle inside it.
void frmMain::DrawCellRaised(int column, int row) {
    const int cell = geometry_.Cell;
    int x = geometry_.CellLeft(column);
    int y = geometry_.CellTop(row);
    bool selected = keyboardCell_ == column + row * Settings.ButtonX;
    GU.BitBlt(ComposedImage.hDC, x, y, cell, cell, GridImage.hDC, x, y, SRCCOPY);
    GU.TransFast(ComposedImage.hDC, x, y, cell, cell, selected ? 2 * cell : 0, 0);
    if (selected) {
        const int inset = ScaleFrom96(4, dpi_);
        GU.DrawFocusRect(ComposedImage.hDC, x + inset, y + inset, cell - 2 * inset,
                         cell - 2 * inset);
    }
}

// A cell whose content changed, drawn pressed while the left button holds it.
void frmMain::RedrawCell(int column, int row) {
    if (PressCell && *PressCell == Cell{column, row} && HoverCell == PressCell &&
        GetKeyState(VK_LBUTTON) < 0)
        DrawCellPressed(column, row);
    else
        DrawCellRaised(column, row);
}

void frmMain::DrawAllCellsRaised() {
    for (int row = 0; row < Settings.ButtonY; ++row)
        for (int column = 0; column < Settings.ButtonX; ++column)
            DrawCellRaised(column, row);
}

// The cell's content moves right and down by a frame line.
void frmMain::DrawCellPressed(int column, int row) {
    const int cell = geometry_.Cell;
    const int shift = geometry_.Line;
    int x = geometry_.CellLeft(column);
    int y = geometry_.CellTop(row);
    GU.BitBlt(ComposedImage.hDC, x + shift, y + shift, cell - 2 * shift, cell - 2 * shift,
              GridImage.hDC, x, y, SRCCOPY);
    GU.TransFast(ComposedImage.hDC, x, y, cell, cell, cell, 0);
}

// Whether a slot's target counts as missing for the drawing: with the
// existence check on, by the last answer learnt for it; until one comes, the
// target counts as there.
bool frmMain::DrawsAsMissing(const ShellData& record) const {
    return Settings.ExistCeck != 0 && existence_ &&
           existence_->Known(TargetOf(record)).value_or(true) == false;
}

// The icon of an occupied slot at its place on the grid surface, which holds
// the button face there. An icon the strip cannot give is taken from its
// file once the target is known to be there: with the existence check on,
// that waits for the check's answer, so that the strip keeps no cell for a
// target that turns out to be missing.
void frmMain::DrawSlotIcon(int slot, bool missing, bool answered, bool& stripChanged) {
    const ShellData& record = ShellDataList[static_cast<size_t>(slot)];
    const int iconSize = geometry_.IconSize;
    int iconX = geometry_.CellLeft(slot % Settings.ButtonX) + geometry_.IconLeft;
    int iconY = geometry_.CellTop(slot / Settings.ButtonX) + geometry_.IconTop;
    DrawnIcon& drawn = drawnIcons_[static_cast<size_t>(slot)];
    if (missing) {
        GU.TransBlt(GridImage.hDC, iconX, iconY, iconSize, iconSize, NonePic.hDC, 0, 0, PictureKey);
        drawn = DrawnIcon::Missing;
    } else if (!strip_.Rebuilding && IconCache::HasUsableCell(strip_, slot)) {
        IconCache::DrawCell(strip_, slot, GridImage.hDC, iconX, iconY);
        drawn = DrawnIcon::Icon;
    } else if (answered || Settings.ExistCeck == 0) {
        // A rebuilt strip, or a cell that the strip cannot give (too narrow a
        // strip, a cell never written): the button's own icon, kept in the cell.
        GetIcon.GetIconFromCommand(GridImage.hDC, launcher_.Targets.ResolveIconText(record.Icon),
                                   iconX, iconY, false, iconSize);
        if (IconCache::StoreCell(strip_, slot, GridImage.hDC, iconX, iconY,
                                 Settings.ButtonX * Settings.ButtonY))
            stripChanged = true;
        drawn = DrawnIcon::Icon;
    } else {
        drawn = DrawnIcon::None;
    }
}

void frmMain::DrawSlot(int column, int row, bool& stripChanged) {
    int slot = column + row * Settings.ButtonX;
    const ShellData& record = ShellDataList[static_cast<size_t>(slot)];
    if (!record.Existence)
        return;
    DrawSlotIcon(slot, DrawsAsMissing(record), false, stripChanged);
    GU.TextOut(GridImage.hDC, geometry_.CellLeft(column) + geometry_.CaptionCentre,
               geometry_.CellTop(row) + geometry_.CaptionTop, record.Name);
}

// Each occupied slot is drawn at once from what is known of its target; the
// fresh answers of the existence check come later and redraw the icons that
// they change (TakeExistenceAnswers).
void frmMain::DrawMainDc() {
    strip_ = IconCache::PrepareForDraw(CurrentPage, Settings.ButtonX * Settings.ButtonY,
                                       Settings.ExistCeck, geometry_.IconSize);
    drawnIcons_.assign(ShellDataList.size(), DrawnIcon::None);
    GU.FillRect(GridImage.hDC, 0, 0, GridImage.width, GridImage.height, ButtonFaceColour());
    bool stripChanged = false;
    for (int row = 0; row < Settings.ButtonY; ++row)
        for (int column = 0; column < Settings.ButtonX; ++column)
            DrawSlot(column, row, stripChanged);
    DrawAllCellsRaised();
    ShowGrid();
    stripCellsTaken_ = stripChanged;

    DrawArrowsRaised(false);
    DrawSettingsRaised();
    SelectPinPicture();
    DrawPinPlain();
}

void frmMain::ShowPage() {
    DrawMainDc();
    if (stripCellsTaken_)
        IconCache::SaveStrip(CurrentPage, strip_);
    stripCellsTaken_ = false;
    strip_.Rebuilding = false; // from here the written cells tell what the strip holds

    UpdatePageMenu();
    ApplyWindowOrder();
    if (Settings.ExistCeck != 0 && existence_)
        for (const ShellData& record : ShellDataList)
            if (record.Existence)
                existence_->Ask(TargetOf(record));
}

bool frmMain::IsPageSettled() const {
    if (ShowsResults() && (resultIconsQueued_ || HasWaitingResultIcons()))
        return false;
    if (!existence_ || Settings.ExistCeck == 0)
        return true;
    if (existence_->HasAnswers() || !answersToDraw_.empty())
        return false;
    for (const ShellData& record : ShellDataList)
        if (record.Existence && existence_->IsAsking(TargetOf(record)))
            return false;
    return true;
}

// A few icons at a time: a page whose strip is being rebuilt takes its icons
// from their files here, and input must not wait for all of them. A launch
// that waited for its answer finishes once the icons are drawn, as it may
// show a box or reload the page.
void frmMain::TakeExistenceAnswers() {
    for (clsExistenceCheck::Answer& answer : existence_->TakeAnswers())
        answersToDraw_.push_back(std::move(answer));
    constexpr int IconsPerTurn = 8;
    int taken = 0;
    bool changed = false;
    bool stripChanged = false;
    std::optional<bool> launchAnswer;
    while (!answersToDraw_.empty() && taken < IconsPerTurn) {
        clsExistenceCheck::Answer answer = std::move(answersToDraw_.front());
        answersToDraw_.pop_front();
        const DrawnIcon wanted = answer.exists ? DrawnIcon::Icon : DrawnIcon::Missing;
        for (size_t slot = 0; slot < ShellDataList.size(); ++slot) {
            const ShellData& record = ShellDataList[slot];
            if (Settings.ExistCeck == 0 || !record.Existence || drawnIcons_[slot] == wanted ||
                TargetOf(record) != answer.path)
                continue;
            int column = static_cast<int>(slot) % Settings.ButtonX;
            int row = static_cast<int>(slot) / Settings.ButtonX;
            GU.FillRect(GridImage.hDC, geometry_.CellLeft(column) + geometry_.IconLeft,
                        geometry_.CellTop(row) + geometry_.IconTop, geometry_.IconSize,
                        geometry_.IconSize, ButtonFaceColour());
            if (ShowsResults()) {
                int work = 1; // the icon from its file, should its strip have none
                DrawResultIcon(static_cast<int>(slot), !answer.exists, true, work);
            } else {
                DrawSlotIcon(static_cast<int>(slot), !answer.exists, true, stripChanged);
            }
            RedrawCell(column, row);
            changed = true;
            ++taken;
        }
        if (pendingLaunch_ && pendingLaunch_->Target == answer.path)
            launchAnswer = answer.exists;
    }
    if (changed)
        ShowGrid();
    if (stripChanged)
        IconCache::SaveStrip(CurrentPage, strip_);
    if (!answersToDraw_.empty())
        PostMessageW(Handle(), ExistenceAnswersMessage, 0, 0);
    if (ShowsResults() && HasWaitingResultIcons())
        ContinueResultIcons(); // an icon that its answer allows to be taken from its file
    if (launchAnswer && pendingLaunch_)
        FinishLaunch(*launchAnswer);
}

void frmMain::UpdatePageMenu() {
    BuildPageMenu();
    int position = Pages.PositionOf(CurrentPage);
    if (position >= 0)
        CurrentPosition = position;
    CheckPage(CurrentPosition);
}

void frmMain::SelectPinPicture() {
    const clsDeviceContext& picture = Settings.TopWindowFlag != 0 ? picOn : picOff;
    GU.BitBlt(picClip.hDC, 0, 0, geometry_.PictureSize, geometry_.PictureSize, picture.hDC, 0, 0,
              SRCCOPY);
}

void frmMain::ApplyWindowOrder() {
    if (Settings.TopWindowFlag != 0)
        WindowManager.FormFronter();
    else
        WindowManager.FormBacker();
}

void frmMain::DrawTitleRaised() {
    if (search_) {
        DrawSearchLine(); // the page-name box holds the search line meanwhile
        return;
    }
    HDC dc = Pic3.Surface();
    GU.FillRect(dc, 0, 0, Pic3.Width(), Pic3.Height(), ButtonFaceColour());
    GU.DrawButton(dc, 0, 0, Pic3.Width(), Pic3.Height(), Thick, false, false);
    GU.TextOut(dc, Pic3.Width() / 2, geometry_.TextTop,
               Pages.PageNameList[static_cast<size_t>(CurrentPosition)]);
    Pic3.Refresh();
}

void frmMain::DrawTitlePressed() {
    HDC dc = Pic3.Surface();
    GU.FillRect(dc, 0, 0, Pic3.Width(), Pic3.Height(), ButtonFaceColour());
    GU.DrawButton(dc, 0, 0, Pic3.Width(), Pic3.Height(), Thick, true, false);
    GU.TextOut(dc, Pic3.Width() / 2 + geometry_.TitlePressedShift,
               geometry_.TextTop + geometry_.Line,
               Pages.PageNameList[static_cast<size_t>(CurrentPosition)]);
    Pic3.Refresh();
}

// The arrows' halves, each a button with its picture; a pressed one moves its
// picture right and down by a frame line.
void frmMain::DrawArrowsRaised(bool fill) {
    HDC dc = Pic4.Surface();
    const int h = Pic4.Height();
    const int half = geometry_.ArrowWidth;
    const int picture = geometry_.PictureSize;
    const int top = geometry_.ArrowPictureTop;
    if (fill)
        GU.FillRect(dc, 0, 0, 2 * half, h, ButtonFaceColour());
    GU.TransBlt(dc, 0, top, picture, picture, picL.hDC, 0, 0, PictureKey);
    GU.TransBlt(dc, half, top, picture, picture, picR.hDC, 0, 0, PictureKey);
    GU.DrawButton(dc, 0, 0, half, h, Thick, false, false);
    GU.DrawButton(dc, half, 0, half, h, Thick, false, false);
    Pic4.Refresh();
}

void frmMain::DrawLeftArrowPressed() {
    HDC dc = Pic4.Surface();
    const int half = geometry_.ArrowWidth;
    const int picture = geometry_.PictureSize;
    const int shift = geometry_.Line;
    GU.FillRect(dc, 0, 0, half, Pic4.Height(), ButtonFaceColour());
    GU.TransBlt(dc, shift, geometry_.ArrowPictureTop + shift, picture, picture, picL.hDC, 0, 0,
                PictureKey);
    GU.DrawButton(dc, 0, 0, half, Pic4.Height(), Thick, true, false);
    Pic4.Refresh();
}

void frmMain::DrawRightArrowPressed() {
    HDC dc = Pic4.Surface();
    const int half = geometry_.ArrowWidth;
    const int picture = geometry_.PictureSize;
    const int shift = geometry_.Line;
    GU.FillRect(dc, half, 0, half, Pic4.Height(), ButtonFaceColour());
    GU.TransBlt(dc, half + shift, geometry_.ArrowPictureTop + shift, picture, picture, picR.hDC, 0,
                0, PictureKey);
    GU.DrawButton(dc, half, 0, half, Pic4.Height(), Thick, true, false);
    Pic4.Refresh();
}

void frmMain::DrawSettingsRaised() {
    HDC dc = Pic6.Surface();
    GU.FillRect(dc, 0, 0, Pic6.Width(), Pic6.Height(), ButtonFaceColour());
    GU.TextOut(dc, Pic6.Width() / 2, geometry_.TextTop, L"設定");
    GU.DrawButton(dc, 0, 0, Pic6.Width(), Pic6.Height(), Thick, false, false);
    Pic6.Refresh();
}

void frmMain::DrawSettingsPressed() {
    HDC dc = Pic6.Surface();
    const int shift = geometry_.Line;
    GU.FillRect(dc, 0, 0, Pic6.Width(), Pic6.Height(), ButtonFaceColour());
    GU.TextOut(dc, Pic6.Width() / 2 + shift, geometry_.TextTop + shift, L"設定");
    GU.DrawButton(dc, 0, 0, Pic6.Width(), Pic6.Height(), Thick, true, false);
    Pic6.Refresh();
}

void frmMain::DrawPinPlain() {
    HDC dc = Pic5.Surface();
    const int picture = geometry_.PictureSize;
    GU.FillRect(dc, 0, 0, Pic5.Width(), Pic5.Height(), ButtonFaceColour());
    GU.TransBlt(dc, 0, 0, picture, picture, picClip.hDC, 0, 0, PictureKey);
    Pic5.Refresh();
}

void frmMain::DrawPinHover() {
    GU.DrawButton(Pic5.Surface(), 0, 0, Pic5.Width(), Pic5.Height(), Flat, false, false);
    Pic5.Refresh();
}

void frmMain::DrawPinPressed() {
    HDC dc = Pic5.Surface();
    const int picture = geometry_.PictureSize;
    const int shift = geometry_.Line;
    GU.FillRect(dc, 0, 0, Pic5.Width(), Pic5.Height(), ButtonFaceColour());
    GU.TransBlt(dc, shift, shift, picture, picture, picClip.hDC, 0, 0, PictureKey);
    GU.DrawButton(dc, 0, 0, Pic5.Width(), Pic5.Height(), Flat, true, false);
    Pic5.Refresh();
}
