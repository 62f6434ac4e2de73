/*
 * Draws a child window from a memory bitmap. Create prepares the bitmap before the window, so the
 * first paint already has a picture to copy. Callers draw into the memory surface, and Refresh
 * makes the window copy it at once.
 */
#include "picture_box.h"

clsPictureBox::~clsPictureBox() {
    // The window goes first, while OnMessage and the image it paints from still exist.
    DestroyBound();
    // The bitmap goes back out of the surface before either is freed.
    if (originalBitmap_)
        SelectObject(image_.Get(), originalBitmap_);
}

void clsPictureBox::Create(HWND parent, int id, int left, int top, int width, int height) {
    width_ = width;
    height_ = height;
    {
        ScopedWindowDc screen(parent);
        image_.Reset(CreateCompatibleDC(screen.Get()));
        // Made from the window's DC: a new memory DC holds a monochrome bitmap, and a bitmap
        // compatible with it would be monochrome too.
        bitmap_.Reset(CreateCompatibleBitmap(screen.Get(), width, height));
    }
    originalBitmap_ = SelectObject(image_.Get(), bitmap_.Get());
    RECT all = {0, 0, width, height};
    FillRect(image_.Get(), &all, GetSysColorBrush(COLOR_WINDOW));

    // Grows the window by its border so that the client area keeps the requested size: with a
    // one-pixel border, 200 by 20 becomes 202 by 22.
    RECT frame = {0, 0, width, height};
    AdjustWindowRectEx(&frame, WS_CHILD | WS_BORDER, FALSE, 0);
    CreateBound(L"KobachiPictureBox", 0, WS_CHILD | WS_VISIBLE | WS_BORDER, L"", left, top,
                frame.right - frame.left, frame.bottom - frame.top, parent,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void clsPictureBox::Refresh() const {
    InvalidateRect(Handle(), nullptr, FALSE);
    // Paints now instead of waiting for the message loop.
    UpdateWindow(Handle());
}

LRESULT clsPictureBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint also validates the area; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(Handle(), &paint);
        BitBlt(dc, 0, 0, width_, height_, image_.Get(), 0, 0, SRCCOPY);
        EndPaint(Handle(), &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the picture covers the whole client area
    default:
        return Default(message, wParam, lParam);
    }
}
