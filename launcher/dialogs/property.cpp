#include "property.h"

#include "dpi.h"
#include "dpi_scale.h"
#include "drive_root.h"
#include "icon_select.h"
#include "icon_text.h"
#include "dialog_controls.h"
#include "resource_ids.h"
#include "save_failure.h"
#include "shell_data.h"
#include "target_path_rules.h"
#include "work_area.h"

#include <algorithm>

using namespace PropertyRules;

namespace {

constexpr int ClientWidth = 363;
constexpr int ClientHeight = 204;
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT;
constexpr int ThickFrame = 1;

const wchar_t* const DirectEntryHint = L"ここ以外は、特に入力しなくてもOKです。";

using Place = ControlPlace;

// The labels, each right-aligned beside its box.
struct Label {
    const wchar_t* caption;
    Place place;
};
constexpr Label Labels[] = {
    {L"名前　：", {16, 11, 89, 17}},
    {L"説明　：", {16, 35, 89, 17}},
    {L"ファイル名　：", {16, 59, 89, 17}},
    {L"作業フォルダ　：", {16, 83, 89, 17}},
    {L"コマンドライン　：", {16, 107, 89, 17}},
    {L"実行時の大きさ　：", {8, 131, 97, 17}},
    {L"実行方法　：", {16, 155, 89, 17}},
};

// Text1(0) to Text1(5), by index.
constexpr Place TextPlaces[FieldCount] = {{112, 8, 241, 20},   {112, 32, 241, 20},
                                          {112, 56, 241, 20},  {112, 80, 241, 20},
                                          {112, 104, 241, 20}, {112, 152, 241, 20}};
constexpr Place ComboPlace = {112, 128, 241, 20};
constexpr int ComboListHeight = 120;
constexpr Place IconBoxPlace = {12, 8, frmProperty::IconBoxSize, frmProperty::IconBoxSize};
constexpr Place Command1Place = {168, 176, 89, 25};
constexpr Place Command2Place = {264, 176, 89, 25};

const wchar_t* const FolderWarning =
    L"作業フォルダに指定されたフォルダが正しくない可能性があります。\r\n\r\n"
    L"「中止」  フォルダの指定を訂正します。\r\n"
    L"「再試行」  プログラムが適切なフォルダを選択します。\r\n"
    L"「無視」  そのまま登録します。";

// The icon's place in the icon box at 96 DPI.
constexpr int IconInBox = 6;
constexpr int IconSize = 32;

bool IsInsideIconBox(int x, int y, int boxSize) {
    // Edges included: 0 to 45 in the box's pixels at 96 DPI.
    return x >= 0 && x <= boxSize && y >= 0 && y <= boxSize;
}

} // namespace

void frmProperty::Show(PropertyTarget target) {
    if (IsLoaded()) {
        SetForegroundWindow(Handle());
        return;
    }
    target_ = std::move(target);
    Pressed = false;
    focusBeforeDeactivation_ = nullptr;
    iconApplied_ = false;
    GU.InitGU(ScreenSurface());
    CreateWindowAndControls();
    SetIconResource(IDI_PROGRAM);
    PrepareWorkingCopy();
    if (target_.DirectEntry)
        LoadDirectEntry();
    else
        LoadEditMode();
}

// The working copy: the page's strip of the dialog's icon size as it is
// stored; a missing file gives an empty image that the first cell written
// widens.
void frmProperty::PrepareWorkingCopy() {
    WorkingCopy = IconCache::PrepareForDraw(target_.PageId, target_.Slots, 0, Scale(IconSize));
}

void frmProperty::CreateWindowAndControls() {
    // Made at the owner's DPI, where it opens; sized again at its own.
    const int dpi = DpiOfWindow(target_.Owner);
    SIZE outer = OuterSize(WindowStyle, WindowExStyle, ScaleFrom96(ClientWidth, dpi),
                           ScaleFrom96(ClientHeight, dpi), dpi);
    // Owned by the main window: no taskbar button of its own.
    CreateBound(L"KobachiProperty", WindowExStyle, WindowStyle, L"プロパティ", 0, 0, outer.cx,
                outer.cy, target_.Owner, nullptr);
    SetClientSize96(ClientWidth, ClientHeight);
    GU.SetDpi(Dpi());
    font_.Reset(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    HFONT font = font_.Get();

    cmbIcon.Create(Handle(), this, Scale(IconBoxPlace.x), Scale(IconBoxPlace.y),
                   Scale(IconBoxPlace.width), Scale(IconBoxPlace.height));
    for (size_t i = 0; i < std::size(Labels); ++i)
        labels_[i] =
            CreateLabel(Handle(), Labels[i].caption, Labels[i].place, LabelFit::RightAligned, font);
    // Tab order: the boxes from the top, the window size before the verb as
    // they stand, then the buttons.
    auto createText = [&](int field) {
        Text1[field] = CreateControl(Handle(), L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP,
                                     WS_EX_CLIENTEDGE, TextPlaces[field], Text1Id + field, font);
    };
    for (int field = NameField; field <= ParameterField; ++field)
        createText(field);
    Place comboPlace = ComboPlace;
    comboPlace.height += ComboListHeight;
    Combo1 = CreateControl(Handle(), L"COMBOBOX", L"",
                           CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, comboPlace,
                           Combo1Id, font);
    for (const wchar_t* entry : WindowSizeEntries)
        SendMessageW(Combo1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
    createText(VerbField);
    command1_ = CreateControl(Handle(), L"BUTTON", L"O    K", BS_PUSHBUTTON | WS_TABSTOP, 0,
                              Command1Place, Command1Id, font);
    command2_ = CreateControl(Handle(), L"BUTTON", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 0,
                              Command2Place, Command2Id, font);
    CentreOnOwner();
}

// Moved to a monitor of another scale: the font, the controls and the icon
// box are made again for it, the icon from the strip of the new size (or the
// icon chosen in the dialog, drawn at it).
void frmProperty::OnDpiChanged(LPARAM suggestedRect) {
    GU.SetDpi(Dpi());
    ScopedFont font(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    for (size_t i = 0; i < std::size(Labels); ++i)
        MoveLabel(labels_[i], Labels[i].place, LabelFit::RightAligned, font.Get());
    for (int field = 0; field < FieldCount; ++field)
        MoveControlInFont(Text1[field], TextPlaces[field], font.Get());
    Place comboPlace = ComboPlace;
    comboPlace.height += ComboListHeight;
    MoveControlInFont(Combo1, comboPlace, font.Get());
    MoveControlInFont(command1_, Command1Place, font.Get());
    MoveControlInFont(command2_, Command2Place, font.Get());
    font_ = std::move(font);
    cmbIcon.Move(Scale(IconBoxPlace.x), Scale(IconBoxPlace.y), Scale(IconBoxPlace.width),
                 Scale(IconBoxPlace.height));
    MoveToSuggestedRect(suggestedRect);
    SetClientSize96(ClientWidth, ClientHeight);

    PrepareWorkingCopy();
    if (iconApplied_) {
        ApplyIcon(IconText);
    } else if (target_.DirectEntry) {
        BlankIconCell();
        DrawIconBox(false);
    } else {
        ShowStoredIcon(ReadShellData(*target_.Store, Section()).Icon);
        DrawIconBox(false);
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

// The slot's cell of the working copy becomes plain button face.
void frmProperty::BlankIconCell() {
    const int box = Scale(IconBoxSize);
    GU.FillRect(cmbIcon.Surface(), 0, 0, box, box, ButtonFace());
    IconCache::StoreCell(WorkingCopy, target_.Slot, cmbIcon.Surface(), Scale(IconInBox),
                         Scale(IconInBox), target_.Slots);
}

// Without a usable cell in the strip (no strip, too narrow a strip, a cell
// never written) the box shows the button's own icon, which the strip keeps
// on OK.
void frmProperty::ShowStoredIcon(const std::wstring& iconText) {
    if (IconCache::HasUsableCell(WorkingCopy, target_.Slot))
        return;
    const int box = Scale(IconBoxSize);
    const int at = Scale(IconInBox);
    GU.FillRect(cmbIcon.Surface(), 0, 0, box, box, ButtonFace());
    DrawStoredIcon(iconText);
    IconCache::StoreCell(WorkingCopy, target_.Slot, cmbIcon.Surface(), at, at, target_.Slots);
}

void frmProperty::CentreOnOwner() {
    RECT owner = {};
    GetWindowRect(target_.Owner, &owner);
    RECT own = {};
    GetWindowRect(Handle(), &own);
    LONG width = own.right - own.left;
    LONG height = own.bottom - own.top;
    LONG left = (owner.left + owner.right - width) / 2;
    LONG top = (owner.top + owner.bottom - height) / 2;
    // Kept on the owner's monitor, caption included.
    RECT kept = KeepOnWorkArea({left, top, left + width, top + height},
                               MonitorFromWindow(target_.Owner, MONITOR_DEFAULTTONEAREST));
    SetWindowPos(Handle(), nullptr, kept.left, kept.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmProperty::LoadDirectEntry() {
    for (HWND box : Text1)
        SetWindowTextW(box, L"");
    BlankIconCell();
    IconText.clear();
    DrawIconBox(false);
    SendMessageW(Combo1, CB_SETCURSEL, 0, 0);
    HWND fileName = Text1[FileNameField];
    SetWindowTextW(fileName, DirectEntryHint);
    ShowWindow(Handle(), SW_SHOW);
    SetFocus(fileName);
    SendMessageW(fileName, EM_SETSEL, 0, -1); // typing replaces the hint
}

void frmProperty::LoadEditMode() {
    ShellData record = ReadShellData(*target_.Store, Section());
    const std::wstring* values[FieldCount] = {&record.Name,      &record.ToolTip,
                                              &record.FileName,  &record.FolderPath,
                                              &record.Parameter, &record.Verb};
    for (int field = 0; field < FieldCount; ++field)
        SetWindowTextW(Text1[field], values[field]->c_str());
    IconText = record.Icon;
    ShowStoredIcon(record.Icon);
    DrawIconBox(false);
    SendMessageW(Combo1, CB_SETCURSEL,
                 static_cast<WPARAM>(WindowSizeListPosition(record.WindowSize)), 0);
    ShowWindow(Handle(), SW_SHOW);
    SetFocus(Text1[NameField]);
    SendMessageW(Text1[NameField], EM_SETSEL, 0, -1);
}

// A pressed box moves its icon right and down by a frame line.
void frmProperty::DrawIconBox(bool pressed) {
    HDC box = cmbIcon.Surface();
    const int size = Scale(IconBoxSize);
    GU.FillRect(box, 0, 0, size, size, ButtonFace());
    int at = Scale(IconInBox) + (pressed ? GU.LineWidth() : 0);
    IconCache::DrawCell(WorkingCopy, target_.Slot, box, at, at);
    GU.DrawButton(box, 0, 0, size, size, ThickFrame, pressed, pressed);
    cmbIcon.Refresh();
}

void frmProperty::DrawStoredIcon(const std::wstring& iconText) {
    const int at = Scale(IconInBox);
    GetIcon.GetIconFromCommand(cmbIcon.Surface(), target_.Targets->ResolveIconText(iconText), at,
                               at, false, Scale(IconSize));
}

void frmProperty::ApplyIcon(const std::wstring& iconText) {
    HDC box = cmbIcon.Surface();
    const int size = Scale(IconBoxSize);
    const int at = Scale(IconInBox);
    GU.FillRect(box, 0, 0, size, size, ButtonFace());
    DrawStoredIcon(iconText);
    IconCache::StoreCell(WorkingCopy, target_.Slot, box, at, at, target_.Slots);
    GU.DrawButton(box, 0, 0, size, size, ThickFrame, false, false);
    cmbIcon.Refresh();
    IconText = iconText;
    iconApplied_ = true;
}

void frmProperty::ChangeIcon() {
    frmIconSelect chooser;
    chooser.Load(Handle(), *target_.Path, *target_.Targets);
    chooser.DefaultIcon(IconText);
    chooser.pbAllowAssociation = true;
    chooser.Show();
    std::wstring chosen = chooser.pbIcon;
    chooser.Unload();
    if (chosen.empty())
        return;
    // A file picked on the launcher's drive is stored as a picked target is.
    std::optional<IconSource> source = SplitIconText(chosen);
    if (target_.PortablePaths && source)
        chosen = MakeIconText(target_.Targets->PortableForm(source->Path), source->Index);
    ApplyIcon(chosen);
}

// The refresh and reset items read the button store, not the boxes: they go
// back to the button as it was last saved.
void frmProperty::ShowIconMenu() {
    POINT pointer = {};
    GetCursorPos(&pointer);
    switch (target_.Menus->PopUp(HolderMenu::Icon, Handle(), pointer)) {
    case CmdIconChange:
        ChangeIcon();
        break;
    case CmdIconUpdate:
        ApplyIcon(ReadShellData(*target_.Store, Section()).Icon);
        break;
    case CmdIconReset:
        ApplyIcon(MakeIconText(ReadShellData(*target_.Store, Section()).FileName, 0));
        break;
    default:
        break; // cancelled or dismissed
    }
}

void frmProperty::PictureMouseDown(clsPictureBox&, UINT button, int, int) {
    if (button != clsPictureBox::LeftButton)
        return; // a right press draws nothing
    DrawIconBox(true);
    Pressed = true;
}

void frmProperty::PictureMouseUp(clsPictureBox&, UINT button, int x, int y) {
    if (button == clsPictureBox::LeftButton) {
        DrawIconBox(false);
        if (IsInsideIconBox(x, y, Scale(IconBoxSize)) && Pressed) {
            Pressed = false;
            ChangeIcon();
        }
    } else if (button == clsPictureBox::RightButton && IsInsideIconBox(x, y, Scale(IconBoxSize))) {
        ShowIconMenu();
    }
}

// The icon box wants every key once it has the focus; it passes on the two
// that the dialog needs.
void frmProperty::PictureKeyDown(clsPictureBox& box, UINT virtualKey) {
    if (virtualKey == VK_ESCAPE) {
        Unload();
    } else if (virtualKey == VK_TAB) {
        bool backwards = GetKeyState(VK_SHIFT) < 0;
        SetFocus(GetNextDlgTabItem(Handle(), box.Handle(), backwards));
    }
}

bool frmProperty::PreTranslateMessage(MSG& message) {
    return IsLoaded() && IsDialogMessageW(Handle(), &message);
}

void frmProperty::OkClick() {
    OkWrites writes;
    if (target_.DirectEntry) {
        if (!RegisterTypedTarget())
            return;
        writes = DirectEntryWrites(Fields());
    } else {
        writes = EditModeWrites(Fields());
    }
    if (!WriteKeys(writes.Keys)) {
        ReportSaveFailure();
        return;
    }
    if (writes.SaveStrip) {
        IconCache::SaveStrip(target_.PageId, WorkingCopy);
        IconCache::ForgetCellInOtherSizes(target_.PageId, target_.Slot, WorkingCopy.CellSize);
    }
    CheckWorkingFolderThenClose();
}

bool frmProperty::RegisterTypedTarget() {
    std::wstring path = CompleteDriveRoot(Text(FileNameField));
    if (!target_.Targets->IsExists(path)) {
        MessageBoxW(Handle(), L"ファイルが見つかりません", L"エラー", MB_OK);
        return false;
    }
    SetWindowTextW(Text1[FileNameField], path.c_str());
    if (!target_.Register(path)) {
        ReportSaveFailure();
        return false;
    }
    return true;
}

// One save for all the keys: when it fails, the section is as it was.
bool frmProperty::WriteKeys(const std::vector<KeyWrite>& writes) {
    clsIniFileManager::Batch saving(*target_.Store);
    for (const KeyWrite& write : writes)
        target_.Store->SaveSetting(Section(), write.Key, StoredIniText(write.Value));
    return saving.Save();
}

// The folder that holds an existing target, in the form the target was
// typed in: ".\tools\app.exe" gives ".\tools". Empty when it is not there.
std::wstring frmProperty::ContainingFolder(const std::wstring& target) const {
    std::wstring resolved = target_.Targets->Resolve(target);
    std::wstring folder = target_.Path->GetPathName(resolved);
    std::wstring typed = resolved != target ? StoredFolderPart(target) : std::wstring();
    return folder.empty() || typed.empty() ? folder : typed;
}

void frmProperty::ReportSaveFailure() {
    ::ReportSaveFailure(Handle(), *target_.Store, L"ボタンの設定");
}

void frmProperty::CheckWorkingFolderThenClose() {
    std::wstring folder = Text(FolderPathField);
    if (!folder.empty() && !target_.Targets->IsExists(folder)) {
        int answer =
            MessageBoxW(Handle(), FolderWarning, L"警告", MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION);
        if (answer == IDABORT)
            return; // the user corrects the folder; what was written stays
        if (answer == IDRETRY) {
            std::wstring target = Text(FileNameField);
            std::wstring chosen = FolderForRetry(target, ContainingFolder(target));
            if (!WriteKeys({{FieldKeys[FolderPathField], chosen}})) {
                ReportSaveFailure();
                return;
            }
        }
    }
    Unload();
}

void frmProperty::Unload() {
    if (!IsLoaded())
        return;
    // The owner is given back before this window goes, so that it becomes
    // the active window again.
    if (target_.Unloaded)
        target_.Unloaded();
    DestroyBound();
    font_.Reset();
    WorkingCopy = IconCache::Strip{};
    IconText.clear();
}

std::wstring frmProperty::Text(int field) const {
    return ControlText(Text1[field]);
}

DialogFields frmProperty::Fields() const {
    DialogFields fields;
    for (int field = 0; field < FieldCount; ++field)
        fields.Texts[field] = Text(field);
    fields.WindowSizePosition = WindowSizeEntryOf(ControlText(Combo1));
    fields.IconText = IconText;
    return fields;
}

std::wstring frmProperty::Section() const {
    return ShellDataSection(target_.PageId, target_.Slot);
}

COLORREF frmProperty::ButtonFace() {
    return GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_BTNFACE);
}

LRESULT frmProperty::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case Command1Id:
            if (HIWORD(wParam) == BN_CLICKED)
                OkClick();
            return 0;
        case Command2Id: // the cancel button, and Esc
            Unload();
            return 0;
        default:
            return 0; // IDOK from Enter among them: no button is the default one
        }
    case WM_CLOSE:
        Unload();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(lParam);
        return 0;
    case WM_ACTIVATE:
        // A plain window forgets its focused control when it is deactivated.
        if (LOWORD(wParam) == WA_INACTIVE) {
            focusBeforeDeactivation_ = GetFocus();
        } else if (focusBeforeDeactivation_ && IsChild(Handle(), focusBeforeDeactivation_)) {
            SetFocus(focusBeforeDeactivation_);
            return 0;
        }
        return Default(message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}
