#include "common_dialog.h"

#include "open_file_result.h"

#include <commdlg.h>

#include <algorithm>

namespace {

// The record as the platform's first Explorer-style layout: 76 bytes, which
// every version of the dialog accepts.
constexpr DWORD RecordSize = 76;

// The buffer starts with the start name and must stay NUL-terminated; a name
// that does not fit is not used.
std::wstring StartBuffer(const std::wstring& fileName) {
    std::wstring buffer(clsCommonDialog::FileNameBufferSize, L'\0');
    if (fileName.size() < buffer.size())
        std::copy(fileName.begin(), fileName.end(), buffer.begin());
    return buffer;
}

std::wstring NulList(const std::wstring& list) {
    return list + std::wstring(2, L'\0'); // however the caller ended it, two NULs end the list
}

std::wstring TextBeforeNul(const std::wstring& buffer) {
    return buffer.substr(0, buffer.find(L'\0'));
}

} // namespace

std::optional<std::wstring> clsCommonDialog::Run(Kind kind, bool allowMultiSelect) {
    std::wstring buffer = StartBuffer(FileName);
    std::wstring filter = Filter ? NulList(*Filter) : std::wstring();

    OPENFILENAMEW record = {};
    record.lStructSize = RecordSize;
    record.hwndOwner = Owner;
    record.lpstrFilter = Filter ? filter.c_str() : nullptr;
    record.lpstrFile = buffer.data();
    record.nMaxFile = static_cast<DWORD>(buffer.size());
    record.lpstrInitialDir = InitialDir ? InitialDir->c_str() : nullptr;
    record.Flags = allowMultiSelect && MultiSelect ? OFN_EXPLORER | OFN_ALLOWMULTISELECT : 0;

    BOOL chosen = kind == Kind::Open ? GetOpenFileNameW(&record) : GetSaveFileNameW(&record);
    if (!chosen)
        return std::nullopt;
    return buffer;
}

std::vector<std::wstring> clsCommonDialog::ShowOpen() {
    auto buffer = Run(Kind::Open, true);
    if (!buffer)
        return {std::wstring()};
    return SplitOpenFileResult(*buffer);
}

std::wstring clsCommonDialog::ShowSave() {
    auto buffer = Run(Kind::Save, false);
    return buffer ? TextBeforeNul(*buffer) : std::wstring();
}

std::wstring clsCommonDialog::ShowOpenOne() {
    auto buffer = Run(Kind::Open, true);
    return buffer ? TextBeforeNul(*buffer) : std::wstring();
}
