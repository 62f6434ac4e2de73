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

} // namespace

void clsGetIcon::GetAssociatedIcon(HDC surface, const std::wstring& path, int x, int y) const {
    std::string bytes = ToAnsi(path);
    char buffer[MAX_PATH] = {}; // the routine may write the icon's own file back
    lstrcpynA(buffer, bytes.c_str(), MAX_PATH);
    WORD index = 1;
    ScopedIcon icon(ExtractAssociatedIconA(GetModuleHandleW(nullptr), buffer, &index));
    if (!icon && !path.empty())
        icon.Reset(ShellIconOf(path));
    if (icon)
        DrawIcon(surface, x, y, icon.Get());
}

void clsGetIcon::GetIcon(HDC surface, const std::wstring& path, int index, int x, int y,
                         bool small) const {
    HICON large = nullptr;
    HICON little = nullptr;
    UINT found = ExtractIconExA(ToAnsi(path).c_str(), index, &large, &little, 1);
    ScopedIcon largeIcon(large);
    ScopedIcon smallIcon(little);
    if (static_cast<int>(found) <= 0) {
        GetAssociatedIcon(surface, path, x, y);
        return;
    }
    int size = small ? 16 : 32;
    DrawIconEx(surface, x, y, small ? smallIcon.Get() : largeIcon.Get(), size, size, 0, nullptr,
               DI_NORMAL);
}

int clsGetIcon::GetIconNum(const std::wstring& path) const {
    return static_cast<int>(ExtractIconExA(ToAnsi(path).c_str(), -1, nullptr, nullptr, 1));
}

void clsGetIcon::GetIconEx(HDC surface, const std::wstring& path, int index, int x, int y,
                           bool small) const {
    GetIcon(surface, path, index, x, y, small);
}

int clsGetIcon::GetIconNumEx(const std::wstring& path) const {
    int count = GetIconNum(path);
    return count == 0 ? 1 : count;
}

void clsGetIcon::GetIconFromCommand(HDC surface, const std::wstring& iconText, int x, int y,
                                    bool small) const {
    auto source = SplitIconText(iconText);
    if (!source)
        return;
    GetIcon(surface, source->Path, source->Index, x, y, small);
}
