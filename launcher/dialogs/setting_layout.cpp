// frmSetting: the controls of the dialog and its three pages, as tables of
// place, size and caption. Places are relative to the container; a control
// shown inside a frame is placed by the frame's place plus its own, because a
// frame here is a drawn group box, not a container.

#include "setting.h"

#include "dialog_controls.h"
#include "dpi_scale.h"
#include "setting_ids.h"

#include <commctrl.h>

using namespace SettingIds;

namespace {

enum class Kind { Frame, Check, Label, NumberBox, TextBox, List, Button };
enum class Face { Dialog, Plus, Note };

struct ControlLayout {
    int id;
    int container; // 0: the dialog itself
    Kind kind;
    int x;
    int y;
    int width;
    int height;
    const wchar_t* caption;
    Face face = Face::Dialog;
};

struct PanelLayout {
    int id;
    int container;
    int x;
    int y;
    int width;
    int height;
};

// The three pages (all at the same place, one visible at a time) and the two
// panels of page 0. Panels are listed before what they hold.
constexpr PanelLayout Panels[] = {
    {Pasteboard1_0, 0, 0, 0, 305, 265},
    {Pasteboard1_1, 0, 0, 0, 305, 265},
    {Pasteboard1_2, 0, 0, 0, 305, 265},
    {picMouse, Pasteboard1_0, 4 + 24, 4 + 44, 265, 85},
    {picHotKey, Pasteboard1_0, 4 + 24, 4 + 152, 265, 33},
};

// Within a container, earlier controls lie above later ones, so each frame
// comes after the controls drawn inside it.
constexpr int F3 = 4, F5 = 4, F2x = 4, F2y = 96, F6x = 4, F6y = 168, F4 = 4;
const ControlLayout Controls[] = {
    {Combo3, 0, Kind::List, 16, 4, 113, 20, nullptr},
    {Command1, 0, Kind::Button, 128, 264, 81, 25, L"O    K"},
    {Command2, 0, Kind::Button, 220, 264, 81, 25, L"キャンセル"},

    // Page 0, "表示関連", inside Frame3.
    {chkMouse, Pasteboard1_0, Kind::Check, F3 + 8, F3 + 24, 161, 17, L"マウスの位置で表示する"},
    {Check1_1, picMouse, Kind::Check, 8, 16, 45, 17, L"左上"},
    {Check1_0, picMouse, Kind::Check, 64, 16, 45, 17, L"右上"},
    {Check1_3, picMouse, Kind::Check, 8, 48, 45, 17, L"左下"},
    {Check1_2, picMouse, Kind::Check, 64, 48, 45, 17, L"右下"},
    {Frame1, picMouse, Kind::Frame, 0, 0, 117, 73, L"デスクトップ"},
    {Label1_0, picMouse, Kind::Label, 124, 8, 132, 12, L"デスクトップの左の位置に"},
    {Label1_1, picMouse, Kind::Label, 124, 27, 87, 12, L"マウスカーソルを"},
    {Text1, picMouse, Kind::NumberBox, 124, 42, 30, 18, nullptr},
    {Label1_2, picMouse, Kind::Label, 156, 45, 85, 12, L"秒間置いておくと"},
    {Label1_3, picMouse, Kind::Label, 124, 64, 117, 12, L"ランチャーを表示する。"},
    {chkHotKey, Pasteboard1_0, Kind::Check, F3 + 8, F3 + 132, 197, 17,
     L"ホットキーが押されたら表示する"},
    {Combo1, picHotKey, Kind::List, 4, 4, 129, 20, nullptr},
    {Label5, picHotKey, Kind::Label, 148, 4, 8, 16, L"+", Face::Plus},
    {Combo2, picHotKey, Kind::List, 172, 4, 45, 20, nullptr},
    {chkAlwaysOnTop, Pasteboard1_0, Kind::Check, F3 + 8, F3 + 188, 129, 17, L"常に一番前に表示"},
    {chkPositionMemorized, Pasteboard1_0, Kind::Check, F3 + 160, F3 + 188, 129, 17,
     L"位置を記憶する"},
    {chkHideRun, Pasteboard1_0, Kind::Check, F3 + 8, F3 + 208, 129, 17, L"こっそりと起動する"},
    {chkExistCeck, Pasteboard1_0, Kind::Check, F3 + 8, F3 + 228, 245, 17,
     L"ページ切り替え時にファイルの有無を調べる"},
    {Frame3, Pasteboard1_0, Kind::Frame, 4, 4, 297, 253, nullptr},

    // Page 1, "システム": Frame5, Frame2 and Frame6.
    {chkShortcut, Pasteboard1_1, Kind::Check, F5 + 8, F5 + 24, 153, 17,
     L"ページショートカット有効"},
    {Command5, Pasteboard1_1, Kind::Button, F5 + 192, F5 + 24, 97, 21, L"バージョン情報"},
    {chkAdjust, Pasteboard1_1, Kind::Check, F5 + 8, F5 + 44, 109, 17, L"枠の調整を行う"},
    {Label6_0, Pasteboard1_1, Kind::Label, F5 + 28, F5 + 68, 22, 12, L"幅 ："},
    {txtAdjustX, Pasteboard1_1, Kind::NumberBox, F5 + 56, F5 + 64, 30, 18, nullptr},
    {Label6_1, Pasteboard1_1, Kind::Label, F5 + 108, F5 + 68, 31, 12, L"高さ ："},
    {txtAdjustY, Pasteboard1_1, Kind::NumberBox, F5 + 144, F5 + 64, 30, 18, nullptr},
    {Frame5, Pasteboard1_1, Kind::Frame, 4, 4, 297, 89, nullptr},
    {Label4, Pasteboard1_1, Kind::Label, F2x + 8, F2y + 20, 50, 12, L"登録名　："},
    {Text2, Pasteboard1_1, Kind::TextBox, F2x + 64, F2y + 16, 225, 18, nullptr},
    // 96 wide rather than 89: "※ユーザー別に　" is eight characters of 12
    // pixels, and only so the text breaks after its ideographic space into the
    // two lines the label has room for.
    {Label3_0, Pasteboard1_1, Kind::Label, F2x + 12, F2y + 40, 96, 25,
     L"※ユーザー別に　登録できます。", Face::Note},
    {Command3, Pasteboard1_1, Kind::Button, F2x + 112, F2y + 40, 81, 21, L"登録する"},
    {Command4, Pasteboard1_1, Kind::Button, F2x + 208, F2y + 40, 81, 21, L"解除する"},
    {Frame2, Pasteboard1_1, Kind::Frame, F2x, F2y, 297, 69, L"スタートアップへの登録"},
    {chkCache, Pasteboard1_1, Kind::Check, F6x + 8, F6y + 20, 201, 17,
     L"アイコンキャッシュを利用する"},
    {Command6, Pasteboard1_1, Kind::Button, F6x + 8, F6y + 52, 129, 21, L"キャッシュの再構築"},
    {Label3_1, Pasteboard1_1, Kind::Label, F6x + 152, F6y + 44, 137, 41,
     L"※アイコンが正しく表示されないときに実行してください。", Face::Note},
    {Frame6, Pasteboard1_1, Kind::Frame, F6x, F6y, 297, 89, L"アイコンキャッシュ"},

    // Page 2, "その他", inside Frame4.
    {Command7, Pasteboard1_2, Kind::Button, F4 + 12, F4 + 36, 129, 25, L"ページリスト編集"},
    {Command8, Pasteboard1_2, Kind::Button, F4 + 156, F4 + 36, 129, 25, L"復元..."},
    {chkPortablePath, Pasteboard1_2, Kind::Check, F4 + 8, F4 + 76, 281, 30,
     L"ランチャーと同じドライブにある登録先を、ドライブ名なしで記録する"},
    {Label2, Pasteboard1_2, Kind::Label, F4 + 8, F4 + 184, 281, 53,
     L"※ここの設定は実験段階です。設定によっては上手く動作しないこともあるので注意してください。"
     L"また、上のようなコンセプトのため予告なく変更される可能性があります。",
     Face::Note},
    {Frame4, Pasteboard1_2, Kind::Frame, 4, 4, 297, 253, nullptr},
};

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

ControlClass ClassOf(Kind kind) {
    switch (kind) {
    case Kind::Frame:
        return {WC_BUTTONW, BS_GROUPBOX, 0};
    case Kind::Check:
        return {WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case Kind::Label:
        return {WC_STATICW, SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0};
    case Kind::NumberBox:
        return {WC_EDITW, ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::TextBox:
        return {WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE};
    case Kind::List:
        return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case Kind::Button:
        return {WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 0};
    }
    return {WC_STATICW, 0, 0};
}

// A drop-down list is created with the height of its open list; the closed
// box keeps the height of the table.
constexpr int OpenListHeight = 240;

} // namespace

void frmSetting::CreateFonts() {
    dialogFont_.Reset(
        GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    plusFont_.Reset(GU.CreateFont(L"ＭＳ Ｐゴシック", 12, 0, false, false, false, false, false, 0));
    noteFont_.Reset(GU.CreateFont(L"ＭＳ ゴシック", 9, 0, false, false, false, false, false, 0));
}

HWND frmSetting::CreateControl(HWND container, int id, const wchar_t* className, DWORD style,
                               DWORD exStyle, int x, int y, int width, int height,
                               const wchar_t* caption, HFONT font) {
    HWND control =
        ::CreateControl(container, className, caption ? caption : L"", WS_CLIPSIBLINGS | style,
                        exStyle, {x, y, width, height}, id, font);
    items_[id] = control;
    return control;
}

HFONT frmSetting::FontOf(int face) const {
    switch (static_cast<Face>(face)) {
    case Face::Plus:
        return plusFont_.Get();
    case Face::Note:
        return noteFont_.Get();
    default:
        return dialogFont_.Get();
    }
}

namespace {

// A list is placed with the height of its open list.
ControlPlace PlaceOf(const ControlLayout& entry) {
    return {entry.x, entry.y, entry.width,
            entry.kind == Kind::List ? OpenListHeight : entry.height};
}

// The closed box of a list keeps the height of the table.
void SetListHeight(HWND list, const ControlLayout& entry, int dpi) {
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
                 ScaleFrom96(entry.height, dpi) - ScaleFrom96(6, dpi));
}

} // namespace

void frmSetting::CreateControls() {
    GU.SetDpi(Dpi());
    CreateFonts();
    for (size_t i = 0; i < std::size(Panels); ++i) {
        const PanelLayout& panel = Panels[i];
        HWND container = panel.container ? Item(panel.container) : Handle();
        panels_[i].Create(container, panel.id, panel.x, panel.y, panel.width, panel.height);
        items_[panel.id] = panels_[i].Handle();
    }
    for (const ControlLayout& entry : Controls) {
        HWND container = entry.container ? Item(entry.container) : Handle();
        ControlClass kind = ClassOf(entry.kind);
        // A label of one line cuts what does not fit instead of wrapping it
        // onto a line that is not shown.
        if (entry.kind == Kind::Label && entry.height < 24)
            kind.style = (kind.style & ~(SS_TYPEMASK | SS_EDITCONTROL)) | SS_LEFTNOWORDWRAP;
        // A check box of two lines' height wraps its caption.
        if (entry.kind == Kind::Check && entry.height >= 24)
            kind.style |= BS_MULTILINE | BS_TOP;
        ControlPlace place = PlaceOf(entry);
        HWND control = CreateControl(container, entry.id, kind.name, kind.style, kind.exStyle,
                                     place.x, place.y, place.width, place.height, entry.caption,
                                     FontOf(static_cast<int>(entry.face)));
        if (entry.kind == Kind::List)
            SetListHeight(control, entry, Dpi());
        if (entry.kind == Kind::Label)
            FitLabelToText(control);
    }
    // The page chooser lies over the pages' frames, and the pages' lowest row
    // under the tops of OK and Cancel.
    for (int id : {Command2, Command1, Combo3})
        SetWindowPos(Item(id), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(Item(Command1), BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE);

    for (const wchar_t* page : {L"表示関連", L"システム", L"その他"})
        SendMessageW(Item(Combo3), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(page));

    // Always unavailable: the show-by-mouse switch, the cache switch (always
    // on) and the page list editor.
    Enable(chkMouse, false);
    SetChecked(chkCache, true);
    Enable(chkCache, false);
    Enable(Command7, false);

    tooltip_ = CreateTooltipWindow(Handle());
    AddTooltip(Command5, L"バージョンを表示します");
    AddTooltip(Command3, L"ショートカットを作成します。");
    AddTooltip(Command6, L"アイコンキャッシュを削除します");
    AddTooltip(Command8, L"設定とボタンを以前の状態に戻します");
}

// Moved to a monitor of another scale: the fonts, the panels and every
// control are made again and placed for it.
void frmSetting::PlaceControlsAgain() {
    GU.SetDpi(Dpi());
    CreateFonts();
    for (size_t i = 0; i < std::size(Panels); ++i) {
        const PanelLayout& panel = Panels[i];
        panels_[i].Place(panel.x, panel.y, panel.width, panel.height);
    }
    for (const ControlLayout& entry : Controls) {
        HWND control = Item(entry.id);
        MoveControlInFont(control, PlaceOf(entry), FontOf(static_cast<int>(entry.face)));
        if (entry.kind == Kind::List)
            SetListHeight(control, entry, Dpi());
        if (entry.kind == Kind::Label)
            FitLabelToText(control);
        InvalidateRect(control, nullptr, TRUE);
    }
}

void frmSetting::AddTooltip(int id, const wchar_t* text) {
    HWND control = Item(id);
    TTTOOLINFOW tool = {sizeof tool};
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND frmSetting::Item(int id) const {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second;
}

bool frmSetting::Checked(int id) const {
    return SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void frmSetting::SetChecked(int id, bool checked) {
    SendMessageW(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::wstring frmSetting::Text(int id) const {
    return ControlText(Item(id));
}

void frmSetting::SetText(int id, const std::wstring& text) {
    SetWindowTextW(Item(id), text.c_str());
}

void frmSetting::Enable(int id, bool enabled) {
    EnableWindow(Item(id), enabled ? TRUE : FALSE);
}
