#include "setting.h"

#include "dpi_scale.h"
#include "hot_key.h"
#include "icon_cache.h"
#include "launcher.h"
#include "resource_ids.h"
#include "setting_ids.h"

using mdlMain::Settings;
using namespace SettingIds;

namespace {

frmSetting* openInstance = nullptr;

constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;
constexpr int ClientWidth = 307;
constexpr int ClientHeight = 294;

constexpr int PageIds[] = {Pasteboard1_0, Pasteboard1_1, Pasteboard1_2};
constexpr int CornerIds[] = {Check1_0, Check1_1, Check1_2, Check1_3};

} // namespace

frmSetting::~frmSetting() {
    if (openInstance == this)
        openInstance = nullptr;
}

frmSetting* frmSetting::OpenInstance() {
    return openInstance && openInstance->IsModalOpen() ? openInstance : nullptr;
}

void frmSetting::Show(HWND mainWindow, std::function<void(HWND owner)> showVersion) {
    mainWindow_ = mainWindow;
    showVersion_ = std::move(showVersion);
    SIZE outer = OuterSize(Style, ExStyle, ScaleFrom96(ClientWidth), ScaleFrom96(ClientHeight));
    // Owned by the main window: no taskbar button of its own.
    CreateBound(ClassName, ExStyle, Style, L"設定", 0, 0, outer.cx, outer.cy, mainWindow, nullptr);
    if (!Handle())
        return;
    CreateControls();
    Opening();
    openInstance = this;
    RunModal(mainWindow);
    openInstance = nullptr;
}

void frmSetting::PressCancel() {
    Command2Click(true);
}

void frmSetting::Opening() {
    opening_ = true;
    if (Settings.UseHotkey == 1)
        mldHotKey::UnregisterAppHotKey();
    SetIconResource(IDI_PROGRAM);
    UpdateStartupButtons();
    ReadCloseItem();
    ToggleCloseItem();

    LoadForm(FormFromSettings(Settings));
    SetText(Text2, Settings.StartUpName);

    for (int page : PageIds)
        ShowWindow(Item(page), SW_HIDE);
    ShowWindow(Item(Pasteboard1_0), SW_SHOW);
    SendMessageW(Item(Combo3), CB_SETCURSEL, 0, 0);
    opening_ = false;
}

void frmSetting::LoadForm(const SettingsForm& form) {
    SetChecked(chkAlwaysOnTop, form.AlwaysOnTop == 1);
    SetChecked(chkHideRun, form.HideRun == 1);
    SetChecked(chkShortcut, form.UsePageShortcut == 1);
    SetChecked(chkPositionMemorized, form.PositionMemorized == 1);
    SetChecked(chkAdjust, form.AdjustWindow == 1);
    SetChecked(chkExistCeck, form.ExistCeck == 1);
    SetText(txtAdjustX, form.AdjustXText);
    SetText(txtAdjustY, form.AdjustYText);
    // Setting these two runs their click handlers, as a click would.
    SetChecked(chkHotKey, form.UseHotkey == 1);
    chkHotKeyClick();
    SetChecked(chkMouse, form.MouseShow == 1);
    chkMouseClick();
    SetText(Text1, form.WaitText);
    for (size_t i = 0; i < form.Corners.size(); ++i)
        SetChecked(CornerIds[i], form.Corners[i] == 1);

    FillHotkeyLists();
    SendMessageW(Item(Combo1), CB_SETCURSEL, static_cast<WPARAM>(form.ModifierPosition), 0);
    SendMessageW(Item(Combo2), CB_SETCURSEL, static_cast<WPARAM>(form.KeyPosition), 0);
    UpdateSubControls();
}

SettingsForm frmSetting::ReadForm() const {
    SettingsForm form;
    form.AlwaysOnTop = Checked(chkAlwaysOnTop);
    form.HideRun = Checked(chkHideRun);
    form.UsePageShortcut = Checked(chkShortcut);
    form.PositionMemorized = Checked(chkPositionMemorized);
    form.AdjustWindow = Checked(chkAdjust);
    form.ExistCeck = Checked(chkExistCeck);
    form.UseHotkey = Checked(chkHotKey);
    form.MouseShow = Checked(chkMouse);
    for (size_t i = 0; i < form.Corners.size(); ++i)
        form.Corners[i] = Checked(CornerIds[i]);
    form.WaitText = Text(Text1);
    form.AdjustXText = Text(txtAdjustX);
    form.AdjustYText = Text(txtAdjustY);
    form.ModifierPosition = static_cast<int>(SendMessageW(Item(Combo1), CB_GETCURSEL, 0, 0));
    form.KeyPosition = static_cast<int>(SendMessageW(Item(Combo2), CB_GETCURSEL, 0, 0));
    return form;
}

void frmSetting::FillHotkeyLists() {
    HWND modifiers = Item(Combo1);
    HWND keys = Item(Combo2);
    SendMessageW(modifiers, CB_RESETCONTENT, 0, 0);
    SendMessageW(keys, CB_RESETCONTENT, 0, 0);
    for (const wchar_t* name : HotkeyModifierNames)
        SendMessageW(modifiers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    for (int i = 0; i < HotkeyKeyCount; ++i)
        SendMessageW(keys, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(HotkeyKeyName(i).c_str()));
}

void frmSetting::UpdateSubControls() {
    bool hotKey = IsWindowEnabled(Item(picHotKey)) != FALSE;
    for (int id : {Combo1, Label5, Combo2})
        Enable(id, hotKey);
    bool mouse = IsWindowEnabled(Item(picMouse)) != FALSE;
    for (int id : {Check1_0, Check1_1, Check1_2, Check1_3, Text1, Frame1})
        Enable(id, mouse);
}

void frmSetting::Combo3Click() {
    int position = static_cast<int>(SendMessageW(Item(Combo3), CB_GETCURSEL, 0, 0));
    for (int page : PageIds)
        ShowWindow(Item(page), SW_HIDE);
    if (position >= 0 && position < static_cast<int>(std::size(PageIds)))
        ShowWindow(Item(PageIds[position]), SW_SHOW);
}

// The two switches that take effect at once: Cancel does not undo them.
void frmSetting::chkHotKeyClick() {
    Settings.UseHotkey = Checked(chkHotKey);
    Enable(picHotKey, Settings.UseHotkey == 1);
    UpdateSubControls();
}

void frmSetting::chkMouseClick() {
    Settings.MouseShow = Checked(chkMouse);
    Enable(picMouse, Settings.MouseShow == 1);
    UpdateSubControls();
}

bool frmSetting::RegisterHotKey(int modifierPosition, int keyPosition, bool quiet) {
    if (mldHotKey::RegisterChosenHotKey(mainWindow_, modifierPosition, keyPosition))
        return true;
    if (!quiet)
        MessageBoxW(Handle(), HotkeyRefusedText(modifierPosition, keyPosition).c_str(), L"設定",
                    MB_OK | MB_ICONWARNING);
    return false;
}

// OK. The new hot key is registered first: when the system refuses it, the
// user is told, the dialog stays open and nothing is changed yet.
void frmSetting::Command1Click() {
    SettingsForm form = ReadForm();
    if (form.UseHotkey == 1 && !RegisterHotKey(form.ModifierPosition, form.KeyPosition, false))
        return;
    ApplyForm(form, Settings);
    mdlMain::SaveSettings();
    EndModal(IDOK);
}

void frmSetting::Command2Click(bool quiet) {
    if (Settings.UseHotkey == 1)
        RegisterHotKey(Settings.HotkeyModifiers, Settings.HotkeyKey, quiet);
    EndModal(IDCANCEL);
}

void frmSetting::Command5Click() {
    if (showVersion_)
        showVersion_(Handle());
}

void frmSetting::Command6Click() {
    IconCache::RebuildCommand(Handle());
}

void frmSetting::OnCommand(int id, int code) {
    if (!IsModalOpen() && !opening_)
        return; // already closing: a second OK or Cancel does nothing
    switch (id) {
    case Command1:
        Command1Click();
        break;
    case Command2:
        Command2Click(false);
        break;
    case Combo3:
        if (code == CBN_SELCHANGE)
            Combo3Click();
        break;
    case chkHotKey:
        if (code == BN_CLICKED)
            chkHotKeyClick();
        break;
    case chkMouse:
        if (code == BN_CLICKED)
            chkMouseClick();
        break;
    case Text2:
        if (code == EN_CHANGE)
            Text2Change();
        break;
    case Command3:
        Command3Click();
        break;
    case Command4:
        Command4Click();
        break;
    case Command5:
        Command5Click();
        break;
    case Command6:
        Command6Click();
        break;
    default:
        break;
    }
}

LRESULT frmSetting::OnControlColour(HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    if (id == Label3_0 || id == Label3_1)
        GU.SetTextColor(dc, GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_HIGHLIGHT));
    else if (id == Label2)
        GU.SetTextColor(dc, RGB(192, 0, 0));
    else
        return Default(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(control));
    GU.SetBackColor(dc, GU.GetSysColor(clsGraphicUtility::SystemColourFlag | COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT frmSetting::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_CTLCOLORSTATIC:
        return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SYSCOMMAND:
        // The dialog closes only through OK or Cancel, also for Alt+F4.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return 0;
        return Default(message, wParam, lParam);
    case WM_CLOSE:
        return 0;
    default:
        return ModalWindow::OnMessage(message, wParam, lParam);
    }
}
