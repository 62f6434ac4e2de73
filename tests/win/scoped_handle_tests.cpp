// The handle owners free exactly what they own.

#include "scoped_handle.h"

#include <gtest/gtest.h>

namespace {

bool IsLiveGdiObject(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

} // namespace

TEST(ScopedHandle, FreesOnDestructionAndReset) {
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
    HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
    {
        ScopedBrush brush(first);
        EXPECT_TRUE(IsLiveGdiObject(first));
        brush.Reset(second);
        EXPECT_FALSE(IsLiveGdiObject(first));
        EXPECT_TRUE(IsLiveGdiObject(second));
    }
    EXPECT_FALSE(IsLiveGdiObject(second));
}

TEST(ScopedHandle, ReleaseAndMoveHandOverOwnership) {
    HBRUSH raw = CreateSolidBrush(RGB(1, 2, 3));
    {
        ScopedBrush first(raw);
        ScopedBrush second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.Get(), raw);
        EXPECT_EQ(second.Release(), raw);
    }
    EXPECT_TRUE(IsLiveGdiObject(raw));
    DeleteObject(raw);
}

TEST(ScopedHandle, FindHandleUsesItsOwnInvalidValue) {
    ScopedFindHandle none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), INVALID_HANDLE_VALUE);
}

TEST(ScopedSelect, PutsThePreviousObjectBack) {
    ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_BRUSH);
    ScopedBrush brush(CreateSolidBrush(RGB(9, 9, 9)));
    {
        ScopedSelect select(dc.Get(), brush.Get());
        EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), brush.Get());
    }
    EXPECT_EQ(GetCurrentObject(dc.Get(), OBJ_BRUSH), original);
}

TEST(ScopedWindowDc, ReleasesTheWindowSurface) {
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    HDC seen = nullptr;
    {
        ScopedWindowDc dc(window);
        seen = dc.Get();
        EXPECT_NE(seen, nullptr);
    }
    // A released common DC no longer belongs to the window.
    EXPECT_EQ(WindowFromDC(seen), nullptr);
    DestroyWindow(window);
}
