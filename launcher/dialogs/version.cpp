/*
 * Puts up a modal box with the program's icon, version, author and address, and three links. Show
 * creates the window, sizes its client area, has Load fill it, and then stays in RunModal until
 * PressOk ends the loop. Places are kept in units of 96 DPI, in constants and in labels_, so that
 * OnDpiChanged can lay everything out again from the same numbers. GU must have the window's DPI
 * before it makes a font or draws.
 */
#include "version.h"

#include "dialog_controls.h"
#include "dpi.h"
#include "dpi_scale.h"
#include "resource_ids.h"
#include "version_build_settings.h"
#include "version_text.h"
#include "version_ids.h"

using namespace VersionIds;

namespace {

constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// The client size and the places below are in 96 DPI units and are scaled on use. The button ends
// at 256 + 53 = 309, which leaves 7 units to the right edge.
constexpr int ClientWidth = 316;
constexpr int ClientHeight = 165;
constexpr ControlPlace PicturePlace = {8, 8, 32, 32};
constexpr ControlPlace OkPlace = {256, 8, 53, 21};

} // namespace

void frmVersion::Show(HWND owner, std::function<void()> checkUpdate, ModalStack* modals) {
    checkUpdate_ = std::move(checkUpdate);
    // Made at the owner's DPI, where it opens; sized again at its own.
    const int dpi = DpiOfWindow(owner);
    SIZE outer = OuterSize(Style, ExStyle, ScaleFrom96(ClientWidth, dpi),
                           ScaleFrom96(ClientHeight, dpi), dpi);
    CreateBound(ClassName, ExStyle, Style, L"バージョン情報", 0, 0, outer.cx, outer.cy, owner,
                nullptr);
    // Without a window there is nothing to fill or run, so Show returns without entering the modal
    // loop.
    if (!Handle())
        return;
    SetClientSize96(ClientWidth, ClientHeight);
    // The controls have to exist before RunModal, which does not return until the box is closed.
    Load();
    RunModal(owner, modals);
}

void frmVersion::PressOk() {
    EndModal(IDCANCEL);
}

HWND frmVersion::AddLabel(int id, int x, int y, const std::wstring& text, DWORD style) {
    HWND label = CreateLabel(Handle(), text.c_str(), {x, y, 0, 0}, LabelFit::SizedToText,
                             font_.Get(), id, style);
    // Size 0, 0 is recorded because the text decides the size; OnDpiChanged measures it again from
    // this entry. Links come through here too, so they are moved with the plain labels.
    labels_.push_back({label, {x, y, 0, 0}});
    return label;
}

void frmVersion::BindLink(clsLink& link, int id, int x, int y, const std::wstring& caption,
                          const std::wstring& toolTip, const std::wstring& url) {
    // A static control takes mouse clicks only with SS_NOTIFY; without it the hit test passes them
    // to the window behind.
    link.InternetLink(AddLabel(id, x, y, caption, SS_NOTIFY));
    link.Caption(caption);
    link.ToolTipText(toolTip);
    link.URL(url);
}

void frmVersion::Load() {
    SetIconResource(IDI_PROGRAM);
    GU.SetDpi(Dpi());
    font_.Reset(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));

    picture_ = CreateControl(Handle(), L"STATIC", nullptr, SS_ICON, 0, PicturePlace, Picture1,
                             font_.Get());
    ShowProgramIcon();

    AddLabel(Label1, 48, 12, L"Kobachi Version");
    AddLabel(lbVersion, 140, 12, GetVersionText());
    // The id needs its VersionIds:: prefix because inside the class the plain name means the
    // clsLink member. lbVersion has no such member and goes without.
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
        // Calling an empty std::function throws, so a box shown without a callback just ignores
        // the click.
        if (checkUpdate_)
            checkUpdate_();
        cancel = true;
    };

    okButton_ = CreateControl(Handle(), L"BUTTON", L"O K", WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                              OkPlace, Command2, font_.Get());
}

// The program's icon at the size of the box's DPI.
void frmVersion::ShowProgramIcon() {
    // LR_SHARED leaves the icon to the system, so neither this handle nor the one it replaces
    // after a DPI change is destroyed here.
    HANDLE icon = LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                             Scale(32), Scale(32), LR_SHARED);
    SendMessageW(picture_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

// Moved to a monitor of another scale: the font and every control are made
// again and placed for it; the links keep their state.
void frmVersion::OnDpiChanged(LPARAM suggestedRect) {
    GU.SetDpi(Dpi());
    // The new font stays in a local until all the controls have it; font_ keeps the old one alive
    // for those still using it.
    ScopedFont font(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));
    for (const PlacedLabel& label : labels_)
        MoveLabel(label.window, label.place, LabelFit::SizedToText, font.Get());
    // Runs after the labels have the new font, since each link derives its own from its label.
    for (clsLink* link : {&lbMAL, &lbURL, &lbUpdate})
        link->InternetLink(link->InternetLink()); // its font made again from the label's
    MoveControlInFont(picture_, PicturePlace, font.Get());
    ShowProgramIcon();
    MoveControlInFont(okButton_, OkPlace, font.Get());
    font_ = std::move(font);
    MoveToSuggestedRect(suggestedRect);
    // Set after the move, so the final size follows from the 96 DPI client size at the new scale.
    SetClientSize96(ClientWidth, ClientHeight);
    SetIconResource(IDI_PROGRAM);
    InvalidateRect(Handle(), nullptr, TRUE);
}

// Two lines from x 48 to 248: the button shadow above the 3D highlight, each
// a frame line thick.
void frmVersion::DrawEtchedLine(HDC dc, int y) {
    const int colours[] = {COLOR_BTNSHADOW, COLOR_3DHILIGHT};
    const int line = GU.LineWidth();
    for (int i = 0; i < 2; ++i) {
        const COLORREF colour =
            GU.GetSysColor(clsGraphicUtility::SystemColourFlag | static_cast<COLORREF>(colours[i]));
        // The + 1 takes in the end pixel: at 96 DPI the width is 248 + 1 - 48 = 201, covering x 48
        // to 248.
        GU.FillRect(dc, Scale(48), Scale(y + i), Scale(248) + 1 - Scale(48), line, colour);
    }
}

void frmVersion::OnPaint() {
    // BeginPaint also validates the window; without it WM_PAINT would keep coming.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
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
    case WM_DPICHANGED:
        OnDpiChanged(lParam);
        return 0;
    default:
        return ModalWindow::OnMessage(message, wParam, lParam);
    }
}
