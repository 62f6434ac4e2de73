// The handle owners free exactly what they own.

#include "scoped_handle.h"

#include <gtest/gtest.h>

namespace {

// Checks that the owners of COM references, GDI objects, find handles and device contexts let go
// once and at the right moment. The tests keep the raw handle or object beside its owner and look
// at it after a reset, a move or the end of a block. GDI objects are judged by whether Windows
// still knows their type, COM objects by the count that CountedObject keeps.
bool IsLiveGdiObject(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

// A COM object that counts its references, as the shell's objects do.
class CountedObject : public IUnknown {
public:
    explicit CountedObject(ULONG references = 1) : references_(references) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    // The object is not deleted at zero: it lives on the test's stack and its count is read
    // afterwards. One release too many wraps the unsigned count to a huge number, so it cannot
    // pass for 0.
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }
    ULONG References() const { return references_; }

private:
    ULONG references_;
};

} // namespace

TEST(ScopedComPtr, ReleasesItsOneReferenceOnceOnDestructionAndReset) {
    // Starting kept at 2 leaves 1 after a single release, which tells it apart from none (2) and
    // from two (0).
    CountedObject kept(2), reset(1);
    {
        ScopedComPtr<IUnknown> owner(&kept);
        ScopedComPtr<IUnknown> other(&reset);
        other.Reset();
        EXPECT_FALSE(other);
        EXPECT_EQ(reset.References(), 0u);
        other.Reset(); // an empty owner releases nothing
        EXPECT_EQ(reset.References(), 0u);
        EXPECT_EQ(owner.Get(), &kept);
    }
    EXPECT_EQ(kept.References(), 1u);
}

TEST(ScopedComPtr, PutReleasesTheOldReferenceBeforeTheCallFillsIt) {
    CountedObject old(1), fresh(1);
    ScopedComPtr<IUnknown> owner(&old);
    // The caller overwrites the slot, so the old reference has to go before that or nobody could
    // release it any more.
    IUnknown** slot = owner.Put();
    EXPECT_EQ(old.References(), 0u);
    EXPECT_EQ(*slot, nullptr);
    *slot = &fresh; // what a function with an out parameter does
    EXPECT_EQ(owner.Get(), &fresh);
    owner.Reset();
    EXPECT_EQ(fresh.References(), 0u);
}

TEST(ScopedComPtr, MovesHandOverTheReferenceWithoutReleasingIt) {
    CountedObject first(1), second(1);
    ScopedComPtr<IUnknown> a(&first);
    ScopedComPtr<IUnknown> b(std::move(a));
    EXPECT_FALSE(a);
    // The count stays at 1 and a is empty, so the one reference now has one owner.
    EXPECT_EQ(first.References(), 1u);
    ScopedComPtr<IUnknown> c(&second);
    c = std::move(b); // c's own reference goes, b's comes
    EXPECT_EQ(second.References(), 0u);
    EXPECT_EQ(first.References(), 1u);
    EXPECT_EQ(c.Get(), &first);
    // Releasing the old reference before taking the new one would drop the count to 0 here, as
    // both are the same.
    c = std::move(c); // onto itself: kept
    EXPECT_EQ(first.References(), 1u);
}

TEST(ScopedHandle, FreesOnDestructionAndReset) {
    HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
    HBRUSH second = CreateSolidBrush(RGB(4, 5, 6));
    {
        ScopedBrush brush(first);
        EXPECT_TRUE(IsLiveGdiObject(first));
        // The first brush is freed at once, the second when the block ends.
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
        // After Release neither owner holds the brush, so leaving the block does not free it and
        // the test deletes it itself.
        EXPECT_EQ(second.Release(), raw);
    }
    EXPECT_TRUE(IsLiveGdiObject(raw));
    DeleteObject(raw);
}

TEST(ScopedHandle, FindHandleUsesItsOwnInvalidValue) {
    ScopedFindHandle none;
    EXPECT_FALSE(none);
    // FindFirstFile reports failure with this value and not with null, so an empty owner has to
    // hold it as well.
    EXPECT_EQ(none.Get(), INVALID_HANDLE_VALUE);
}

TEST(ScopedSelect, PutsThePreviousObjectBack) {
    ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
    HGDIOBJ original = GetCurrentObject(dc.Get(), OBJ_BRUSH);
    // The inner block ends first and takes the brush out of the context before its owner deletes
    // it; a GDI object must not be deleted while selected.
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
        // The raw value is kept for the comparison after the owner has gone.
        seen = dc.Get();
        EXPECT_NE(seen, nullptr);
    }
    // A released common DC no longer belongs to the window.
    EXPECT_EQ(WindowFromDC(seen), nullptr);
    // The window must outlive the check above, or its own end could be the reason that the context
    // has no window.
    DestroyWindow(window);
}
