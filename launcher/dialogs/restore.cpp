/*
 * Shows the snapshots in an owner-drawn list and gives back the name of the one the user confirms.
 * Show turns the listings into rows_, builds the controls and runs the modal loop; the name
 * travels back through chosen_, which is set only after the question is answered with Yes. The
 * list's line numbers double as indexes into rows_ for drawing, for enabling the button and for
 * the choice, so the two must stay in the same order. The font has to exist before the list does,
 * because the row height is measured from it.
 */
#include "restore.h"

#include "dialog_controls.h"
#include "dpi.h"
#include "dpi_scale.h"
#include "resource_ids.h"
#include "restore_ids.h"

using namespace RestoreIds;
using namespace RestoreRules;

namespace {

constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int ClientWidth = 330;
constexpr int ClientHeight = 245;

constexpr ControlPlace ListPlace = {8, 54, 314, 150};
constexpr int HeaderTop = 38;
constexpr ControlPlace Label1Place = {8, 8, 314, 26};
constexpr ControlPlace Command1Place = {152, 212, 81, 25};
constexpr ControlPlace Command2Place = {241, 212, 81, 25};

// The caption starts where DrawItem starts the column's text: the list's left, 2 for its sunken
// edge, then the column's offset. Column 1 gives 8 + 2 + 86 = 96.
ControlPlace HeaderPlace(int column) {
    return {ListPlace.x + 2 + ColumnLefts[column], HeaderTop, 64, 14};
}

const wchar_t* const Explanation =
    L"戻す時点を選んでください。\r\n設定とボタンのスナップショットです (新しい順)。";
const wchar_t* const NoSnapshots = L"スナップショットはまだありません。";

// Splits at tabs and keeps empty parts, so a text without a tab gives one column. In
// "2026/05/21\t09:30:15\t3" the first tab is at 10 and the next search begins at 11; the last part
// runs to the end, as npos is then the length.
std::vector<std::wstring> Columns(const std::wstring& text) {
    std::vector<std::wstring> columns;
    for (size_t begin = 0;;) {
        size_t tab = text.find(L'\t', begin);
        columns.push_back(text.substr(begin, tab == std::wstring::npos ? tab : tab - begin));
        if (tab == std::wstring::npos)
            return columns;
        begin = tab + 1;
    }
}

} // namespace

std::optional<std::wstring>
frmRestore::Show(HWND owner, const std::vector<SnapshotListing>& snapshots, ModalStack* modals) {
    // CreateControls reads the rows, so they are set before it runs. The reset keeps a choice from
    // an earlier Show out of this result.
    rows_ = RowsOf(snapshots);
    chosen_.reset();
    // Made at the owner's DPI, where it opens; sized again at its own.
    const int dpi = DpiOfWindow(owner);
    SIZE outer = OuterSize(Style, ExStyle, ScaleFrom96(ClientWidth, dpi),
                           ScaleFrom96(ClientHeight, dpi), dpi);
    CreateBound(ClassName, ExStyle, Style, L"設定の復元", 0, 0, outer.cx, outer.cy, owner, nullptr);
    if (!Handle())
        return std::nullopt;
    SetClientSize96(ClientWidth, ClientHeight);
    // The font is made through GU, so GU learns the window's DPI before the controls are created.
    GU.SetDpi(Dpi());
    SetIconResource(IDI_PROGRAM);
    CreateControls();
    RunModal(owner, modals);
    return chosen_;
}

void frmRestore::CreateControls() {
    font_.Reset(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    HFONT font = font_.Get();
    CreateControl(Handle(), L"STATIC", rows_.empty() ? NoSnapshots : Explanation,
                  SS_LEFT | SS_NOPREFIX, 0, Label1Place, Label1, font);
    for (int column = 0; column < ColumnCount; ++column)
        CreateControl(Handle(), L"STATIC", ColumnCaptions[column], SS_LEFT | SS_NOPREFIX, 0,
                      HeaderPlace(column), Header0 + column, font);
    // An owner-drawn list of fixed row height sends WM_MEASUREITEM while it is being created,
    // before list_ is assigned; ItemHeight therefore relies on font_ alone. There is no LBS_SORT,
    // which would break the match with rows_.
    list_ = CreateControl(Handle(), L"LISTBOX", nullptr,
                          LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                              WS_VSCROLL | WS_TABSTOP,
                          WS_EX_CLIENTEDGE, ListPlace, List1, font);
    for (const Row& row : rows_)
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemText(row).c_str()));
    command1_ = CreateControl(Handle(), L"BUTTON", L"復元", BS_DEFPUSHBUTTON | WS_TABSTOP, 0,
                              Command1Place, Command1, font);
    CreateControl(Handle(), L"BUTTON", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 0, Command2Place,
                  Command2, font);
    // With no restorable row this passes -1, which clears the selection. LB_SETCURSEL sends no
    // LBN_SELCHANGE, so the button is updated by hand afterwards.
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(FirstRestorable(rows_)), 0);
    UpdateCommand1();
    SetFocus(list_);
}

// Moved to a monitor of another scale: the font and every control are made
// again and placed for it, the rows as high as the new font.
void frmRestore::OnDpiChanged(LPARAM suggestedRect) {
    GU.SetDpi(Dpi());
    // Held in a local first: the controls still use the font in font_ until each has been given
    // the new one.
    ScopedFont font(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    MoveControlInFont(GetDlgItem(Handle(), Label1), Label1Place, font.Get());
    for (int column = 0; column < ColumnCount; ++column)
        MoveControlInFont(GetDlgItem(Handle(), Header0 + column), HeaderPlace(column), font.Get());
    MoveControlInFont(list_, ListPlace, font.Get());
    MoveControlInFont(command1_, Command1Place, font.Get());
    MoveControlInFont(GetDlgItem(Handle(), Command2), Command2Place, font.Get());
    font_ = std::move(font);
    // ItemHeight measures font_, so this comes after the new font has moved in. The system asks
    // for a fixed row height only at creation and would otherwise keep the old one.
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, static_cast<LPARAM>(ItemHeight()));
    MoveToSuggestedRect(suggestedRect);
    SetClientSize96(ClientWidth, ClientHeight);
    SetIconResource(IDI_PROGRAM);
    InvalidateRect(Handle(), nullptr, TRUE);
}

// Measured on a screen DC, so it also works while the list is still being created. A font 12 high
// at 96 DPI gives rows of 16.
int frmRestore::ItemHeight() const {
    ScopedWindowDc screen(nullptr);
    ScopedSelect selected(screen.Get(), font_.Get());
    TEXTMETRICW metrics = {};
    GetTextMetricsW(screen.Get(), &metrics);
    return metrics.tmHeight + Scale(4);
}

void frmRestore::MeasureItem(MEASUREITEMSTRUCT& item) {
    item.itemHeight = static_cast<UINT>(ItemHeight());
}

// Each column at its place; a damaged row in the grey of unavailable text,
// as it cannot be chosen.
void frmRestore::DrawItem(const DRAWITEMSTRUCT& item) {
    // For an empty list the system sends item -1, which is 4294967295 as a UINT and so fails the
    // bounds test.
    size_t index = item.itemID;
    if (index >= rows_.size())
        return; // an empty list's focus
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    bool damaged = rows_[index].Damaged;
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Damaged is tested before selected, so a selected damaged row stays grey on the highlight
    // colour.
    COLORREF text = GetSysColor(damaged    ? COLOR_GRAYTEXT
                                : selected ? COLOR_HIGHLIGHTTEXT
                                           : COLOR_WINDOWTEXT);
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    ScopedSelect font(dc, font_.Get());
    // A damaged row splits into three columns, with its notice in the place of the page count.
    // Each rectangle reaches to the row's right edge, so the notice may run on over the empty
    // fourth column.
    std::vector<std::wstring> columns = Columns(ItemText(rows_[index]));
    for (size_t column = 0; column < columns.size() && column < ColumnCount; ++column) {
        RECT place = item.rcItem;
        place.left += Scale(ColumnLefts[column]);
        DrawTextW(dc, columns[column].c_str(), static_cast<int>(columns[column].size()), &place,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // DrawFocusRect works by XOR and needs the freshly filled row beneath it; drawn twice, it
    // would vanish.
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &item.rcItem);
}

// LB_GETCURSEL gives LB_ERR, -1, when nothing is selected, the value CanRestore takes for none.
int frmRestore::Selected() const {
    return static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));
}

void frmRestore::UpdateCommand1() {
    EnableWindow(command1_, CanRestore(rows_, Selected()) ? TRUE : FALSE);
}

// Shared by the button, Enter and a double click in the list. Answering anything but Yes leaves
// the list open with its selection.
void frmRestore::Command1Click() {
    int selected = Selected();
    if (!CanRestore(rows_, selected))
        return; // a damaged row cannot be chosen, by Enter or a double click either
    const Row& row = rows_[static_cast<size_t>(selected)];
    if (MessageBoxW(Handle(), Question(row).c_str(), L"設定の復元", MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    chosen_ = row.Name;
    EndModal(IDOK);
}

LRESULT frmRestore::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Commands outside the modal run are dropped, so one that arrives after EndModal cannot
        // ask the question again.
        if (!IsModalOpen())
            return 0;
        switch (LOWORD(wParam)) {
        case Command1:
            Command1Click();
            break;
        case Command2:
            EndModal(IDCANCEL);
            break;
        case List1:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                UpdateCommand1();
            else if (HIWORD(wParam) == LBN_DBLCLK)
                Command1Click();
            break;
        default:
            break;
        }
        return 0;
    case WM_MEASUREITEM:
        MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CLOSE:
        EndModal(IDCANCEL);
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(lParam);
        return 0;
    default:
        return ModalWindow::OnMessage(message, wParam, lParam);
    }
}
