#include "common_dialog.h"

#include "ansi_text.h"
#include "open_file_result.h"

#include <windows.h>
#include <commdlg.h>

#include <cstring>

namespace {

// The record as the platform's first Explorer-style layout: 76 bytes, which
// every version of the dialog accepts.
constexpr DWORD RecordSize = 76;

// The buffer starts with the start name and must stay NUL-terminated; a name
// that does not fit is not used.
std::string StartBuffer(const std::wstring& fileName) {
    std::string buffer(clsCommonDialog::FileNameBufferSize, '\0');
    std::string name = ToAnsi(fileName);
    if (name.size() < buffer.size())
        std::memcpy(buffer.data(), name.data(), name.size());
    return buffer;
}

std::string NulListBytes(const std::wstring& list) {
    std::string bytes = ToAnsi(list);
    bytes.append(2, '\0'); // however the caller ended it, the list ends with two NULs
    return bytes;
}

} // namespace

std::optional<std::string> clsCommonDialog::Run(Kind kind, bool allowMultiSelect) {
    std::string buffer = StartBuffer(FileName);
    std::string filter = Filter ? NulListBytes(*Filter) : std::string();
    std::string initialDir = InitialDir ? ToAnsi(*InitialDir) : std::string();

    OPENFILENAMEA record = {};
    record.lStructSize = RecordSize;
    record.hwndOwner = nullptr;
    record.lpstrFilter = Filter ? filter.c_str() : nullptr;
    record.lpstrFile = buffer.data();
    record.nMaxFile = static_cast<DWORD>(buffer.size());
    record.lpstrInitialDir = InitialDir ? initialDir.c_str() : nullptr;
    record.Flags = allowMultiSelect && MultiSelect ? OFN_EXPLORER | OFN_ALLOWMULTISELECT : 0;

    BOOL chosen = kind == Kind::Open ? GetOpenFileNameA(&record) : GetSaveFileNameA(&record);
    if (!chosen)
        return std::nullopt;
    return buffer;
}

std::vector<std::wstring> clsCommonDialog::ShowOpen() {
    auto buffer = Run(Kind::Open, true);
    if (!buffer)
        return {std::wstring()};
    return SplitOpenFileResult(FromAnsi(*buffer));
}

std::wstring clsCommonDialog::ShowSave() {
    auto buffer = Run(Kind::Save, false);
    return buffer ? FromAnsiBuffer(buffer->data(), buffer->size()) : std::wstring();
}

std::wstring clsCommonDialog::ShowOpenOne() {
    auto buffer = Run(Kind::Open, true);
    return buffer ? FromAnsiBuffer(buffer->data(), buffer->size()) : std::wstring();
}
