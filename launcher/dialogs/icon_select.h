#pragma once
// The icon chooser frmIconSelect: shows the icons of one file in rows of ten
// cells, highlights the chosen one, shows the choice as text and lets the user
// browse for another file. Its result is an icon text (path,index).
//
// Calling order: Load, DefaultIcon, set pbAllowAssociation, Show (modal; it
// returns once the window has closed), read pbIcon, Unload.

#include "common_dialog.h"
#include "device_context.h"
#include "get_icon.h"
#include "graphic_utility.h"
#include "icon_select_layout.h"
#include "modal_window.h"
#include "path.h"
#include "picture_box.h"
#include "scoped_handle.h"
#include "target_paths.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class frmIconSelect : public ModalWindow, private PictureBoxEvents {
public:
    // Creates the window, hidden, owned by `owner`.
    // `path` shortens the file name shown, `targets` resolves the icon file as
    // a button stores it (".\icons\x.ico"); both must outlive the window.
    void Load(HWND owner, const clsPath& path, const clsTargetPaths& targets);
    void Unload();

    // The icon text to start with: loads and draws that file's icons.
    void DefaultIcon(const std::wstring& strIcon);
    // Shows the window modally over its owner, where the system placed it;
    // returns once it has closed.
    void Show();

    // True: a file without icons of its own offers its associated icon.
    bool pbAllowAssociation = false;
    // Shown in Text1 when there is nothing to choose.
    std::wstring pbMessage;
    // The chosen icon text; empty for no choice.
    std::wstring pbIcon;

    static constexpr int Command1Id = 1001; // browse
    static constexpr int Command2Id = 1002; // O K: not IDOK, which Enter sends
    static constexpr int Command3Id = IDCANCEL;
    static constexpr int Text1Id = 1000;
    static constexpr int ScrollBarId = 1003;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PictureMouseDown(clsPictureBox& box, UINT button, int x, int y) override;
    void PictureKeyDown(clsPictureBox& box, UINT virtualKey) override;

    void CreateControls();
    // Places the controls; `extra` is the width the scroll bar takes.
    void LayOut(int extra);
    void OnDpiChanged(LPARAM suggestedRect);
    void PaintFrame();

    int CountIcons(const std::wstring& path) const;
    // Makes IconImage ready for the icons 0 to IconCount - 1 of IconFile.
    void DrawIcons();
    // Draws the icons of the rows in view that are not drawn yet.
    bool DrawShownRows();
    void ComposeView();
    // Tints the icon's cell in ViewImage and shows it.
    void Highlight(std::int64_t index);
    void ShowImages();
    COLORREF WindowColour();
    void ShowChoice(std::int64_t index);

    void UpdateScrollBar();
    void ScrollTo(int topRow);
    void OnScroll(WORD request);

    bool IsDoubleClick(int x, int y);

    void Command1Click();
    void Command2Click();
    void Command3Click();

    HWND owner_ = nullptr;
    const clsPath* path_ = nullptr;
    const clsTargetPaths* targets_ = nullptr;
    clsGraphicUtility GU;
    clsGetIcon GetIcon;
    clsCommonDialog CommonDialog;
    clsDeviceContext IconImage;
    clsDeviceContext ViewImage;
    clsPictureBox Pic1;
    HWND Label1 = nullptr;
    HWND Text1 = nullptr;
    HWND Command1 = nullptr;
    HWND Command2 = nullptr;
    HWND Command3 = nullptr;
    HWND ScrollBar = nullptr;
    ScopedFont font_;
    IconSelectLayout::Metrics metrics_; // at the window's DPI
    int layoutExtra_ = -1;

    std::wstring IconFile;
    int IconCount = 0;
    // The chosen icon, 1-based (the icon index plus 1); 0 is none. Wide
    // enough for any index an icon text can hold.
    std::int64_t SelectedIcon = 0;
    // The icons the images hold; a browse to a file without icons keeps them.
    int drawnCount_ = 0;
    std::vector<bool> drawnRows_;
    std::int64_t highlighted_ = -1;
    int TopRow = 0;

    DWORD lastPressTime_ = 0;
    POINT lastPress_ = {};
    bool pressCounts_ = false;
};
