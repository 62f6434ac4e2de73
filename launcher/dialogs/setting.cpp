/*
 * Runs the settings dialog on settings_, a copy of the caller's settings. LoadForm spreads a form
 * over the controls, ReadForm collects it again, and OK applies that form to settings_ and saves
 * it. The hot key and mouse switches bypass the form: their handlers change settings_ and tell the
 * caller at once. A hot key in use is given up while opening; OK and Cancel register one again if
 * the switch is on, whereas a restore leaves that to the launcher.
 */
#include "setting.h"

#include "dpi.h"
#include "dpi_scale.h"
#include "icon_cache.h"
#include "resource_ids.h"
#include "restore.h"
#include "setting_ids.h"

using namespace SettingIds;

namespace {

constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_CONTROLPARENT;
constexpr int ClientWidth = 307;
constexpr int ClientHeight = 294;

// Indexed by the position in Combo3, so the order here must match that list's entries.
constexpr int PageIds[] = {Pasteboard1_0, Pasteboard1_1, Pasteboard1_2};

} // namespace

SettingsDialogResult frmSetting::Show(HWND mainWindow, SettingsDialogInput input) {
    in_ = std::move(input);
    // The dialog edits this copy. It is returned after Cancel as well, and then still carries the
    // two switches that take effect at once; accepted_ tells the cases apart.
    settings_ = in_.Settings;
    accepted_ = false;
    restored_ = false;
    // Made at the main window's DPI, where it opens; sized again at its own.
    const int dpi = DpiOfWindow(mainWindow);
    SIZE outer = OuterSize(Style, ExStyle, ScaleFrom96(ClientWidth, dpi),
                           ScaleFrom96(ClientHeight, dpi), dpi);
    // Owned by the main window: no taskbar button of its own.
    CreateBound(ClassName, ExStyle, Style, L"設定", 0, 0, outer.cx, outer.cy, mainWindow, nullptr);
    if (!Handle())
        return {false, settings_, false};
    SetClientSize96(ClientWidth, ClientHeight);
    CreateControls();
    // The controls must exist by now, and they are filled before the modal loop starts.
    Opening();
    RunModal(mainWindow, in_.Modals);
    return {accepted_, settings_, restored_};
}

// Takes the Cancel path without the message box for a refused hot key, which would hold up the
// closing until someone answered it.
void frmSetting::CloseFromOutside() {
    Command2Click(true);
}

void frmSetting::Opening() {
    // Filling the controls can send notifications before the modal loop runs, such as EN_CHANGE
    // from Text2. OnCommand lets them through only while this flag is set.
    opening_ = true;
    if (settings_.UseHotkey == 1 && in_.UnregisterHotKey)
        in_.UnregisterHotKey();
    SetIconResource(IDI_PROGRAM);
    UpdateStartupButtons();
    ReadCloseItem();
    ToggleCloseItem();

    LoadForm(FormFromSettings(settings_));
    SetText(Text2, settings_.StartUpName);
    // Restoring needs both callbacks, one to list the snapshots and one to put the chosen one
    // back.
    Enable(Command8, in_.ListSnapshots && in_.RestoreSnapshot);

    // CB_SETCURSEL sends no CBN_SELCHANGE, so Combo3Click does not run here and the first page is
    // shown by hand.
    for (int page : PageIds)
        ShowWindow(Item(page), SW_HIDE);
    ShowWindow(Item(Pasteboard1_0), SW_SHOW);
    SendMessageW(Item(Combo3), CB_SETCURSEL, 0, 0);
    opening_ = false;
}

void frmSetting::LoadForm(const SettingsForm& form) {
    for (const SwitchBinding& binding : SwitchBindings)
        SetChecked(binding.control, form.*binding.form == 1);
    // Corners and CornerBindings are paired by index here and in ReadForm, so their orders must
    // agree.
    for (size_t i = 0; i < form.Corners.size(); ++i)
        SetChecked(CornerBindings[i].control, form.Corners[i] == 1);
    SetText(txtAdjustX, form.AdjustXText);
    SetText(txtAdjustY, form.AdjustYText);
    SetText(Text1, form.WaitText);
    // These two run their click handlers, as a click would.
    chkHotKeyClick();
    chkMouseClick();

    // The lists are filled before a position is selected, since emptying a combo box also drops
    // its selection.
    FillHotkeyLists();
    SendMessageW(Item(Combo1), CB_SETCURSEL, static_cast<WPARAM>(form.ModifierPosition), 0);
    SendMessageW(Item(Combo2), CB_SETCURSEL, static_cast<WPARAM>(form.KeyPosition), 0);
    UpdateSubControls();
}

SettingsForm frmSetting::ReadForm() const {
    SettingsForm form;
    for (const SwitchBinding& binding : SwitchBindings)
        form.*binding.form = Checked(binding.control);
    for (size_t i = 0; i < form.Corners.size(); ++i)
        form.Corners[i] = Checked(CornerBindings[i].control);
    form.WaitText = Text(Text1);
    form.AdjustXText = Text(txtAdjustX);
    form.AdjustYText = Text(txtAdjustY);
    // The lists give -1 when nothing is selected, and that value goes into the form as it is.
    form.ModifierPosition = static_cast<int>(SendMessageW(Item(Combo1), CB_GETCURSEL, 0, 0));
    form.KeyPosition = static_cast<int>(SendMessageW(Item(Combo2), CB_GETCURSEL, 0, 0));
    return form;
}

// Entries go in by table order because list positions are used directly as the hot key's modifier
// and key. Emptying the lists first keeps a second call from doubling them.
void frmSetting::FillHotkeyLists() {
    HWND modifiers = Item(Combo1);
    HWND keys = Item(Combo2);
    SendMessageW(modifiers, CB_RESETCONTENT, 0, 0);
    SendMessageW(keys, CB_RESETCONTENT, 0, 0);
    for (const HotkeyModifier& modifier : HotkeyModifierTable)
        SendMessageW(modifiers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(modifier.name));
    for (int i = 0; i < HotkeyKeyCount; ++i)
        SendMessageW(keys, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(HotkeyKeyName(i).c_str()));
}

// Copies the enabled state of picHotKey and picMouse to the controls that belong to each, as
// disabling one window does not grey the others. The callers must set those two first.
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
    // Hiding every page first means the page shown before need not be remembered. With no
    // selection the position is -1 and all pages stay hidden.
    for (int page : PageIds)
        ShowWindow(Item(page), SW_HIDE);
    if (position >= 0 && position < static_cast<int>(std::size(PageIds)))
        ShowWindow(Item(PageIds[position]), SW_SHOW);
}

// The two switches that take effect at once: Cancel does not undo them.
void frmSetting::chkHotKeyClick() {
    // Stored straight away, so Command2Click later goes by the switch as it stands and not as it
    // was on opening.
    settings_.UseHotkey = Checked(chkHotKey);
    Enable(picHotKey, settings_.UseHotkey == 1);
    UpdateSubControls();
    // The caller gets all of settings_, but text typed into the other boxes is not in it until OK.
    if (in_.ChangedAtOnce)
        in_.ChangedAtOnce(settings_);
}

void frmSetting::chkMouseClick() {
    settings_.MouseShow = Checked(chkMouse);
    Enable(picMouse, settings_.MouseShow == 1);
    UpdateSubControls();
    if (in_.ChangedAtOnce)
        in_.ChangedAtOnce(settings_);
}

// A missing callback counts as a refusal. quiet suppresses only the message; the result is the
// same.
bool frmSetting::RegisterHotKey(int modifierPosition, int keyPosition, bool quiet) {
    if (in_.RegisterHotKey && in_.RegisterHotKey(modifierPosition, keyPosition))
        return true;
    if (!quiet)
        MessageBoxW(Handle(), HotkeyRefusedText(modifierPosition, keyPosition).c_str(), L"設定",
                    MB_OK | MB_ICONWARNING);
    return false;
}

// OK. The new hot key is registered first: when the system refuses it, the
// user is told, the dialog stays open and nothing is changed yet.
void frmSetting::Command1Click() {
    // Kept apart from settings_ until the hot key is accepted, so that a refusal leaves the old
    // values for Cancel to go back to.
    SettingsForm form = ReadForm();
    if (form.UseHotkey == 1 && !RegisterHotKey(form.ModifierPosition, form.KeyPosition, false))
        return;
    // Applied before Save and EndModal, as both the saved settings and the result of Show come
    // from settings_.
    ApplyForm(form, settings_);
    accepted_ = true;
    if (in_.Save)
        in_.Save(settings_);
    EndModal(IDOK);
}

// The hot key lists are read only on OK, so settings_ still holds the key from before and that one
// is registered again. The dialog closes even if the registration is refused.
void frmSetting::Command2Click(bool quiet) {
    if (settings_.UseHotkey == 1)
        RegisterHotKey(settings_.HotkeyModifiers, settings_.HotkeyKey, quiet);
    EndModal(IDCANCEL);
}

void frmSetting::Command5Click() {
    if (in_.ShowVersion)
        in_.ShowVersion(Handle());
}

void frmSetting::Command6Click() {
    IconCache::RebuildCommand(Handle());
}

// A restore replaces the settings this dialog shows, so it closes at once,
// saving nothing; the launcher goes on with the settings restored and
// registers their hot key itself.
void frmSetting::Command8Click() {
    if (!in_.ListSnapshots || !in_.RestoreSnapshot)
        return;
    frmRestore list;
    std::optional<std::wstring> chosen = list.Show(Handle(), in_.ListSnapshots(), in_.Modals);
    // The restore runs only for a confirmed choice. If it reports false, this dialog stays open as
    // it was.
    if (!chosen || !in_.RestoreSnapshot(*chosen, Handle()))
        return;
    restored_ = true;
    // Ends the dialog directly and not through Command2Click, which would register the hot key of
    // the settings just replaced.
    EndModal(IDCANCEL);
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
        // A combo box also reports opening, closing and focus changes through WM_COMMAND; only a
        // new selection switches the page.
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
    case Command8:
        Command8Click();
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
    // The text background and the returned brush use the same system colour; otherwise the text
    // would stand in a box of another shade. The brush belongs to the system and must not be
    // deleted.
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
    // The system uses the low four bits of wParam itself, so they are masked off before comparing:
    // 0xF063 still counts as SC_CLOSE, 0xF060.
    case WM_SYSCOMMAND:
        // The dialog closes only through OK or Cancel, also for Alt+F4.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return 0;
        return Default(message, wParam, lParam);
    // A WM_CLOSE sent from elsewhere is swallowed too; CloseFromOutside is the way to close the
    // dialog from code.
    case WM_CLOSE:
        return 0;
    case WM_DPICHANGED:
        PlaceControlsAgain();
        MoveToSuggestedRect(lParam);
        // The suggested rectangle covers the whole window with its frame, so the client area is
        // set after the move to fit the layout of 307 by 294.
        SetClientSize96(ClientWidth, ClientHeight);
        SetIconResource(IDI_PROGRAM);
        return 0;
    default:
        return ModalWindow::OnMessage(message, wParam, lParam);
    }
}
