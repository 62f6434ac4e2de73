#pragma once
// The one drawing toolkit of both programs: thin wrappers over the system's
// drawing routines plus the drawings that give the programs their look
// (button frames, the sunken frame, the tinted selection, the speech balloon,
// transparent copies by colour key, a pixel blend and simple font creation).
//
// Colours are colour references (red in the low byte); a value with the top
// bit set names a system colour by its low byte (0x8000000F: button face).

#include "scoped_handle.h"

#include <windows.h>

#include <string>
#include <vector>

class clsGraphicUtility {
public:
    static constexpr COLORREF SystemColourFlag = 0x80000000;

    clsGraphicUtility() = default;
    ~clsGraphicUtility();
    clsGraphicUtility(const clsGraphicUtility&) = delete;
    clsGraphicUtility& operator=(const clsGraphicUtility&) = delete;

    void InitGU(HDC hWindowDc);
    // The DPI of the window drawn for: fonts are made for it (CreateFont) and
    // the lines of frames are LineWidth() pixels wide. Until it is set, fonts
    // follow the screen and lines are one pixel wide.
    void SetDpi(int dpi);
    int LineWidth() const;
    BOOL BitBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    int TransBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc,
                 COLORREF crTransparent);
    BOOL TransparentBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int xSrc,
                        int ySrc, COLORREF crTransparent);
    BOOL StretchBlt(HDC hDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop);
    BOOL AlphaBlend(HDC hDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, int lngAlpha);
    void AlphaBlendEx(HDC hDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int xSrc,
                      int ySrc, int lngAlpha);
    void TransFast(HDC hDestDC, int X, int Y, int nWidth, int nHeight, int xSrc, int ySrc);
    int TransFastStart(HDC hSrcDC, int nWidth, int nHeight, COLORREF crTransparent);
    int TransFastEnd();
    BOOL TextOut(HDC hDC, int X, int Y, const std::wstring& strValue);
    int FillRectSys(HDC hDC, int X, int Y, int w, int h, COLORREF lngColor);
    int FillRect(HDC hDC, int X, int Y, int w, int h, COLORREF lngColor);
    BOOL Fill(HDC hDC, int X, int Y, COLORREF lngColor, COLORREF lngBkColor);
    COLORREF GetSysColor(COLORREF sccSysColor);
    COLORREF GetSysColorLong(int lngSysColor);
    COLORREF SetPixel(HDC hDC, int X, int Y, COLORREF crColor);
    COLORREF GetPixel(HDC hDC, int X, int Y);
    HFONT CreateFont(const std::wstring& Name, float Size, int Weight, bool Bold, bool Underline,
                     bool Italic, bool StrikeOut, bool UpToDown, float Escape);
    HFONT SetFont(HDC hDC, HFONT hFont);
    HPEN SetPen(HDC hDC, HPEN hPen);
    HBRUSH SetBrush(HDC hDC, HBRUSH hBrush);
    BOOL MoveTo(HDC hDC, int X, int Y);
    BOOL LineTo(HDC hDC, int X, int Y);
    HPEN CreatePen(int sPenStyle, int lngWidth, COLORREF lngColor);
    HBRUSH CreateBrush(COLORREF lngColor);
    BOOL DeleteFont(HFONT hFont);
    BOOL DeletePen(HPEN hPen);
    BOOL DeleteBrush(HBRUSH hBrush);
    void DrawSelect(HDC hDC, COLORREF ForeColor, int nX, int nY, int nWidth, int nHeight,
                    bool UseMaskColor, COLORREF MaskColor);
    BOOL RoundRect(HDC hDC, int x1, int y1, int X2, int Y2, int X3, int Y3);
    BOOL DrawFocusRect(HDC hDC, int X, int Y, int w, int h);
    void DrawFukidashi(HDC hDC, int X, int Y, int w, int h, int fw, int fh, int fx, int fp, int fc,
                       COLORREF lngLineColor, COLORREF lngBkColor);
    void DrawButton(HDC hDC, int X, int Y, int w, int h, int lngStyle, bool flgPush, bool flgFocus);
    void DrawDiggur(HDC hDC, int X, int Y, int w, int h);
    COLORREF SetBackColor(HDC hDC, COLORREF crColor);
    COLORREF SetTextColor(HDC hDC, COLORREF crColor);
    UINT SetTextAlign(HDC hDC, UINT wFlags);
    UINT GetTextAlign(HDC hDC);

private:
    // A copy made by SetFont, SetPen or SetBrush and the surface it went into.
    struct SelectedCopy {
        HDC dc = nullptr;
        HGDIOBJ object = nullptr;
    };
    // The copies of one kind: the current one and those it replaced that may
    // still be selected somewhere, deleted as soon as they are not.
    struct CopyList {
        SelectedCopy current;
        std::vector<SelectedCopy> replaced;
    };

    HGDIOBJ SelectCopy(CopyList& copies, HDC dc, HGDIOBJ copy, DWORD objectType);
    BOOL DeleteCopyOrObject(CopyList& copies, HGDIOBJ object, DWORD objectType);
    static void DeleteUnselected(std::vector<SelectedCopy>& copies, DWORD objectType);
    static void DeleteAll(CopyList& copies, DWORD objectType);

    struct PreparedImage {
        ScopedMemorySurface mask;
        ScopedMemorySurface colourMask;
        ScopedMemorySurface invertedMask;
        ScopedMemorySurface maskedSource;
    };
    PreparedImage Prepare(HDC source, int xSrc, int ySrc, int width, int height,
                          COLORREF transparent) const;

    HDC referenceDc_ = nullptr;
    int dpi_ = 0;
    PreparedImage prepared_;
    CopyList fonts_;
    CopyList pens_;
    CopyList brushes_;
};
