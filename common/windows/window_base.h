#pragma once
// Base of every window of the programs: one static window procedure per class
// that finds the object through GWLP_USERDATA and calls its OnMessage.

#include <windows.h>

#include <string>

class WindowBase {
public:
    WindowBase() = default;
    virtual ~WindowBase();
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND Handle() const { return window_; }

protected:
    // Registers the class on first use and creates the window with this object
    // bound to it.
    HWND CreateBound(const wchar_t* className, DWORD exStyle, DWORD style, const wchar_t* caption,
                     int x, int y, int width, int height, HWND parent, HMENU menuOrId,
                     HICON classIcon = nullptr, HCURSOR cursor = nullptr);
    void DestroyBound();

    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // Gives the window the icon resource, in the caption's and the large size.
    void SetIconResource(int resourceId);
    // The outer size of a window of this style around a client area.
    static SIZE OuterSize(DWORD style, DWORD exStyle, int clientWidth, int clientHeight);

private:
    static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
};

HINSTANCE ProgramInstance();

// A drawing surface of the screen, held for the whole run, that off-screen
// images are made compatible with (the display's pixel format).
HDC ScreenSurface();
