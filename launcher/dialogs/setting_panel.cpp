/*
 * Scales a panel's 96-DPI places to pixels and relays its controls' messages upwards. Create comes
 * first, since Place moves the window it made.
 */
#include "setting_panel.h"

#include "dpi.h"
#include "dpi_scale.h"
#include "setting_ids.h"

void clsSettingPanel::Create(HWND parent, int id, int x, int y, int width, int height) {
    // The parent's DPI is used because this window does not exist yet.
    const int dpi = DpiOfWindow(parent);
    // A container of dialog controls: Tab and the arrow keys go into it.
    CreateBound(SettingIds::PanelClassName, WS_EX_CONTROLPARENT,
                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, L"", ScaleFrom96(x, dpi),
                ScaleFrom96(y, dpi), ScaleFrom96(width, dpi), ScaleFrom96(height, dpi), parent,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void clsSettingPanel::Place(int x, int y, int width, int height) {
    const int dpi = Dpi();
    SetWindowPos(Handle(), nullptr, ScaleFrom96(x, dpi), ScaleFrom96(y, dpi),
                 ScaleFrom96(width, dpi), ScaleFrom96(height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT clsSettingPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // The parent's answer goes back unchanged, since a WM_CTLCOLOR message returns the brush.
        // From a control in picMouse the message climbs through the page to the dialog.
        return SendMessageW(GetParent(Handle()), message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}
