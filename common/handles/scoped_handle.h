/*
 * Ties the lifetime of Windows handles and COM references to C++ objects. ScopedHandle holds the
 * ownership logic, while a traits struct supplies the value that means empty and the call that
 * frees, so a new kind of handle needs just a traits struct and an alias. Its destructor and its
 * move assignment both go through Reset, which frees the old handle. The classes after the aliases
 * cover what one value and one free call cannot: a release that also needs the window, a selection
 * to undo, and a bitmap tied to the surface it is selected into.
 */
#pragma once
// Small non-copyable owners of Windows handles. Each frees its handle in its
// destructor; Release gives up ownership, Reset swaps in a new handle.

#include <windows.h>
#include <bcrypt.h>
#include <wininet.h>

#include <utility>

// Invalid() is the single empty state: a default-built, released or moved-from owner holds it, and
// Reset never passes it to Free.
template <typename Handle, typename Traits> class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(Handle handle) : handle_(handle) {}
    ~ScopedHandle() { Reset(); }

    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }

    Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
    void Reset(Handle handle = Traits::Invalid()) {
        Handle old = std::exchange(handle_, handle);
        if (old != Traits::Invalid())
            Traits::Free(old);
    }

private:
    Handle handle_ = Traits::Invalid();
};

struct GdiObjectTraits {
    static HGDIOBJ Invalid() { return nullptr; }
    static void Free(HGDIOBJ object) { DeleteObject(object); }
};
template <typename T> struct TypedGdiTraits {
    static T Invalid() { return nullptr; }
    static void Free(T object) { DeleteObject(object); }
};
// DeleteDC fits surfaces that were created, as by CreateCompatibleDC; one from GetDC has to go
// back through ReleaseDC, which ScopedWindowDc does.
struct MemoryDcTraits {
    static HDC Invalid() { return nullptr; }
    static void Free(HDC dc) { DeleteDC(dc); }
};
// Shared icons, such as those LoadIcon gives, must not be put in this owner, since DestroyIcon is
// meant for icons that were created or copied.
struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Free(HICON icon) { DestroyIcon(icon); }
};
struct MenuTraits {
    static HMENU Invalid() { return nullptr; }
    static void Free(HMENU menu) { DestroyMenu(menu); }
};
// FreeLibrary drops one reference, so this suits modules from LoadLibrary; GetModuleHandle adds no
// reference that could be given back.
struct ModuleTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Free(HMODULE module) { FreeLibrary(module); }
};
struct KernelHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Free(HANDLE handle) { CloseHandle(handle); }
};
// CreateFile reports failure with INVALID_HANDLE_VALUE and not with null, so files need this empty
// value; under KernelHandleTraits a failed open would test as true.
struct FileHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Free(HANDLE handle) { CloseHandle(handle); }
};
struct FindHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Free(HANDLE handle) { FindClose(handle); }
};
struct AtomTraits {
    static ATOM Invalid() { return 0; }
    static void Free(ATOM atom) { GlobalDeleteAtom(atom); }
};

struct InternetHandleTraits {
    static HINTERNET Invalid() { return nullptr; }
    static void Free(HINTERNET handle) { InternetCloseHandle(handle); }
};

struct BCryptAlgorithmTraits {
    static BCRYPT_ALG_HANDLE Invalid() { return nullptr; }
    static void Free(BCRYPT_ALG_HANDLE algorithm) { BCryptCloseAlgorithmProvider(algorithm, 0); }
};
struct BCryptKeyTraits {
    static BCRYPT_KEY_HANDLE Invalid() { return nullptr; }
    static void Free(BCRYPT_KEY_HANDLE key) { BCryptDestroyKey(key); }
};
struct BCryptHashTraits {
    static BCRYPT_HASH_HANDLE Invalid() { return nullptr; }
    static void Free(BCRYPT_HASH_HANDLE hash) { BCryptDestroyHash(hash); }
};

using ScopedBitmap = ScopedHandle<HBITMAP, TypedGdiTraits<HBITMAP>>;
using ScopedFont = ScopedHandle<HFONT, TypedGdiTraits<HFONT>>;
using ScopedPen = ScopedHandle<HPEN, TypedGdiTraits<HPEN>>;
using ScopedBrush = ScopedHandle<HBRUSH, TypedGdiTraits<HBRUSH>>;
using ScopedRegion = ScopedHandle<HRGN, TypedGdiTraits<HRGN>>;
using ScopedMemoryDc = ScopedHandle<HDC, MemoryDcTraits>;
using ScopedIcon = ScopedHandle<HICON, IconTraits>;
using ScopedMenu = ScopedHandle<HMENU, MenuTraits>;
using ScopedModule = ScopedHandle<HMODULE, ModuleTraits>;
using ScopedKernelHandle = ScopedHandle<HANDLE, KernelHandleTraits>;
using ScopedFileHandle = ScopedHandle<HANDLE, FileHandleTraits>;
using ScopedFindHandle = ScopedHandle<HANDLE, FindHandleTraits>;
using ScopedGlobalAtom = ScopedHandle<ATOM, AtomTraits>;
using ScopedInternetHandle = ScopedHandle<HINTERNET, InternetHandleTraits>;
using ScopedBCryptAlgorithm = ScopedHandle<BCRYPT_ALG_HANDLE, BCryptAlgorithmTraits>;
using ScopedBCryptKey = ScopedHandle<BCRYPT_KEY_HANDLE, BCryptKeyTraits>;
using ScopedBCryptHash = ScopedHandle<BCRYPT_HASH_HANDLE, BCryptHashTraits>;

// The drawing surface of a window, released again with ReleaseDC.
class ScopedWindowDc {
public:
    explicit ScopedWindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedWindowDc() {
        if (dc_)
            ReleaseDC(window_, dc_);
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;

    HDC Get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a surface and puts the previous one back.
class ScopedSelect {
public:
    // The object must stay alive while it is selected, so its owner has to be declared before this
    // one: locals are destroyed in reverse order, and the previous object is then back in place
    // before the new one is deleted.
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelect() {
        if (previous_ && previous_ != HGDI_ERROR)
            SelectObject(dc_, previous_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A memory surface with a bitmap of its own selected into it. The surface goes
// first, so the bitmap is selected nowhere when it is deleted.
class ScopedMemorySurface {
public:
    ScopedMemorySurface() = default;
    // Owns both handles even if one of them is null, so a creation that half failed still frees
    // the other half and tests as false.
    ScopedMemorySurface(HDC dc, HBITMAP bitmap) : bitmap_(bitmap), dc_(dc) {
        if (dc && bitmap)
            SelectObject(dc, bitmap);
    }
    // A surface compatible with reference holding a new width x height bitmap,
    // in the reference's format or, when monochrome, with one bit per pixel.
    static ScopedMemorySurface Compatible(HDC reference, int width, int height,
                                          bool monochrome = false) {
        // The bitmap is made from the reference and not from the new memory surface, which starts
        // out with a 1 x 1 monochrome bitmap and would yield a monochrome one.
        HBITMAP bitmap = monochrome ? CreateBitmap(width, height, 1, 1, nullptr)
                                    : CreateCompatibleBitmap(reference, width, height);
        return ScopedMemorySurface(CreateCompatibleDC(reference), bitmap);
    }

    ScopedMemorySurface(ScopedMemorySurface&&) noexcept = default;
    ScopedMemorySurface& operator=(ScopedMemorySurface&& other) noexcept {
        if (this != &other) {
            // The old surface must go before the old bitmap is replaced, since DeleteObject fails
            // on a bitmap that is still selected. A defaulted move assignment would replace the
            // bitmap first.
            dc_.Reset();
            bitmap_ = std::move(other.bitmap_);
            dc_ = std::move(other.dc_);
        }
        return *this;
    }

    HDC Dc() const { return dc_.Get(); }
    HBITMAP Bitmap() const { return bitmap_.Get(); }
    explicit operator bool() const { return dc_ && bitmap_; }

private:
    // The order of declaration matters: members are destroyed in reverse, so dc_ goes before
    // bitmap_.
    ScopedBitmap bitmap_;
    ScopedMemoryDc dc_;
};

// A COM interface pointer that releases its reference.
template <typename Interface> class ScopedComPtr {
public:
    ScopedComPtr() = default;
    // Takes over a reference the caller already holds; no AddRef is made.
    explicit ScopedComPtr(Interface* pointer) : pointer_(pointer) {}
    ~ScopedComPtr() { Reset(); }
    ScopedComPtr(const ScopedComPtr&) = delete;
    ScopedComPtr& operator=(const ScopedComPtr&) = delete;
    ScopedComPtr(ScopedComPtr&& other) noexcept
        : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ScopedComPtr& operator=(ScopedComPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For functions that hand out a new reference through an out parameter.
    Interface** Put() {
        // The held reference is released first, since the called function overwrites the pointer.
        Reset();
        return &pointer_;
    }
    void Reset() {
        if (pointer_)
            std::exchange(pointer_, nullptr)->Release();
    }

private:
    Interface* pointer_ = nullptr;
};
