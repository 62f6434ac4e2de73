#include "version.h"

#include "dialog_controls.h"
#include "dpi_scale.h"
#include "resource_ids.h"
#include "version_build_settings.h"
#include "version_text.h"
#include "version_ids.h"

using namespace VersionIds;

namespace {

constexpr DWORD Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int ClientWidth = 316;
constexpr int ClientHeight = 165;

} // namespace

void frmVersion::Show(HWND owner, std::function<void()> checkUpdate, ModalStack* modals) {
    checkUpdate_ = std::move(checkUpdate);
    SIZE outer = OuterSize(Style, ExStyle, ScaleFrom96(ClientWidth), ScaleFrom96(ClientHeight));
    CreateBound(ClassName, ExStyle, Style, L"バージョン情報", 0, 0, outer.cx, outer.cy, owner,
                nullptr);
    if (!Handle())
        return;
    Load();
    RunModal(owner, modals);
}

void frmVersion::PressOk() {
    EndModal(IDCANCEL);
}

HWND frmVersion::AddLabel(int id, int x, int y, const std::wstring& text, DWORD style) {
    return CreateLabel(Handle(), text.c_str(), {x, y, 0, 0}, LabelFit::SizedToText, font_.Get(), id,
                       style);
}

void frmVersion::BindLink(clsLink& link, int id, int x, int y, const std::wstring& caption,
                          const std::wstring& toolTip, const std::wstring& url) {
    link.InternetLink(AddLabel(id, x, y, caption, SS_NOTIFY));
    link.Caption(caption);
    link.ToolTipText(toolTip);
    link.URL(url);
}

void frmVersion::Load() {
    SetIconResource(IDI_PROGRAM);
    font_.Reset(GU.CreateFont(L"ＭＳ Ｐゴシック", 9, 0, false, false, false, false, false, 0));

    HWND picture = CreateControl(Handle(), L"STATIC", nullptr, SS_ICON, 0, {8, 8, 32, 32}, Picture1,
                                 font_.Get());
    HANDLE icon = LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                             ScaleFrom96(32), ScaleFrom96(32), LR_SHARED);
    SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);

    AddLabel(Label1, 48, 12, L"Kobachi Version");
    AddLabel(lbVersion, 140, 12, GetVersionText());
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
        if (checkUpdate_)
            checkUpdate_();
        cancel = true;
    };

    CreateControl(Handle(), L"BUTTON", L"O K", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {256, 8, 53, 21},
                  Command2, font_.Get());
}

// Two lines from x 48 to 248: the button shadow above the 3D highlight.
void frmVersion::DrawEtchedLine(HDC dc, int y) {
    const int colours[] = {COLOR_BTNSHADOW, COLOR_3DHILIGHT};
    for (int i = 0; i < 2; ++i) {
        ScopedPen pen(GU.CreatePen(PS_SOLID, 1,
                                   GU.GetSysColor(clsGraphicUtility::SystemColourFlag |
                                                  static_cast<COLORREF>(colours[i]))));
        ScopedSelect selected(dc, pen.Get());
        GU.MoveTo(dc, ScaleFrom96(48), ScaleFrom96(y + i));
        GU.LineTo(dc, ScaleFrom96(248) + 1, ScaleFrom96(y + i));
    }
}

void frmVersion::OnPaint() {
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
    default:
        return ModalWindow::OnMessage(message, wParam, lParam);
    }
}
