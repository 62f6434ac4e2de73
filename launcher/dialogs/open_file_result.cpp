/*
 * Cuts a NUL-separated buffer into a folder and names and joins each name to the folder.
 */
#include "open_file_result.h"

std::vector<std::wstring> SplitOpenFileResult(std::wstring_view buffer) {
    size_t p = buffer.find(L'\0');
    std::wstring head(buffer.substr(0, p));
    std::vector<std::wstring> paths{head};
    size_t i = 0;
    while (p != std::wstring_view::npos && p + 1 < buffer.size()) {
        size_t q = buffer.find(L'\0', p + 1);
        // An empty name ends the list; a name without its closing NUL is dropped.
        if (q == p + 1 || q == std::wstring_view::npos)
            break;
        std::wstring path = head + L"\\" + std::wstring(buffer.substr(p + 1, q - p - 1));
        if (i < paths.size())
            paths[i] = path; // the first name replaces the head
        else
            paths.push_back(path);
        ++i;
        p = q;
    }
    return paths;
}
