/*
 * Builds the updater's window, starts one of two runs and closes the window at the end. Load must
 * come first, since it creates the window and reads the settings that Online and Update use.
 * Online checks the libraries and presses the first step; the steps then press one another through
 * WM_COMMAND, while Update runs a local script directly. Both runs set busy_, which blocks
 * closing, and end in Finish, which clears it, sets finished_ and destroys the window.
 */
#include "frm_main.h"

#include "dpi.h"
#include "dpi_scale.h"
#include "ini_file_manager.h"
#include "program_folder.h"
#include "update_resources.h"

#include <shellapi.h>

#include <utility>

namespace {

const wchar_t* const ClassName = L"KobachiUpdateMain";
const wchar_t* const Caption = L"オンラインアップデート";
const wchar_t* const DefaultText = L"OnlineUpdate";

// Sizes at 96 DPI.
constexpr int ClientWidth = 282;
constexpr int ClientHeight = 148;
constexpr int BarWidth = 273;
constexpr int BarHeight = 17;
constexpr int LabelLeft = 4;
// A label at 64 ends at 80, where the first bar begins, and one at 108 ends at 124, where the
// second begins; a taller label would run into its bar.
constexpr int LabelHeight = 16;
constexpr int Bar1Top = 80;
constexpr int Bar2Top = 124;

} // namespace

std::wstring UpdaterFolder() {
    return ProgramFolder();
}

std::wstring UpdaterBaseName() {
    return ProgramBaseName();
}

void frmMain::Load(bool show) {
    updaterFolder_ = UpdaterFolder();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const int dpi = SystemDpi();
    SIZE outer =
        OuterSize(style, 0, ScaleFrom96(ClientWidth, dpi), ScaleFrom96(ClientHeight, dpi), dpi);
    HICON icon = LoadIconW(ProgramInstance(), MAKEINTRESOURCEW(IDI_UPDATER));
    CreateBound(ClassName, 0, style, Caption, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy,
                nullptr, nullptr, icon);
    // The outer size above was worked out from the system DPI before the window existed; here the
    // client area is set on the window itself.
    SetClientSize96(ClientWidth, ClientHeight);
    SetIconResource(IDI_UPDATER);
    CreateControls();
    downloadBar_.PgbPicture(picture1_);
    installBar_.PgbPicture(picture2_);

    clsIniFileManager udi(updaterFolder_ + L"\\update.udi");
    UpdateId = udi.GetSetting(L"update", L"id", DefaultText);
    CheckUrl = udi.GetSetting(L"update", L"check", DefaultText);
    StartProgram = udi.GetSetting(L"update", L"program", DefaultText);
    SetWindowTextW(label1_, udi.GetSetting(L"update", L"name", DefaultText).c_str());
    // No default of its own: a missing key means that updates are not signed.
    PinnedKeyText = udi.GetSetting(L"update", L"pubkey", L"");

    if (show) {
        ShowWindow(Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(Handle());
    }
    UpdateWindow(Handle());
}

void frmMain::CreateControls() {
    NONCLIENTMETRICSW metrics = NonClientMetricsForDpi(Dpi());
    // Must come before the first AddLabel, which sends this font to each label it makes.
    font_.Reset(CreateFontIndirectW(&metrics.lfMessageFont));

    label1_ = AddLabel(8, L"名前");
    labe2_ = AddLabel(32, L"アップデートを開始します。");
    signatureLabel_ = AddLabel(48, L""); // whether the update is signed, once that is known
    AddLabel(64, L"ダウンロード状況");
    picture1_.CreateFramed(Handle(), 2001, Scale(LabelLeft), Scale(Bar1Top), Scale(BarWidth),
                           Scale(BarHeight));
    AddLabel(108, L"インストール状況");
    picture2_.CreateFramed(Handle(), 2002, Scale(LabelLeft), Scale(Bar2Top), Scale(BarWidth),
                           Scale(BarHeight));

    // The step buttons lie right of the client area, where nobody sees them.
    struct StepButton {
        int id;
        const wchar_t* caption;
    };
    const StepButton buttons[] = {{Command1, L"アップロード情報"},
                                  {Command3, L"ダウンロード開始"},
                                  {Command4, L"解凍"},
                                  {Command2, L"インストール開始"}};
    // Tops are in 96-DPI units: 0, 28, 56 and 84, which leaves 4 between buttons 24 high.
    int top = 0;
    for (const StepButton& button : buttons) {
        CreateWindowExW(0, L"BUTTON", button.caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                        Scale(ClientWidth + 20), Scale(top), Scale(120), Scale(24), Handle(),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), ProgramInstance(),
                        nullptr);
        top += 28;
    }
}

HWND frmMain::AddLabel(int top, const wchar_t* text) {
    HWND label = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 Scale(LabelLeft), Scale(top), Scale(BarWidth), Scale(LabelHeight),
                                 Handle(), nullptr, ProgramInstance(), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    // The unscaled top is kept, so OnDpiChanged scales from the 96-DPI value each time and
    // rounding does not add up over several moves.
    labels_.push_back({label, top});
    return label;
}

// Moved to a monitor of another scale: the font, the labels and the bars
// are made again and placed for it; the bars keep their values.
void frmMain::OnDpiChanged(LPARAM suggestedRect) {
    NONCLIENTMETRICSW metrics = NonClientMetricsForDpi(Dpi());
    ScopedFont font(CreateFontIndirectW(&metrics.lfMessageFont));
    for (const PlacedLabel& label : labels_) {
        SendMessageW(label.window, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
        SetWindowPos(label.window, nullptr, Scale(LabelLeft), Scale(label.top), Scale(BarWidth),
                     Scale(LabelHeight), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The old font is replaced only after every label has the new one, because a label holds the
    // font's handle and not a copy.
    font_ = std::move(font);
    for (auto [picture, top] : {std::pair{&picture1_, Bar1Top}, std::pair{&picture2_, Bar2Top}})
        picture->MoveFramed(Scale(LabelLeft), Scale(top), Scale(BarWidth), Scale(BarHeight));
    for (auto [bar, picture] :
         {std::pair{&downloadBar_, &picture1_}, std::pair{&installBar_, &picture2_}}) {
        const int value = bar->Value();
        bar->PgbPicture(*picture);
        bar->SetPersent(value);
    }
    MoveToSuggestedRect(suggestedRect);
    SetClientSize96(ClientWidth, ClientHeight);
    SetIconResource(IDI_UPDATER);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void frmMain::SetStatus(const wchar_t* text) {
    SetWindowTextW(labe2_, text);
    // Paints the text at once; the step that follows may sleep or work for a while without
    // handling messages.
    UpdateWindow(labe2_);
}

// SendMessageW calls the handler directly, so the pressed step runs to its end, with all the steps
// it presses, before this returns. Once Finish has run, a press does nothing.
void frmMain::Press(int commandId) {
    if (!finished_)
        SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(commandId, BN_CLICKED), 0);
}

int frmMain::Ask(const wchar_t* text, const wchar_t* title, UINT style) {
    return MessageBoxW(Handle(), text, title, style);
}

void frmMain::Online() {
    busy_ = true;
    Sleep(2000);
    if (!LoadLibraries())
        return;
    Press(Command1);
}

void frmMain::Update() {
    busy_ = true;
    Sleep(2000);
    WorkFolder = updaterFolder_;
    // In local mode the updater's folder serves as the work folder and its parent is installed
    // into: C:\App\Update gives C:\App.
    InstallFolder = path_.GetPathNameEx(updaterFolder_);
    std::wstring script = updaterFolder_ + L"\\" + UpdaterBaseName() + L".uds";
    RunScript(script);
    path_.Delete(script);
    // Comes after the script, whose lines may replace StartProgram and StartParameters.
    StartTheProgram(true);
    Finish();
}

// On false the failure has been reported and the window destroyed, so the caller may only return.
bool frmMain::LoadLibraries() {
    if (!irf_.Load(updaterFolder_)) {
        Ask(L"irf.dll を読み込めませんでした。", L"アプデートエラー", MB_OK | MB_ICONERROR);
        UpdateFailed();
        return false;
    }
    if (!IsUnLhaAvailable()) {
        Ask(L"UnLHA32.dll を読み込めませんでした。", L"アプデートエラー", MB_OK | MB_ICONERROR);
        UpdateFailed();
        return false;
    }
    return true;
}

// Starts the installed program even though the update failed, and does so before Finish because
// the start still uses the window's handle. Callers must return without starting another step.
void frmMain::UpdateFailed() {
    Ask(L"アップデートに失敗しました。", L"アップデートエラー", MB_OK);
    StartTheProgram(true);
    Finish();
}

void frmMain::StartTheProgram(bool withParameters) {
    if (StartProgram.empty())
        return;
    // Before the update information named a version the install folder is
    // not known yet; it is the updater folder's parent all the same.
    std::wstring folder =
        InstallFolder.empty() ? path_.GetPathNameEx(updaterFolder_) : InstallFolder;
    std::wstring program = folder + L"\\" + StartProgram;
    // Taken from the full path, not from the install folder: with C:\App and bin\Main.exe the
    // program starts in C:\App\bin.
    std::wstring workingFolder = path_.GetPathNameEx(program);
    // The result is deliberately not looked at: the updater ends either way.
    ShellExecuteW(Handle(), L"open", program.c_str(),
                  withParameters ? StartParameters.c_str() : L"", workingFolder.c_str(),
                  SW_SHOWNORMAL);
}

void frmMain::Finish() {
    finished_ = true;
    busy_ = false;
    DestroyBound();
}

// Download calls this after each block, so the window still repaints during the transfer. Messages
// handled here run inside the step, which is why WM_CLOSE has to respect busy_.
void frmMain::LetPendingMessagesRun() {
    MSG pending;
    while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) {
        if (pending.message == WM_QUIT) {
            // PM_REMOVE has taken the quit message off the queue; it is posted again so that the
            // outer message loop sees it too.
            PostQuitMessage(static_cast<int>(pending.wParam));
            return;
        }
        TranslateMessage(&pending);
        DispatchMessageW(&pending);
    }
}

LRESULT frmMain::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Only the id is looked at, so a real click and a call from Press take the same path.
        switch (LOWORD(wParam)) {
        case Command1:
            Command1Click();
            return 0;
        case Command3:
            Command3Click();
            return 0;
        case Command4:
            Command4Click();
            return 0;
        case Command2:
            Command2Click();
            return 0;
        default:
            return Default(message, wParam, lParam);
        }
    case WM_CLOSE:
        // The close request is dropped, not postponed: the running step still uses the window and
        // returns through this object's methods.
        if (busy_)
            return 0;
        return Default(message, wParam, lParam);
    case WM_DPICHANGED:
        OnDpiChanged(lParam);
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}
