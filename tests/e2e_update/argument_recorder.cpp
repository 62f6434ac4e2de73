// Stands in for a program that the launcher or the updater starts: appends
// its command-line arguments and its current folder, one line each, to a
// file named after itself ("<program>.started.txt"), then ends.

#include <windows.h>

#include <string>

namespace {

std::wstring Arguments() {
    const wchar_t* text = GetCommandLineW();
    bool quoted = *text == L'"';
    if (quoted)
        ++text;
    while (*text && (quoted ? *text != L'"' : (*text != L' ' && *text != L'\t')))
        ++text;
    if (quoted && *text == L'"')
        ++text;
    while (*text == L' ' || *text == L'\t')
        ++text;
    return text;
}

void AppendUtf8(HANDLE file, const std::wstring& text) {
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    wchar_t current[MAX_PATH * 2] = {};
    GetCurrentDirectoryW(MAX_PATH * 2, current);
    std::wstring record = std::wstring(self) + L".started.txt";
    HANDLE file = CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    AppendUtf8(file, Arguments() + L"\n" + current + L"\n");
    CloseHandle(file);
    return 0;
}
