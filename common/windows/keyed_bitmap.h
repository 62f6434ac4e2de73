#pragma once
// The programs' small pictures as bitmaps: read out as a KeyedPicture, made at
// another size (ScaleKeyedPicture), and turned into a bitmap again.

#include "keyed_picture.h"
#include "scoped_handle.h"

#include <windows.h>

class clsDeviceContext;

// The pixels of a bitmap, its key colour `key`; empty when it cannot be read.
KeyedPicture ReadKeyedPicture(HBITMAP bitmap, COLORREF key);
// A 32-bit bitmap of the picture's pixels.
ScopedBitmap KeyedPictureBitmap(const KeyedPicture& picture);
// The bitmap at width x height: remade from its pixels when its own size
// differs, a copy otherwise.
ScopedBitmap ScaledKeyedBitmap(HBITMAP bitmap, COLORREF key, int width, int height);

// Loads bitmap resource `resourceId` of the program into `image` at width x
// height (its own size when both are 0).
void LoadKeyedResourcePicture(clsDeviceContext& image, int resourceId, COLORREF key, int width,
                              int height);
