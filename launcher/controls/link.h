#pragma once
// A label that behaves as a hyperlink: bound to a static control, it shows
// the caption in blue and underlined with the pointing hand over it, a tool
// tip, and on a click asks BeforeJump and then opens the address with the
// shell. A followed link turns magenta and stays so while the link lives.

#include "graphic_utility.h"
#include "scoped_handle.h"

#include <windows.h>

#include <functional>
#include <string>

class clsLink {
public:
    static constexpr COLORREF LinkColour = RGB(0, 0, 255);
    static constexpr COLORREF VisitedColour = RGB(255, 0, 255);

    clsLink() = default;
    ~clsLink();
    clsLink(const clsLink&) = delete;
    clsLink& operator=(const clsLink&) = delete;

    // Raised by a click before the address is opened; a handler that sets
    // `cancel` stops the jump (and the link does not count as followed).
    std::function<void(bool& cancel)> BeforeJump;

    // Binds a static control (created with SS_NOTIFY, so that it sees the
    // pointer) and gives it the link look and the current caption and tip.
    void InternetLink(HWND label);
    HWND InternetLink() const { return label_; }

    const std::wstring& URL() const { return url_; }
    void URL(const std::wstring& address) { url_ = address; }
    const std::wstring& Caption() const { return caption_; }
    void Caption(const std::wstring& text);
    const std::wstring& ToolTipText() const { return toolTip_; }
    void ToolTipText(const std::wstring& text);

    // The colour the caption is drawn in now.
    COLORREF ForeColor() const { return visited_ ? VisitedColour : LinkColour; }

private:
    static LRESULT CALLBACK LabelProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR self);
    LRESULT OnLabelMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Click();
    void Paint(HDC dc);
    void FitToText();
    void Unbind();

    HWND label_ = nullptr;
    HWND tooltip_ = nullptr;
    ScopedFont font_; // the label's font, underlined
    HCURSOR cursor_ = nullptr;
    std::wstring url_;
    std::wstring caption_;
    std::wstring toolTip_;
    bool visited_ = false;
    bool pressed_ = false;
    clsGraphicUtility GU;
};
