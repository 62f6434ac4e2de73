#pragma once
// A child window that keeps its picture in an off-screen image of its own
// size and paints from it, so what is drawn stays after the window was
// covered, even while the program is busy elsewhere.

#include "scoped_handle.h"
#include "window_base.h"

class clsPictureBox : public WindowBase {
public:
    clsPictureBox() = default;
    ~clsPictureBox() override;

    // The client area is width by height; a thin border lies around it.
    void Create(HWND parent, int id, int left, int top, int width, int height);

    // The surface that holds the picture; draw here, then Refresh.
    HDC Dc() const { return image_.Get(); }
    int ScaleWidth() const { return width_; }
    int ScaleHeight() const { return height_; }
    void Refresh() const;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    int width_ = 0;
    int height_ = 0;
    ScopedMemoryDc image_;
    ScopedBitmap bitmap_;
    HGDIOBJ originalBitmap_ = nullptr;
};
