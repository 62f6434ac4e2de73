// frmMain: finding buttons by typing. The search line takes the place of the
// page name in the title strip. Each change of it looks the line up in the
// index of the button store, which is held in memory and follows the store,
// and shows the matching buttons of every page in the grid, best first, each
// drawn as on its own page. The page shown before is left alone: closing the
// search shows it again from the store. Searching writes no file.

#include "frm_main.h"

#include "ansi_text.h"
#include "dpi_scale.h"
#include "clipboard_text.h"
#include "search_line.h"

namespace {

constexpr COLORREF PictureKey = RGB(192, 192, 192);
constexpr int Flat = 0;
// Reading a page's strip or taking an icon from its file costs a few
// milliseconds under load; a keystroke does only a little of it, so that its
// results are on screen at once, and the rest follows a little at a time.
constexpr int IconWorkPerKeystroke = 2;
constexpr int IconWorkPerTurn = 4;
constexpr int LineMargin96 = 4; // the text's distance from the box's ends
const wchar_t* const SearchCue = L"ボタンを検索";

// The size of a text as TextOut draws it (in the code page's characters).
SIZE TextSize(HDC dc, const std::wstring& text) {
    std::string bytes = ToAnsi(text);
    SIZE size = {};
    GetTextExtentPoint32A(dc, bytes.data(), static_cast<int>(bytes.size()), &size);
    return size;
}

std::wstring FirstLine(const std::wstring& text) {
    return text.substr(0, text.find_first_of(L"\r\n"));
}

} // namespace

// The index is made, from the store's document in memory, the first time a
// search opens; from then on it follows the store.
void frmMain::OpenSearch() {
    if (search_)
        return;
    if (!searchIndex_)
        searchIndex_ = std::make_unique<clsButtonStoreIndex>(launcher_.ShellDataIni);
    searchIndex_->Current();
    search_ = Search{};
    search_->SelectionBefore = keyboardCell_;
    resultIcons_.Reset(Settings.ButtonX * Settings.ButtonY, geometry_.IconSize);
    DrawSearchLine();
}

std::wstring frmMain::SearchText() const {
    return search_ ? search_->Text : std::wstring();
}

// While the line is empty the grid shows the page, and the keys other than
// those of the line act on it as they would without a search.
bool frmMain::SearchKeyDown(UINT keyCode, bool control) {
    switch (keyCode) {
    case VK_ESCAPE:
        CloseSearch();
        return true;
    case VK_BACK:
        SetSearchText(WithoutLastCharacter(search_->Text));
        return true;
    case 'V':
        if (!control)
            return false;
        SetSearchText(AddToSearch(search_->Text, FirstLine(ReadClipboardText().value_or(L""))));
        return true;
    default:
        break;
    }
    if (!ShowsResults())
        return false;
    switch (keyCode) {
    case VK_LEFT:
        MoveKeyboardSelection(SelectionKey::Left);
        return true;
    case VK_RIGHT:
        MoveKeyboardSelection(SelectionKey::Right);
        return true;
    case VK_UP:
        MoveKeyboardSelection(SelectionKey::Up);
        return true;
    case VK_DOWN:
        MoveKeyboardSelection(SelectionKey::Down);
        return true;
    case VK_HOME:
        MoveKeyboardSelection(SelectionKey::Home);
        return true;
    case VK_END:
        MoveKeyboardSelection(SelectionKey::End);
        return true;
    case VK_RETURN:
        RunKeyboardSelection(control);
        return true;
    default:
        return false;
    }
}

void frmMain::SetSearchText(const std::wstring& text) {
    if (text.empty()) {
        CloseSearch();
        return;
    }
    if (text == search_->Text)
        return;
    search_->Text = text;
    FindAndShow(true);
}

void frmMain::CloseSearch() {
    LoadShellData(); // ends the search
    ShowPage();
    if (HoverCell)
        SetGridTooltip(CellTooltip(HoverCell->Column + HoverCell->Row * Settings.ButtonX));
}

void frmMain::EndSearch() {
    if (!search_)
        return;
    keyboardCell_ = search_->SelectionBefore;
    search_.reset();
    resultIcons_.Reset(0, geometry_.IconSize);
}

// The store is looked at once: an edit by hand since the last keystroke is
// read, and the index follows it.
void frmMain::FindAndShow(bool lineChanged) {
    const clsIniFileManager& store = launcher_.ShellDataIni;
    clsIniFileManager::Batch look(store);
    const int cells = Settings.ButtonX * Settings.ButtonY;
    search_->Hits = searchIndex_->Current().Find(search_->Text, Pages.PageIds, cells);
    search_->Shown.clear();
    ShellDataList.assign(static_cast<size_t>(cells), EmptyShellData);
    for (const SearchHit& hit : search_->Hits) {
        if (search_->Shown.size() == static_cast<size_t>(cells))
            break;
        ShellDataList[search_->Shown.size()] =
            ReadShellData(store, ShellDataSection(hit.Place.PageId, hit.Place.Slot));
        search_->Shown.push_back(hit.Place);
    }
    const int shown = static_cast<int>(search_->Shown.size());
    if (shown == 0)
        keyboardCell_.reset();
    else if (lineChanged || !keyboardCell_)
        keyboardCell_ = 0;
    else
        keyboardCell_ = std::min(*keyboardCell_, shown - 1);
    DrawSearchResults();
    DrawSearchLine();
    if (HoverCell)
        SetGridTooltip(CellTooltip(HoverCell->Column + HoverCell->Row * Settings.ButtonX));
    AskAboutResults();
}

// The targets of the results not yet tested are asked about; the answers
// redraw the icons they change (TakeExistenceAnswers).
void frmMain::AskAboutResults() {
    if (Settings.ExistCeck == 0 || !existence_)
        return;
    for (size_t cell = 0; cell < search_->Shown.size(); ++cell) {
        const std::wstring target = TargetOf(ShellDataList[cell]);
        if (!existence_->Known(target) && !existence_->IsAsking(target))
            existence_->Ask(target);
    }
}

// Each result as its page draws it: its icon from the strip of its page (or
// the missing-target picture), its caption. Icons that take reading are
// drawn later (DrawWaitingResultIcons).
void frmMain::DrawSearchResults() {
    drawnIcons_.assign(ShellDataList.size(), DrawnIcon::None);
    GU.FillRect(GridImage.hDC, 0, 0, GridImage.width, GridImage.height, ButtonFaceColour());
    resultIcons_.Showing(search_->Shown);
    int work = IconWorkPerKeystroke;
    for (int cell = 0; cell < static_cast<int>(search_->Shown.size()); ++cell) {
        const ShellData& record = ShellDataList[static_cast<size_t>(cell)];
        DrawResultIcon(cell, DrawsAsMissing(record), false, work);
        GU.TextOut(GridImage.hDC,
                   geometry_.CellLeft(cell % Settings.ButtonX) + geometry_.CaptionCentre,
                   geometry_.CellTop(cell / Settings.ButtonX) + geometry_.CaptionTop, record.Name);
    }
    DrawAllCellsRaised();
    ShowGrid();
    if (HasWaitingResultIcons())
        ContinueResultIcons();
}

// As DrawSlotIcon draws a slot's icon, except that nothing goes into a strip:
// an icon taken from its file is kept for the search only. Reading a strip
// or a file takes one unit of `work`; without any left, the icon waits.
void frmMain::DrawResultIcon(int cell, bool missing, bool answered, int& work) {
    const ShellData& record = ShellDataList[static_cast<size_t>(cell)];
    const ButtonPlace place = search_->Shown[static_cast<size_t>(cell)];
    const int iconSize = geometry_.IconSize;
    int iconX = geometry_.CellLeft(cell % Settings.ButtonX) + geometry_.IconLeft;
    int iconY = geometry_.CellTop(cell / Settings.ButtonX) + geometry_.IconTop;
    DrawnIcon& drawn = drawnIcons_[static_cast<size_t>(cell)];
    drawn = DrawnIcon::None;
    if (missing) {
        GU.TransBlt(GridImage.hDC, iconX, iconY, iconSize, iconSize, NonePic.hDC, 0, 0, PictureKey);
        drawn = DrawnIcon::Missing;
        return;
    }
    if (!resultIcons_.Knows(place)) {
        if (work <= 0)
            return;
        --work;
        resultIcons_.ReadStrip(place.PageId, search_->Shown);
    }
    if (resultIcons_.Draw(place, GridImage.hDC, iconX, iconY)) {
        drawn = DrawnIcon::Icon;
    } else if (MayTakeIconFromFile(record, answered) && work > 0) {
        --work;
        GetIcon.GetIconFromCommand(GridImage.hDC, launcher_.Targets.ResolveIconText(record.Icon),
                                   iconX, iconY, false, iconSize);
        resultIcons_.Keep(place, GridImage.hDC, iconX, iconY);
        drawn = DrawnIcon::Icon;
    }
}

// With the existence check on, an icon is taken from its file once the
// target is known to be there, as on the page.
bool frmMain::MayTakeIconFromFile(const ShellData& record, bool answered) const {
    return Settings.ExistCeck == 0 || answered ||
           (existence_ && existence_->Known(TargetOf(record)).value_or(false));
}

// An icon not drawn yet that reading can give now.
bool frmMain::WaitsForReading(int cell) const {
    const ShellData& record = ShellDataList[static_cast<size_t>(cell)];
    const ButtonPlace place = search_->Shown[static_cast<size_t>(cell)];
    return drawnIcons_[static_cast<size_t>(cell)] == DrawnIcon::None && !DrawsAsMissing(record) &&
           (!resultIcons_.Knows(place) || MayTakeIconFromFile(record, false));
}

bool frmMain::HasWaitingResultIcons() const {
    for (int cell = 0; cell < static_cast<int>(search_->Shown.size()); ++cell)
        if (WaitsForReading(cell))
            return true;
    return false;
}

// The next turn comes by a posted message, or by a timer while input waits:
// a timer's message comes after the input, which is never held up.
void frmMain::ContinueResultIcons() {
    if (resultIconsQueued_)
        return;
    resultIconsQueued_ = true;
    if (HIWORD(GetQueueStatus(QS_INPUT)) != 0)
        SetTimer(Handle(), ResultIconsTimer, USER_TIMER_MINIMUM, nullptr);
    else
        PostMessageW(Handle(), ResultIconsMessage, 0, 0);
}

void frmMain::DrawWaitingResultIcons() {
    KillTimer(Handle(), ResultIconsTimer);
    resultIconsQueued_ = false;
    if (!ShowsResults())
        return;
    int work = IconWorkPerTurn;
    bool drawn = false;
    for (int cell = 0; cell < static_cast<int>(search_->Shown.size()) && work > 0; ++cell) {
        if (!WaitsForReading(cell))
            continue;
        int column = cell % Settings.ButtonX;
        int row = cell / Settings.ButtonX;
        GU.FillRect(GridImage.hDC, geometry_.CellLeft(column) + geometry_.IconLeft,
                    geometry_.CellTop(row) + geometry_.IconTop, geometry_.IconSize,
                    geometry_.IconSize, ButtonFaceColour());
        DrawResultIcon(cell, false, false, work);
        RedrawCell(column, row);
        drawn = true;
    }
    if (drawn)
        ShowGrid();
    if (HasWaitingResultIcons())
        ContinueResultIcons();
}

// The page-name box as a line to type into: the text (its end kept in view)
// with a bar after it, or a grey cue while it is empty, and at its right end
// how many buttons match.
void frmMain::DrawSearchLine() {
    HDC dc = Pic3.Surface();
    const int w = Pic3.Width();
    const int h = Pic3.Height();
    const COLORREF field = GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_WINDOW);
    const COLORREF ink = GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_WINDOWTEXT);
    const COLORREF grey = GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_GRAYTEXT);
    const UINT align = GU.SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const COLORREF back = GU.SetBackColor(dc, field);
    const COLORREF fore = GU.SetTextColor(dc, ink);
    GU.FillRect(dc, 0, 0, w, h, field);

    const int margin = ScaleFrom96(LineMargin96, dpi_);
    const int textTop = geometry_.TextTop;
    const int bar = ScaleFrom96(3, dpi_); // the bar's distance from the box's top and bottom
    const std::wstring status = SearchStatusText(search_->Text, search_->Hits.size());
    const int statusWidth = status.empty() ? 0 : TextSize(dc, status).cx + 2 * margin;
    const int textRight = w - statusWidth - margin;
    int caret = margin;
    if (search_->Text.empty()) {
        GU.SetTextColor(dc, grey);
        GU.TextOut(dc, margin + ScaleFrom96(2, dpi_), textTop, SearchCue);
    } else {
        int width = TextSize(dc, search_->Text).cx;
        int x = std::min(margin, textRight - width);
        GU.SetTextColor(dc, ink);
        GU.TextOut(dc, x, textTop, search_->Text);
        caret = x + width;
    }
    GU.FillRect(dc, 0, 0, margin, h, field); // a long text scrolled to the left
    GU.FillRect(dc, caret, bar, geometry_.Line, h - 2 * bar, ink);
    if (!status.empty()) {
        GU.FillRect(dc, w - statusWidth, 0, statusWidth, h, field);
        GU.SetTextColor(dc, grey);
        GU.TextOut(dc, w - statusWidth + margin, textTop, status);
    }
    GU.DrawButton(dc, 0, 0, w, h, Flat, true, false);

    GU.SetTextColor(dc, fore);
    GU.SetBackColor(dc, back);
    GU.SetTextAlign(dc, align);
    Pic3.Refresh();
}

// A result's tooltip names its page before the button's own tooltip.
std::wstring frmMain::CellTooltip(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= ShellDataList.size())
        return {};
    const std::wstring& toolTip = ShellDataList[static_cast<size_t>(slot)].ToolTip;
    if (!ShowsResults() || static_cast<size_t>(slot) >= search_->Shown.size())
        return toolTip;
    int position = Pages.PositionOf(search_->Shown[static_cast<size_t>(slot)].PageId);
    std::wstring page =
        L"[" + (position >= 0 ? Pages.PageNameList[static_cast<size_t>(position)] : L"") + L"]";
    return toolTip.empty() ? page : page + L" " + toolTip;
}

void frmMain::ShowStoreChange() {
    if (!ShowsResults()) {
        LoadShellData();
        ShowPage();
        return;
    }
    resultIcons_.Reset(Settings.ButtonX * Settings.ButtonY,
                       geometry_.IconSize); // the strips may have changed
    FindAndShow(false);
}

frmMain::SlotRef frmMain::SelectedSlotRef() const {
    std::optional<ButtonPlace> place = SelectedPlace();
    return place ? SlotRef{place->PageId, place->Slot} : SlotRef{CurrentPage, -1};
}

std::optional<ButtonPlace> frmMain::SelectedPlace() const {
    if (!ShowsResults())
        return ButtonPlace{CurrentPage, SelectedSlot};
    if (SelectedSlot < 0 || static_cast<size_t>(SelectedSlot) >= search_->Shown.size())
        return std::nullopt;
    return search_->Shown[static_cast<size_t>(SelectedSlot)];
}
