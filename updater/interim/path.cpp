/*
 * File and folder operations on top of Win32 and the shell. Copying and deleting first ask the
 * file system whether the name is a file or a folder; files go to the plain Win32 calls, folders
 * to the shell, which handles whole trees. The methods keep no state between calls.
 */
#include "path.h"

#include <windows.h>
#include <shellapi.h>
#include <shlwapi.h>

namespace {

bool ShellFileOperation(UINT operation, const std::wstring& from, const std::wstring& to) {
    // The shell reads a list of names that ends with two nulls. The one added here and the one
    // c_str() supplies make that pair.
    std::wstring source = from + L'\0';
    std::wstring target = to + L'\0';
    SHFILEOPSTRUCTW request = {};
    request.wFunc = operation;
    request.pFrom = source.c_str();
    request.pTo = to.empty() ? nullptr : target.c_str();
    request.fFlags = FOF_NO_UI;
    // The shell can return 0 although part of the work was aborted, so both are checked.
    return SHFileOperationW(&request) == 0 && !request.fAnyOperationsAborted;
}

bool IsFolder(const std::wstring& name) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::wstring& name) {
    DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::wstring clsPath::GetPathNameEx(const std::wstring& strPath) const {
    std::wstring copy = strPath + L'\0';
    // Fails when there is nothing to cut off, and the result is then empty. C:\a\b.txt gives C:\a.
    if (!PathRemoveFileSpecW(copy.data()))
        return std::wstring();
    return copy.c_str();
}

bool clsPath::IsExists(const std::wstring& strTargetName) const {
    return IsFolder(strTargetName) || IsFile(strTargetName);
}

bool clsPath::Copy(const std::wstring& strSrcName, const std::wstring& strDestName,
                   bool flgOverWrite) const {
    if (IsFile(strSrcName))
        return CopyFileW(strSrcName.c_str(), strDestName.c_str(), !flgOverWrite) != FALSE;
    if (IsFolder(strSrcName)) {
        // The result is not looked at, since the target folder may already exist.
        CreateDirectoryW(strDestName.c_str(), nullptr);
        return ShellFileOperation(FO_COPY, strSrcName + L"\\*", strDestName);
    }
    return false;
}

bool clsPath::Delete(const std::wstring& strTargetName) const {
    // A failed delete still counts as success when the file is gone afterwards.
    if (IsFile(strTargetName))
        return DeleteFileW(strTargetName.c_str()) != FALSE || !IsFile(strTargetName);
    if (IsFolder(strTargetName))
        return DeleteFolder(strTargetName);
    return false;
}

bool clsPath::DeleteFolder(const std::wstring& strFolderName) const {
    if (IsFolder(strFolderName))
        ShellFileOperation(FO_DELETE, strFolderName, std::wstring());
    // Judged by the outcome, so a folder that was never there also gives true.
    return !IsFolder(strFolderName);
}
