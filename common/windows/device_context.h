#pragma once
// An off-screen image: a bitmap in the display's format selected into a memory
// surface, so that any drawing routine can paint into it and rectangles of it
// can be copied to windows or to other images. The object owns hDC and hBit;
// it never owns hWinDc.

#include <windows.h>

#include <string>
#include <vector>

class clsDeviceContext {
public:
    HDC hDC = nullptr;
    HBITMAP hBit = nullptr;
    HDC hWinDc = nullptr;
    LONG width = 0;
    LONG height = 0;
    DWORD BitCount = 0;
    LONG WidthBytes = 0;

    clsDeviceContext() = default;
    ~clsDeviceContext();
    clsDeviceContext(const clsDeviceContext&) = delete;
    clsDeviceContext& operator=(const clsDeviceContext&) = delete;
    clsDeviceContext(clsDeviceContext&& other) noexcept;
    clsDeviceContext& operator=(clsDeviceContext&& other) noexcept;

    bool Resize(LONG lngWidth, LONG lngHeight);
    clsDeviceContext Copy(LONG lngWidth, LONG lngHeight) const;
    bool Create(HDC hWindowDc, LONG lngWidth, LONG lngHeight);
    bool Revaluation();
    std::vector<DWORD> GetBits();
    void SetBits(const std::vector<DWORD>& BitmapData, LONG lngWidth, LONG lngHeight);
    BOOL BitBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc,
                DWORD dwRop) const;
    void Destroy();
    void Delete();
    bool SavePicture(const std::wstring& strFileName, LONG lngBitCount) const;
    bool LoadPicture(const std::wstring& strFileName);
    bool LoadPictureEX(const std::wstring& strFileName);
    COLORREF SetPixel(int X, int Y, COLORREF crColor);
    COLORREF GetPixel(int X, int Y) const;

private:
    void TakeBitmap(HBITMAP bitmap);
    void BecomeEmpty();

    BITMAPINFOHEADER keptHeader_ = {};
};
