// frmMain: the title strip. Each control is drawn pressed while the left
// button is held on it and acts on a release over itself; the page title acts
// at once on the press.

#include "frm_main.h"

#include "page_navigation.h"

namespace {
bool Inside(int x, int y, int width, int height) {
    return x >= 0 && x <= width && y >= 0 && y <= height;
}
} // namespace

void frmMain::TitleMouseDown(UINT button, int, int) {
    if (button != clsPictureBox::LeftButton)
        return;
    if (!search_) // the search line stays as it is while the menu is open
        DrawTitlePressed();
    PopUpPageMenu();
    // The cancel command runs after the menu closes, whatever was chosen.
    menuPageCancelClick();
}

void frmMain::TitleMouseUp(UINT button, int, int) {
    if (button == clsPictureBox::LeftButton) {
        DrawTitleRaised();
        return;
    }
    if (button == clsPictureBox::RightButton)
        ShowPageSettingMenu();
}

void frmMain::menuPageCancelClick() {
    DrawTitleRaised();
}

void frmMain::ArrowsMouseDown(UINT button, int x, int) {
    if (button != clsPictureBox::LeftButton)
        return;
    if (x > geometry_.ArrowWidth) {
        DrawRightArrowPressed();
        RightArrowPressed = true;
    } else {
        DrawLeftArrowPressed();
        LeftArrowPressed = true;
    }
}

void frmMain::ArrowsMouseUp(UINT button, int x, int y) {
    DrawArrowsRaised();
    bool moved = false;
    if (button == clsPictureBox::LeftButton) {
        bool onStrip = y > 0 && y < Pic4.Height();
        const int half = geometry_.ArrowWidth;
        if (onStrip && x > 0 && x <= half && LeftArrowPressed) {
            CurrentPosition = StepPagePosition(CurrentPosition, Pages.Count(), -1);
            moved = true;
        } else if (onStrip && x > half && x <= 2 * half && RightArrowPressed) {
            CurrentPosition = StepPagePosition(CurrentPosition, Pages.Count(), +1);
            moved = true;
        }
    }
    LeftArrowPressed = false;
    RightArrowPressed = false;
    if (moved)
        ShowPageAtPosition(CurrentPosition);
}

void frmMain::SettingsMouseDown(UINT button, int, int) {
    if (button != clsPictureBox::LeftButton)
        return;
    DrawSettingsPressed();
    SettingsPressed = true;
}

void frmMain::SettingsMouseUp(UINT button, int x, int y) {
    if (button != clsPictureBox::LeftButton)
        return;
    DrawSettingsRaised();
    bool run = Inside(x, y, Pic6.Width(), Pic6.Height()) && SettingsPressed;
    SettingsPressed = false;
    if (run)
        SettingsShow();
}

void frmMain::PinMouseMove(int, int) {
    if (PinPressed)
        return;
    DrawPinHover();
    PinHover = true;
}

void frmMain::PinMouseDown(UINT button, int, int) {
    if (button != clsPictureBox::LeftButton)
        return;
    DrawPinPressed();
    PinPressed = true;
}

void frmMain::PinMouseUp(UINT button, int x, int y) {
    if (button != clsPictureBox::LeftButton)
        return;
    DrawPinPlain();
    if (Inside(x, y, Pic5.Width(), Pic5.Height()) && PinPressed) {
        Settings.TopWindowFlag = Settings.TopWindowFlag == 0 ? 1 : 0;
        ApplyWindowOrder();
        SelectPinPicture();
        DrawPinPlain();
    }
    PinPressed = false;
}
