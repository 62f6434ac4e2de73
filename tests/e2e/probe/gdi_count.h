#pragma once
// The number of GDI objects the calling process holds now.

#include <windows.h>

inline int CountGdiObjects() {
    if (DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<int>(reported);
    // Wine answers 0 there. Its GDI finds an object by the index in the low
    // word of the handle alone, so the live objects of the process can be
    // counted by asking each index for its object type.
    int count = 0;
    for (UINT_PTR index = 1; index <= 0xFFFF; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0)
            ++count;
    return count;
}
