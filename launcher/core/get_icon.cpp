#include "get_icon.h"

#include "ansi_text.h"
#include "icon_text.h"
#include "scoped_handle.h"
#include "ui_thread_ole.h"

#include <shellapi.h>

namespace {

// The shell's own icon for an existing file or folder; where the routine above
// finds nothing (a program with a single icon, a document whose program has
// one), this is still the icon Explorer shows for it.
HICON ShellIconOf(const std::wstring& path) {
    SHFILEINFOW info = {};
    UiThreadOle::Ensure();
    if (!SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON))
        return nullptr;
    return info.hIcon;
}

int DrawnSize(bool small, int size) {
    return size > 0 ? size : (small ? 16 : 32);
}

// Whether ExtractIconEx hands out icons of this size: the system's large and
// small icon sizes.
bool IsSystemIconSize(int size, bool small) {
    return size == GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
}

// Icon `index` of a file at size x size: its frame of that size, or one made
// from the nearest frame by the system; null when the file has no such icon.
HICON IconAtSize(const std::wstring& path, int index, int size) {
    HICON icon = nullptr;
    UINT id = 0;
    UINT found = PrivateExtractIconsW(path.c_str(), index, size, size, &icon, &id, 1, 0);
    if (found == 0 || found == 0xFFFFFFFF || !icon)
        return nullptr;
    return icon;
}

// The shell's icon for an item at a size: the icon the shell names for it
// (its file and index), extracted at that size.
HICON ShellIconAtSize(const std::wstring& path, int size) {
    if (path.empty())
        return nullptr;
    SHFILEINFOW info = {};
    UiThreadOle::Ensure();
    if (!SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_ICONLOCATION) ||
        info.szDisplayName[0] == L'\0')
        return nullptr;
    return IconAtSize(info.szDisplayName, info.iIcon, size);
}

} // namespace

void clsGetIcon::GetAssociatedIcon(HDC surface, const std::wstring& path, int x, int y,
                                   int size) const {
    std::string bytes = ToAnsi(path);
    char buffer[MAX_PATH] = {}; // the routine writes the icon's own file back
    lstrcpynA(buffer, bytes.c_str(), MAX_PATH);
    WORD index = 1;
    ScopedIcon icon(ExtractAssociatedIconA(GetModuleHandleW(nullptr), buffer, &index));
    if (size > 0 && !IsSystemIconSize(size, false)) {
        // The same icon, from the file and index it came from, at the size.
        ScopedIcon sized;
        if (icon)
            sized.Reset(IconAtSize(FromAnsiBuffer(buffer, sizeof buffer), index, size));
        if (!sized)
            sized.Reset(ShellIconAtSize(path, size));
        if (!sized && !icon && !path.empty())
            icon.Reset(ShellIconOf(path));
        HICON drawn = sized ? sized.Get() : icon.Get(); // the system's size as a last resort
        if (drawn)
            DrawIconEx(surface, x, y, drawn, size, size, 0, nullptr, DI_NORMAL);
        return;
    }
    if (!icon && !path.empty())
        icon.Reset(ShellIconOf(path));
    if (icon)
        DrawIcon(surface, x, y, icon.Get());
}

void clsGetIcon::GetIcon(HDC surface, const std::wstring& path, int index, int x, int y, bool small,
                         int size) const {
    const int drawn = DrawnSize(small, size);
    if (!IsSystemIconSize(drawn, small)) {
        ScopedIcon icon(IconAtSize(path, index, drawn));
        if (!icon) {
            GetAssociatedIcon(surface, path, x, y, drawn);
            return;
        }
        DrawIconEx(surface, x, y, icon.Get(), drawn, drawn, 0, nullptr, DI_NORMAL);
        return;
    }
    HICON large = nullptr;
    HICON little = nullptr;
    UINT found = ExtractIconExA(ToAnsi(path).c_str(), index, &large, &little, 1);
    ScopedIcon largeIcon(large);
    ScopedIcon smallIcon(little);
    if (static_cast<int>(found) <= 0) {
        GetAssociatedIcon(surface, path, x, y, size);
        return;
    }
    DrawIconEx(surface, x, y, small ? smallIcon.Get() : largeIcon.Get(), drawn, drawn, 0, nullptr,
               DI_NORMAL);
}

int clsGetIcon::GetIconNum(const std::wstring& path) const {
    return static_cast<int>(ExtractIconExA(ToAnsi(path).c_str(), -1, nullptr, nullptr, 1));
}

void clsGetIcon::GetIconEx(HDC surface, const std::wstring& path, int index, int x, int y,
                           bool small, int size) const {
    GetIcon(surface, path, index, x, y, small, size);
}

int clsGetIcon::GetIconNumEx(const std::wstring& path) const {
    int count = GetIconNum(path);
    return count == 0 ? 1 : count;
}

void clsGetIcon::GetIconFromCommand(HDC surface, const std::wstring& iconText, int x, int y,
                                    bool small, int size) const {
    auto source = SplitIconText(iconText);
    if (!source)
        return;
    GetIcon(surface, source->Path, source->Index, x, y, small, size);
}
