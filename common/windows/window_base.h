#pragma once
// Base of every window of the programs: one static window procedure per class
// that finds the object through GWLP_USERDATA and calls its OnMessage. A
// top-level window records its DPI (dpi.h) when it is made and whenever a
// WM_DPICHANGED names another, before its OnMessage sees the message.

#include <windows.h>

#include <string>

class WindowBase {
public:
    WindowBase() = default;
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND Handle() const { return window_; }
    // The DPI the window lays itself out for, and a size designed at 96 DPI
    // at that DPI.
    int Dpi() const;
    int Scale(int pixels96) const;

protected:
    // Registers the class on first use and creates the window with this object
    // bound to it.
    HWND CreateBound(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* caption,
                     int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                     HICON classIcon = nullptr, HCURSOR cursor = nullptr);
    void DestroyBound();

    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // Gives the window the icon resource, in the caption's and the large size
    // at the window's DPI.
    void SetIconResource(int resourceId);
    // The outer size of a window of this style around a client area, at `dpi`.
    static SIZE OuterSize(DWORD style, DWORD exStyle, int clientWidth, int clientHeight, int dpi);
    // Sizes the window around a client area of that many pixels, or of a size
    // designed at 96 DPI at the window's DPI.
    void SetClientSize(int clientWidth, int clientHeight);
    void SetClientSize96(int clientWidth96, int clientHeight96);
    // Moves the window to the rectangle a WM_DPICHANGED suggests (its lParam).
    void MoveToSuggestedRect(LPARAM lParam);

private:
    static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
};

HINSTANCE ProgramInstance();

// A drawing surface of the screen, held for the whole run, that off-screen
// images are made compatible with (the display's pixel format).
HDC ScreenSurface();
