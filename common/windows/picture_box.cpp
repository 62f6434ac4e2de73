/*
 * Runs a child window whose picture lives in a memory image: painting copies the image to the
 * screen, and a new size replaces it, so the owner must draw again. Mouse and key messages go to
 * the owner through events_, which may be null. A control starts with Create or CreateFramed and
 * is placed again by Move or MoveFramed respectively.
 */
#include "picture_box.h"

#include <windowsx.h>

#include <algorithm>

void clsPictureBox::Create(HWND parent, PictureBoxEvents* events, int left, int top, int width,
                           int height, Image image) {
    // Set before the window exists, because CreateWindowExW already sends messages to OnMessage.
    events_ = events;
    ownImage_ = image == Image::Own;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    CreateBound(L"KobachiPicture", 0, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                L"", left, top, width, height, parent, nullptr);
    if (ownImage_) {
        // A size of 0 still gets a one-pixel image, while width_ and height_ keep the 0 that was
        // asked for.
        image_.Create(ScreenSurface(), std::max(width, 1), std::max(height, 1));
        FillWithFace();
    }
}

// A new image shows the button face, the control's background, until its
// owner draws: parts that it never fills (around the title strip's arrows)
// are not black.
void clsPictureBox::FillWithFace() {
    RECT all = {0, 0, image_.width, image_.height};
    FillRect(image_.hDC, &all, GetSysColorBrush(COLOR_BTNFACE));
}

void clsPictureBox::CreateFramed(HWND parent, int id, int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // The frame is added around the client area: with a one-pixel border, 100 by 20 becomes the
    // rectangle -1, -1, 101, 21 and a window of 102 by 22.
    RECT frame = {0, 0, width, height};
    AdjustWindowRectEx(&frame, WS_CHILD | WS_BORDER, FALSE, 0);
    image_.Create(ScreenSurface(), std::max(width, 1), std::max(height, 1));
    RECT all = {0, 0, width, height};
    FillRect(image_.hDC, &all, GetSysColorBrush(COLOR_WINDOW));
    CreateBound(L"KobachiPicture", 0, WS_CHILD | WS_VISIBLE | WS_BORDER, L"", left, top,
                frame.right - frame.left, frame.bottom - frame.top, parent,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void clsPictureBox::MoveFramed(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    RECT frame = {0, 0, width, height};
    AdjustWindowRectEx(&frame, WS_CHILD | WS_BORDER, FALSE, 0);
    // The image is replaced even when the size is unchanged, so whatever was drawn is lost.
    image_.Destroy();
    image_.Create(ScreenSurface(), std::max(width, 1), std::max(height, 1));
    RECT all = {0, 0, width, height};
    FillRect(image_.hDC, &all, GetSysColorBrush(COLOR_WINDOW));
    SetWindowPos(Handle(), nullptr, left, top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void clsPictureBox::Move(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    // A change of place alone keeps the image and what is drawn in it.
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        if (ownImage_) {
            image_.Resize(std::max(width, 1), std::max(height, 1));
            FillWithFace();
        }
    }
    SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void clsPictureBox::MoveTo(int left, int top) {
    Move(left, top, width_, height_);
}

void clsPictureBox::Resize(int width, int height) {
    Move(left_, top_, width, height);
}

// A control that is not on screen (its window hidden) shows its image when
// it comes on screen; until then there is nothing to refresh.
void clsPictureBox::Refresh() {
    if (!IsWindowVisible(Handle()))
        return;
    InvalidateRect(Handle(), nullptr, FALSE);
    // Sends WM_PAINT at once instead of waiting for the message loop, so drawing shows during long
    // work.
    UpdateWindow(Handle());
}

void clsPictureBox::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    // The owner is asked first, and its true skips the copy. BeginPaint and EndPaint run in either
    // case, since a region left unvalidated would bring WM_PAINT again and again.
    if ((!events_ || !events_->PicturePaint(*this, dc)) && ownImage_)
        image_.BitBlt(dc, 0, 0, width_, height_, image_.hDC, 0, 0, SRCCOPY);
    EndPaint(Handle(), &paint);
}

// While a button is held the control keeps the pointer, so that the release
// reaches the control that saw the press wherever it happens.
void clsPictureBox::OnButton(UINT button, bool down, LPARAM lParam) {
    // The coordinates are signed: with the pointer captured, a release 5 pixels left of the
    // control arrives as x = -5.
    int x = GET_X_LPARAM(lParam);
    int y = GET_Y_LPARAM(lParam);
    if (down) {
        if (heldButtons_ == 0)
            SetCapture(Handle());
        heldButtons_ |= button;
        SetFocus(Handle());
        if (events_)
            events_->PictureMouseDown(*this, button, x, y);
        return;
    }
    heldButtons_ &= ~button;
    // With both buttons down the mask is 3; releasing the left leaves 2 and keeps the capture,
    // releasing the right then leaves 0 and ends it.
    if (heldButtons_ == 0 && GetCapture() == Handle())
        ReleaseCapture();
    if (events_)
        events_->PictureMouseUp(*this, button, x, y);
}

LRESULT clsPictureBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // the image covers the whole control
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButton(LeftButton, true, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButton(LeftButton, false, lParam);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        OnButton(RightButton, true, lParam);
        return 0;
    case WM_RBUTTONUP:
        OnButton(RightButton, false, lParam);
        return 0;
    // The capture is gone, by our own release or taken by another window. A stale bit in the mask
    // would make the next press skip SetCapture.
    case WM_CAPTURECHANGED:
        heldButtons_ = 0;
        return 0;
    case WM_MOUSEMOVE:
        if (events_)
            events_->PictureMouseMove(*this, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    // Claims all keys, so that in a dialog Tab, Enter and the arrows reach the control instead of
    // moving the focus.
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (events_)
            events_->PictureKeyDown(*this, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        if (events_)
            events_->PictureChar(*this, static_cast<wchar_t>(wParam));
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}
