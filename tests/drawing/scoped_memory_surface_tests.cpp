// The memory surface owner frees its surface and then its bitmap.

#include "scoped_handle.h"

#include <gtest/gtest.h>

namespace {

bool IsLive(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

} // namespace

TEST(ScopedMemorySurface, FreesSurfaceAndBitmapAlsoWhenReplaced) {
    ScopedWindowDc screen(nullptr);
    ScopedMemorySurface first = ScopedMemorySurface::Compatible(screen.Get(), 4, 4);
    ASSERT_TRUE(first);
    HDC firstDc = first.Dc();
    HBITMAP firstBitmap = first.Bitmap();
    EXPECT_EQ(GetCurrentObject(firstDc, OBJ_BITMAP), firstBitmap);
    {
        ScopedMemorySurface second = ScopedMemorySurface::Compatible(screen.Get(), 2, 2, true);
        HBITMAP secondBitmap = second.Bitmap();
        BITMAP description = {};
        GetObjectW(secondBitmap, sizeof description, &description);
        EXPECT_EQ(description.bmBitsPixel, 1);
        // The bitmap being replaced is still selected until its surface goes.
        first = std::move(second);
        EXPECT_FALSE(IsLive(firstDc));
        EXPECT_FALSE(IsLive(firstBitmap));
        EXPECT_EQ(first.Bitmap(), secondBitmap);
    }
    HBITMAP kept = first.Bitmap();
    first = ScopedMemorySurface();
    EXPECT_FALSE(IsLive(kept));
}
