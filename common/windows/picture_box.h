#pragma once
// A picture control of both programs: a child window that shows its own
// off-screen image (what is drawn into Surface() stays until drawn over, even
// while the program is busy elsewhere) and hands its pointer and key events
// to its owner.

#include "device_context.h"
#include "window_base.h"

#include <windows.h>

class clsPictureBox;

class PictureBoxEvents {
public:
    virtual void PictureMouseDown(clsPictureBox&, UINT /*button*/, int /*x*/, int /*y*/) {}
    virtual void PictureMouseUp(clsPictureBox&, UINT /*button*/, int /*x*/, int /*y*/) {}
    virtual void PictureMouseMove(clsPictureBox&, WPARAM /*buttons*/, int /*x*/, int /*y*/) {}
    virtual void PictureKeyDown(clsPictureBox&, UINT /*virtualKey*/) {}
    virtual void PictureChar(clsPictureBox&, wchar_t /*character*/) {}
    // Paints the control itself and returns true, or leaves it to the image.
    virtual bool PicturePaint(clsPictureBox&, HDC /*dc*/) { return false; }

protected:
    ~PictureBoxEvents() = default;
};

class clsPictureBox : public WindowBase {
public:
    // Mouse buttons as the events report them.
    static constexpr UINT LeftButton = 1;
    static constexpr UINT RightButton = 2;

    // A control whose owner paints all of it (PicturePaint) needs no image of
    // its own; its Surface() is then null.
    enum class Image { Own, PaintedByOwner };
    void Create(HWND parent, PictureBoxEvents* events, int left, int top, int width, int height,
                Image image = Image::Own);
    // A control with a thin border around a client area of width by height
    // and the control id `id`, its image in the window colour at first.
    void CreateFramed(HWND parent, int id, int left, int top, int width, int height);
    // Moves a framed control; its client area becomes width by height, its
    // image made anew in the window colour.
    void MoveFramed(int left, int top, int width, int height);

    // A new size makes the image anew, in the button face.
    void Move(int left, int top, int width, int height);
    void MoveTo(int left, int top);
    void Resize(int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The control's image, drawn into by its owner; Width() by Height().
    HDC Surface() const { return image_.hDC; }
    // Shows what has been drawn into the image.
    void Refresh();

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint();
    void FillWithFace();
    void OnButton(UINT button, bool down, LPARAM lParam);

    PictureBoxEvents* events_ = nullptr;
    clsDeviceContext image_;
    bool ownImage_ = true;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    UINT heldButtons_ = 0;
};
