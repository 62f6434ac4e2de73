#include "drive_root.h"

#include <algorithm>

bool IsDrivePath(const std::wstring& path) {
    if (path.size() >= 4)
        return false;
    return path.empty() || (path.front() != L'.' && path.front() != L'\\' && path.front() != L'/' &&
                            path.front() != L'%');
}

std::wstring CompleteDriveRoot(const std::wstring& path) {
    if (!IsDrivePath(path))
        return path;
    // The last 3 - length characters of ":\"; an empty path gets the whole of it.
    const std::wstring completion = L":\\";
    size_t wanted = std::min(completion.size(), 3 - path.size());
    return path + completion.substr(completion.size() - wanted);
}
