/*
 * Shows a modal version box and lets other code find it while it is open. Show creates the window,
 * has Load add the controls, records the box in openInstance and runs the modal loop until PressOk
 * ends it. OpenInstance hands out that pointer only while the loop is open. Positions are written
 * in 96 DPI units and scaled as each control is made or line drawn.
 */
#include "version.h"

#include "dpi_scale.h"
#include "main_module.h"
#include "resource_ids.h"
#include "version_build_settings.h"
#include "version_ids.h"

using namespace VersionIds;

namespace {

// The box now in Show, or null. Not owned: Show sets and clears it, and the destructor clears it
// if it still points to the dying object.
frmVersion* openInstance = nullptr;

constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int ClientWidth = 316;
constexpr int ClientHeight = 165;

} // namespace

frmVersion::~frmVersion() {
    // The comparison keeps the end of one box from wiping the record of another.
    if (openInstance == this)
        openInstance = nullptr;
}

frmVersion* frmVersion::OpenInstance() {
    // Between Show's assignment and the start of the modal loop the pointer is set but the box is
    // not yet open, so IsModalOpen is asked as well. Callers get null in that case.
    return openInstance && openInstance->IsModalOpen() ? openInstance : nullptr;
}

void frmVersion::Show(HWND owner, std::function<void()> checkUpdate) {
    checkUpdate_ = std::move(checkUpdate);
    // The outer size is worked out from the wanted client size, with the same styles the window is
    // created with, so that frame and caption do not eat into the 316 by 165 units.
    SIZE outer = OuterSize(Style, ExStyle, ScaleFrom96(ClientWidth), ScaleFrom96(ClientHeight));
    CreateBound(ClassName, ExStyle, Style, L"バージョン情報", 0, 0, outer.cx, outer.cy, owner,
                nullptr);
    if (!Handle())
        return;
    Load();
    // Recorded only once the window exists and is filled; a failed creation has returned before
    // this and leaves the pointer alone.
    openInstance = this;
    RunModal(owner);
    openInstance = nullptr;
}

void frmVersion::PressOk() {
    // Ends the loop that Show waits in. The O K button, Esc, Enter and the close box all come
    // here, so they give the same result.
    EndModal(IDCANCEL);
}

HWND frmVersion::AddLabel(int id, int x, int y, const std::wstring& text, DWORD style) {
    // Created with no size, because the extent is known only after the text is measured in the
    // label's font below.
    HWND label = CreateWindowExW(
        0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | style,
        ScaleFrom96(x), ScaleFrom96(y), 0, 0, Handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(), nullptr);
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    // As large as its text.
    ScopedWindowDc screen(label);
    // A window's DC starts with the system font, not the one set by WM_SETFONT, so font_ is
    // selected before measuring. Declared after the DC, the selection is undone before the DC is
    // released.
    ScopedSelect font(screen.Get(), font_.Get());
    SIZE extent = {};
    GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    // SWP_NOMOVE makes the two zeros count for nothing: the label keeps its place and takes only
    // the measured size.
    SetWindowPos(label, nullptr, 0, 0, extent.cx, extent.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return label;
}

void frmVersion::BindLink(clsLink& link, int id, int x, int y, const std::wstring& caption,
                          const std::wstring& toolTip, const std::wstring& url) {
    // SS_NOTIFY lets the static control receive the mouse; the link is attached to the label's
    // window before its caption, tip and address are set.
    link.InternetLink(AddLabel(id, x, y, caption, SS_NOTIFY));
    link.Caption(caption);
    link.ToolTipText(toolTip);
    link.URL(url);
}

void frmVersion::Load() {
    SetIconResource(IDI_PROGRAM);
    // Comes before the controls, since AddLabel measures with font_ and the button is given it
    // too.
    font_.Reset(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));

    HWND picture = CreateWindowExW(
        0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, ScaleFrom96(8), ScaleFrom96(8),
        ScaleFrom96(32), ScaleFrom96(32), Handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(Picture1)), ProgramInstance(), nullptr);
    // A shared icon belongs to the system and is not destroyed here.
    HANDLE icon = LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                             ScaleFrom96(32), ScaleFrom96(32), LR_SHARED);
    SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);

    AddLabel(Label1, 48, 12, L"Kobachi Version");
    AddLabel(lbVersion, 140, 12, mdlMain::GetVersionText());
    BindLink(lbMAL, VersionIds::lbMAL, 192, 28, KOBACHI_AUTHOR_NAME, L"ご意見をお待ちしております♪",
             std::wstring(L"mailto:") + KOBACHI_AUTHOR_MAIL);
    AddLabel(Label3, 76, 56, L"Kobachiはフリーソフトです。");
    AddLabel(Label4, 48, 72, L"最新版、β版は下記の場所にあります。");
    BindLink(lbURL, VersionIds::lbURL, 68, 88, KOBACHI_WEB_ADDRESS, KOBACHI_SITE_NAME,
             KOBACHI_WEB_ADDRESS);
    AddLabel(Label6, 44, 108, L"※");
    BindLink(lbUpdate, VersionIds::lbUpdate, 60, 108, L"オンラインアップデート",
             L"インターネットを通じてプログラムをバージョンアップします", L"");
    AddLabel(Label7, 176, 108, L"が使用可能です。");
    // The update link runs the check and never opens its (empty) address.
    lbUpdate.BeforeJump = [this](bool& cancel) {
        // The callback may be empty, and calling an empty std::function throws.
        if (checkUpdate_)
            checkUpdate_();
        cancel = true;
    };

    // Command2 has the value of IDCANCEL, so a click on the button and Esc reach OnMessage as the
    // same command.
    HWND ok = CreateWindowExW(
        0, L"BUTTON", L"O K", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
        ScaleFrom96(256), ScaleFrom96(8), ScaleFrom96(53), ScaleFrom96(21), Handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(Command2)), ProgramInstance(), nullptr);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
}

// Two lines from x 48 to 248: the button shadow above the 3D highlight.
void frmVersion::DrawEtchedLine(HDC dc, int y) {
    const int colours[] = {COLOR_BTNSHADOW, COLOR_3DHILIGHT};
    for (int i = 0; i < 2; ++i) {
        ScopedPen pen(GU.CreatePen(PS_SOLID, 1,
                                   GU.GetSysColor(clsGraphicUtility::SystemColourFlag |
                                                  static_cast<COLORREF>(colours[i]))));
        // Declared after the pen, so the old pen is back in the DC before this one is deleted at
        // the end of each round.
        ScopedSelect selected(dc, pen.Get());
        GU.MoveTo(dc, ScaleFrom96(48), ScaleFrom96(y + i));
        // LineTo leaves out its end point, hence the + 1: at 96 DPI it is given 249 and the last
        // pixel drawn is 248.
        GU.LineTo(dc, ScaleFrom96(248) + 1, ScaleFrom96(y + i));
    }
}

void frmVersion::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    // The two lines frame the middle block: 47 lies above the labels that start at 56, and 128
    // below the row at 108.
    DrawEtchedLine(dc, 47);
    DrawEtchedLine(dc, 128);
    EndPaint(Handle(), &paint);
}

LRESULT frmVersion::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_COMMAND:
        // Esc and Enter arrive as IDCANCEL and IDOK; both press "O K".
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)
            PressOk();
        return 0;
    case WM_CLOSE:
        PressOk();
        return 0;
    default:
        return ModalWindow::OnMessage(message, wParam, lParam);
    }
}
