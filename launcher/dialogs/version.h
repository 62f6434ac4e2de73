#pragma once
// The version box: the program's name and version, the author with a mail
// link, the web address, and a link that runs the online update check.
// Modal over the window that opens it.

#include "dialog_controls.h"
#include "graphic_utility.h"
#include "link.h"
#include "modal_window.h"
#include "scoped_handle.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class frmVersion : public ModalWindow {
public:
    frmVersion() = default;

    // Shows the box over `owner` and returns once it has closed; it is on
    // `modals` while it is open. The update link runs `checkUpdate` instead
    // of opening an address.
    void Show(HWND owner, std::function<void()> checkUpdate, ModalStack* modals);

    // Command2, "O K": closes the box.
    void PressOk();

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Load();
    HWND AddLabel(int id, int x, int y, const std::wstring& text, DWORD style = 0);
    void BindLink(clsLink& link, int id, int x, int y, const std::wstring& caption,
                  const std::wstring& toolTip, const std::wstring& url);
    void ShowProgramIcon();
    void OnDpiChanged(LPARAM suggestedRect);
    void OnPaint();
    void DrawEtchedLine(HDC dc, int y);

    // The labels (the links' among them) and their places at 96 DPI.
    struct PlacedLabel {
        HWND window;
        ControlPlace place;
    };
    std::vector<PlacedLabel> labels_;
    HWND picture_ = nullptr;
    HWND okButton_ = nullptr;

    std::function<void()> checkUpdate_;
    clsLink lbMAL;
    clsLink lbURL;
    clsLink lbUpdate;
    ScopedFont font_;
    clsGraphicUtility GU;
};
