#pragma once
// Draws the icons of files onto a drawing surface and counts them. Icons are
// obtained, drawn and destroyed within one call.
//
// An icon is drawn at `size` pixels, or at 32 (16 when small) when no size is
// given. At the system's own icon sizes the icon comes from ExtractIconEx; at
// any other size it is extracted at that size (PrivateExtractIcons picks the
// file's frame of that size, or makes one from the nearest), never a smaller
// image stretched.

#include <windows.h>

#include <string>

class clsGetIcon {
public:
    // The icon the shell associates with the path, at its own size (or at
    // `size`).
    void GetAssociatedIcon(HDC surface, const std::wstring& path, int x, int y, int size = 0) const;
    // Icon `index` of the file (32 × 32, or 16 × 16 when small), falling back
    // to the associated icon.
    void GetIcon(HDC surface, const std::wstring& path, int index, int x, int y, bool small,
                 int size = 0) const;
    // Number of icons in the file; 0 when it has none.
    int GetIconNum(const std::wstring& path) const;
    void GetIconEx(HDC surface, const std::wstring& path, int index, int x, int y, bool small,
                   int size = 0) const;
    // As GetIconNum, but 1 for a file without icons: its associated icon.
    int GetIconNumEx(const std::wstring& path) const;
    // Draws the icon named by an icon text ("path,index"); nothing for an
    // empty or unreadable one.
    void GetIconFromCommand(HDC surface, const std::wstring& iconText, int x, int y, bool small,
                            int size = 0) const;
};
