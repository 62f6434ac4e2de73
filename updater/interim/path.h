#pragma once
// Stand-in for the shared path utilities until they are part of the common
// library: only what the updater calls, with the same names.

#include <string>

class clsPath {
public:
    std::wstring GetPathNameEx(const std::wstring& strPath) const;
    bool IsExists(const std::wstring& strTargetName) const;
    bool Copy(const std::wstring& strSrcName, const std::wstring& strDestName,
              bool flgOverWrite) const;
    bool Delete(const std::wstring& strTargetName) const;
    bool DeleteFolder(const std::wstring& strFolderName) const;
};
