#include "frm_main.h"

#include "dpi.h"
#include "hotkey_combinations.h"
#include "resource_ids.h"
#include "save_failure.h"
#include "show_request.h"
#include "ui_thread_ole.h"
#include "work_area.h"

namespace {
const wchar_t* const MainCaption = L"コバチ  Kobachi";

HICON ProgramIcon(int size) {
    return static_cast<HICON>(LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(IDI_PROGRAM),
                                         IMAGE_ICON, size, size, LR_SHARED));
}

// Keeps a remembered position from putting the window where no monitor shows
// it any more: a window lying on no monitor moves onto the nearest work area.
RECT KeepOnSomeMonitor(RECT bounds) {
    if (MonitorFromRect(&bounds, MONITOR_DEFAULTTONULL))
        return bounds;
    return KeepOnWorkArea(bounds, nullptr);
}
} // namespace

bool frmMain::PicturePaint(clsPictureBox& box, HDC dc) {
    if (&box != &Pic1)
        return false;
    // The grid has no picture of its own: it always shows the composed image.
    ComposedImage.BitBlt(dc, 0, 0, ComposedImage.width, ComposedImage.height, ComposedImage.hDC, 0,
                         0, SRCCOPY);
    return true;
}

// Each control's events go to the handlers of its own concern.
void frmMain::PictureMouseDown(clsPictureBox& box, UINT button, int x, int y) {
    if (&box == &Pic1)
        GridMouseDown(button, x, y);
    else if (&box == &Pic3)
        TitleMouseDown(button, x, y);
    else if (&box == &Pic4)
        ArrowsMouseDown(button, x, y);
    else if (&box == &Pic5)
        PinMouseDown(button, x, y);
    else if (&box == &Pic6)
        SettingsMouseDown(button, x, y);
}

void frmMain::PictureMouseUp(clsPictureBox& box, UINT button, int x, int y) {
    if (&box == &Pic1)
        GridMouseUp(button, x, y);
    else if (&box == &Pic3)
        TitleMouseUp(button, x, y);
    else if (&box == &Pic4)
        ArrowsMouseUp(button, x, y);
    else if (&box == &Pic5)
        PinMouseUp(button, x, y);
    else if (&box == &Pic6)
        SettingsMouseUp(button, x, y);
}

void frmMain::PictureMouseMove(clsPictureBox& box, WPARAM, int x, int y) {
    if (&box == &Pic1)
        GridMouseMove(x, y);
    else if (&box == &Pic2)
        BackgroundMouseMove();
    else if (&box == &Pic5)
        PinMouseMove(x, y);
}

void frmMain::PictureKeyDown(clsPictureBox&, UINT virtualKey) {
    HandleKeyDown(virtualKey);
}

void frmMain::PictureChar(clsPictureBox&, wchar_t character) {
    JumpByShortcut(character);
}

frmMain::frmMain(clsLauncher& launcher) : launcher_(launcher), Settings(launcher.Settings) {}

void frmMain::Load(bool show) {
    PopUpMenu.Load(); // its pictures come with the first menu
    LoadPageList();

    // Not WS_CLIPCHILDREN: a show paints the controls' pictures from here (PaintAllParts).
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    // Owned by the hidden holder, so the window gets no taskbar button. It is
    // sized to its grid once it knows its DPI (CreateControls).
    CreateBound(WindowClassName, 0, style, MainCaption, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                PopUpMenu.Handle(), nullptr, ProgramIcon(32));
    dpi_ = Dpi();
    UpdateGeometry();
    existence_ = std::make_unique<clsExistenceCheck>(Handle(), ExistenceAnswersMessage);
    CreateDrawingResources();
    CreateControls();
    // The class's icon serves at 96 DPI. At another the window gets icons of
    // its sizes before it is first shown: under Wine, new icons for a shown
    // window were seen to hide a menu opened within the next second behind
    // the window, where it stayed undrawn and deaf to the pointer.
    if (dpi_ != USER_DEFAULT_SCREEN_DPI)
        SetWindowIcons();

    TaskTray.targetForm(Handle());
    TaskTray.CentreTarget(); // the icon comes after the first paint
    WindowManager.targetForm(Handle());
    ApplyPinAtStart();
    RegisterHotKeyIfUsed();
    InvalidateRect(Handle(), nullptr, TRUE);
    RestorePosition();

    // The page is laid out, loaded and drawn once, and nothing is written.
    SelectLastPage();
    LayOut();
    LoadShellData();
    ShowPage();
    if (show)
        ShowAndActivate();
    // A timer's message comes after every paint the queue holds.
    SetTimer(Handle(), AfterFirstPaintTimer, USER_TIMER_MINIMUM, nullptr);
}

// What the first paint does without: the tray icon, whose shell call takes
// as long as drawing the page, and OLE (the grid takes drops once a drag can
// reach it, frm_main_drop.cpp).
// Hidden at start, the launcher comes here at once.
void frmMain::AfterFirstPaint() {
    KillTimer(Handle(), AfterFirstPaintTimer);
    TaskTray.OnTask();
    UiThreadOle::Ensure();
    AcceptDropsIfADragCanCome();
}

// The caption's and the task switcher's icons at the sizes of the window's DPI.
void frmMain::SetWindowIcons() {
    SendMessageW(Handle(), WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(ProgramIcon(MetricForDpi(SM_CXICON, dpi_))));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(ProgramIcon(MetricForDpi(SM_CXSMICON, dpi_))));
}

void frmMain::LoadPageList() {
    Pages = PageList::Load(launcher_.SettingsIni, Settings.PageNum);
    GiveRepeatedPagesTheirOwnIds();
    BuildPageMenu();
}

// Two positions with one id (a hand edit, or a page move of an older version
// cut short) would show one page's buttons twice, and deleting either would
// delete them: the later position gets a page of its own, empty, under the
// name it showed.
void frmMain::GiveRepeatedPagesTheirOwnIds() {
    const clsIniFileManager& settingsIni = launcher_.SettingsIni;
    std::vector<int> freeIds = Pages.ReadFreeIds(settingsIni);
    const size_t freeCount = freeIds.size();
    std::vector<int> repaired = Pages.GiveRepeatedIdsNewOnes(freeIds);
    if (repaired.empty())
        return;
    for (int position : repaired) {
        if (!DeletePageSections(launcher_.ShellDataIni,
                                Pages.PageIds[static_cast<size_t>(position)])) {
            ReportSaveFailure(Handle(), launcher_.ShellDataIni, L"ページ一覧の修復");
            Pages = PageList::Load(settingsIni, Settings.PageNum);
            return;
        }
    }
    clsIniFileManager::Batch batch(settingsIni);
    Pages.SaveIds(settingsIni, repaired);
    if (freeIds.size() != freeCount)
        PageList::WriteFreeIds(settingsIni, freeIds);
    if (!batch.Save())
        ReportSaveFailure(Handle(), settingsIni, L"ページ一覧の修復");
}

// A last page that names no page of the list (a hand-edited file) shows the
// first page instead.
void frmMain::SelectLastPage() {
    CurrentPage = Settings.LastPage;
    CurrentPosition = Pages.PositionOf(CurrentPage);
    if (CurrentPosition < 0) {
        CurrentPosition = 0;
        CurrentPage = Pages.PageIds.front();
    }
    CheckPage(CurrentPosition);
}

void frmMain::LoadShellData() {
    pendingLaunch_.reset(); // a click on the page left behind runs nothing later
    EndSearch();
    DrawTitleRaised();
    clsIniFileManager::Batch reading(launcher_.ShellDataIni); // one look at the file
    const int slots = Settings.ButtonX * Settings.ButtonY;
    ShellDataList.assign(static_cast<size_t>(slots), EmptyShellData);
    for (int slot = 0; slot < slots; ++slot)
        ShellDataList[static_cast<size_t>(slot)] =
            ReadShellData(launcher_.ShellDataIni, ShellDataSection(CurrentPage, slot));
    Settings.LastPage = CurrentPage;
}

namespace {
bool IsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK);
}
} // namespace

int frmMain::RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Every dialog is opened by some input, which comes through here first;
        // the hot key only shows or hides the window, and its show waits for nothing.
        if (!readyForInput_ && IsInput(message.message))
            PrepareForInput();
        if (PropertyForm.PreTranslateMessage(message))
            continue; // the modeless property dialog's Tab and Esc
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

bool frmMain::IsShown() const {
    return IsWindowVisible(Handle()) != FALSE;
}

// Under Wine a show erases and paints every control on its own, which takes
// longer than the show itself; the window is shown without that and paints
// the controls' pictures in one pass (PaintAllParts), leaving them valid.
// It is painted before it takes the activation: activating waits on the window
// that loses it, in the program the user works in, and the page shows that
// much sooner (HWND_TOP: on top of the windows of its band all the same).
void frmMain::ShowAndActivate(bool dragMayBeUnderWay) {
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
    RedrawWindow(Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
    TaskTray.SetForegroundWindow();
    AcceptDropsIfADragCanCome(dragMayBeUnderWay);
}

void frmMain::ToggleShown(bool dragMayBeUnderWay) {
    if (IsShown())
        ShowWindow(Handle(), SW_HIDE);
    else
        ShowAndActivate(dragMayBeUnderWay);
}

// The window order follows with the page (ShowPage).
void frmMain::ApplyPinAtStart() {
    if (Settings.AlwaysOnTop == 1)
        Settings.TopWindowFlag = 1;
    SelectPinPicture();
}

// A combination that another program holds is not lost in silence: the user
// hears of it once, at start-up, and can choose another in the settings.
void frmMain::RegisterHotKeyIfUsed() {
    if (Settings.UseHotkey != 1)
        return;
    if (hotKey_.Register(Handle(), Settings.HotkeyModifiers, Settings.HotkeyKey))
        return;
    std::wstring text = HotkeyRefusedText(Settings.HotkeyModifiers, Settings.HotkeyKey) +
                        L"\r\n設定で別の組み合わせを選んでください。";
    MessageBoxW(nullptr, text.c_str(), L"Kobachi", MB_OK | MB_ICONWARNING);
}

void frmMain::RestorePosition() {
    if (Settings.PositionMemorized == 0)
        return;
    RECT bounds = {};
    GetWindowRect(Handle(), &bounds);
    OffsetRect(&bounds, Settings.Left - bounds.left, Settings.Top - bounds.top);
    bounds = KeepOnSomeMonitor(bounds);
    SetWindowPos(Handle(), nullptr, bounds.left, bounds.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void frmMain::RecordPosition() {
    RECT bounds = {};
    GetWindowRect(Handle(), &bounds);
    Settings.Left = bounds.left;
    Settings.Top = bounds.top;
}

void frmMain::menuVisibleClick() {
    ShowAndActivate();
    if (Settings.TopWindowFlag == 1)
        WindowManager.FormFronter();
}

bool frmMain::SaveSettings() {
    Settings.LastPage = CurrentPage;
    return launcher_.SaveSettings(Handle());
}

void frmMain::AnswerShowRequests(UINT message) {
    showRequestMessage_ = message;
}

// Another start of the launcher from this folder: the window the user would
// work in comes forward, and that start ends.
LRESULT frmMain::AnswerShowRequest() {
    if (unloading_)
        return ShowRequest::Ending;
    if (HWND over = WindowOverLauncher())
        SetForegroundWindow(over);
    else
        menuVisibleClick();
    return ShowRequest::Shown;
}

void frmMain::menuEndClick() {
    Unload(UnloadReason::Program);
}

// While a window of the launcher is open over the main window (a box, a
// dialog), the hot key brings it forward instead of toggling the launcher from
// under it, as the tray icon does.
void frmMain::HotkeyPushed() {
    if (Settings.UseHotkey != 1)
        return;
    if (HWND over = WindowOverLauncher()) {
        SetForegroundWindow(over);
        return;
    }
    ToggleShown(true);
}

void frmMain::OnTrayCallback(UINT mouseMessage) {
    // While a window of the launcher is open over the main window, a click on
    // the icon brings it forward, as a click on its disabled owner would: the
    // launcher neither hides nor quits from under what is typed there.
    if (HWND modal = WindowOverLauncher()) {
        if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN)
            SetForegroundWindow(modal);
        return;
    }
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
        ToggleShown();
        break;
    case WM_RBUTTONDOWN:
        ShowTrayMenu();
        break;
    default:
        break;
    }
}

void frmMain::ShowTrayMenu() {
    TaskTray.SetForegroundWindow();
    // Let what is pending run before the menu's own loop starts.
    MSG pending;
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&pending);
        DispatchMessageW(&pending);
    }
    POINT pointer = {};
    GetCursorPos(&pointer);
    RunMenuCommand(PopUpMenu.PopUp(HolderMenu::Tray, Handle(), pointer));
}

void frmMain::RunMenuCommand(UINT command) {
    UiThreadOle::Ensure(); // the pickers, the dialogs' links, the launch of update.exe
    switch (command) {
    case CmdCut:
        menuCutClick();
        break;
    case CmdCopy:
        menuCopyClick();
        break;
    case CmdPaste:
        menuPasteClick();
        break;
    case CmdDelete:
        menuDeleteClick();
        break;
    case CmdFileNew:
        menuFileNewClick();
        break;
    case CmdFolderNew:
        menuFolderNewClick();
        break;
    case CmdStringNew:
        menuStringNewClick();
        break;
    case CmdProperty:
        menuPropertyClick();
        break;
    case CmdVisible:
        menuVisibleClick();
        break;
    case CmdEnd:
        menuEndClick();
        break;
    case CmdSettings:
        SettingsShow();
        break;
    case CmdUpData:
        CheckUpdate();
        break;
    case CmdVersion:
        VersionShow();
        break;
    default:
        break; // dismissed
    }
}

void frmMain::Unload(UnloadReason /*reason*/) {
    if (unloading_)
        return;
    unloading_ = true;
    RecordPosition();
    TaskTray.OffTask();
    hotKey_.Unregister();
    SaveSettings();
    if (dropTarget_)
        dropTarget_->Revoke();
    FreeDrawingResources();
    PopUpMenu.Unload();
    DestroyBound();
    PostQuitMessage(0);
}

LRESULT frmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        taskbarCreatedMessage_ = RegisterWindowMessageW(L"TaskbarCreated");
        return 0;
    case clsTaskTray::CallbackMessage:
        OnTrayCallback(LOWORD(lParam));
        return 0;
    case WM_SIZE:
        OnResized();
        return 0;
    case WM_ERASEBKGND:
        return 1; // PaintAllParts covers the whole client area
    case WM_PAINT:
        PaintAllParts();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(DpiOfDpiChanged(wParam), lParam);
        return 0;
    case WM_KEYDOWN:
        HandleKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        JumpByShortcut(static_cast<wchar_t>(wParam));
        return 0;
    case WM_CONTEXTMENU:
        // Shift+F10 and the menu key, wherever the focus is in the window.
        if (lParam == -1) {
            ShowKeyboardSelectionMenu();
            return 0;
        }
        return Default(message, wParam, lParam);
    case WM_HOTKEY:
        if (hotKey_.IsHotKeyMessage(wParam))
            HotkeyPushed();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE && IsShown())
            AcceptDrops();
        return Default(message, wParam, lParam);
    case WM_CLOSE:
        // The close box only hides the window; the program stays in the tray.
        RecordPosition();
        ShowWindow(Handle(), SW_HIDE);
        return 0;
    case UnloadRequestMessage:
        menuEndClick();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            Unload(UnloadReason::WindowsSession);
        return 0;
    case ExistenceAnswersMessage:
        TakeExistenceAnswers();
        return 0;
    case DroppedFileMessage:
        RegisterDroppedFiles();
        return 0;
    case ResultIconsMessage:
        DrawWaitingResultIcons();
        return 0;
    case WM_TIMER:
        if (wParam == AfterFirstPaintTimer)
            AfterFirstPaint();
        else if (wParam == ResultIconsTimer)
            DrawWaitingResultIcons();
        return 0;
    default:
        if (message == taskbarCreatedMessage_ && message != 0) {
            TaskTray.Restore();
            return 0;
        }
        if (message == showRequestMessage_ && message != 0)
            return AnswerShowRequest();
        return Default(message, wParam, lParam);
    }
}
