#pragma once
// The platform's open-file and save-file dialogs, returning plain paths.
// Paths come back as the file system names them, characters outside the ANSI
// code page included.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

class clsCommonDialog {
public:
    // The window the dialog is modal to: disabled while it is open.
    HWND Owner = nullptr;
    std::wstring FileName;
    std::optional<std::wstring> InitialDir;
    // Pairs of description and pattern, each ended by a NUL; none lists every file.
    std::optional<std::wstring> Filter;
    bool MultiSelect = false;

    // Every chosen path, or one empty element when the dialog was cancelled.
    std::vector<std::wstring> ShowOpen();
    // The chosen path, or the empty string.
    std::wstring ShowSave();
    // The text before the first NUL of the result, or the empty string.
    std::wstring ShowOpenOne();

    static constexpr size_t FileNameBufferSize = 256;

private:
    enum class Kind { Open, Save };
    // Runs one dialog; the result is the whole buffer, or nothing when the
    // dialog was cancelled or failed.
    std::optional<std::wstring> Run(Kind kind, bool allowMultiSelect);
};
