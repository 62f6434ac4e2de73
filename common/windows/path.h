#pragma once
// Path text and file-system operations shared by the launcher and the updater.
//
// Operations that the platform can refuse (a missing folder, access denied, a
// path that cannot be created) report the refusal through their result: false,
// or a list with one empty element. Nothing here shows anything to the user.

// windows.h comes first on purpose: DeleteFile, CopyFile and MoveFile are
// macros there, and every file that sees this class must spell them alike.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class clsPath {
public:
    // The one difference between the programs: the launcher counts a valid drive
    // root as existing even where no folder test says so.
    enum class Program { Launcher, Updater };

    explicit clsPath(Program program) : program_(program) {}

    // Raised by the tree walks, synchronously, with a full path.
    std::function<void(const std::wstring& strFolder)> GetTreeFolder;
    std::function<void(const std::wstring& strFile)> GetTreeFile;

    // Path text.
    std::wstring AddYen(const std::wstring& strPath) const;
    std::wstring DelYen(const std::wstring& strPath) const;
    std::wstring CompactPath(const std::wstring& strPath, std::int16_t intMax) const;
    std::wstring GetExtentionEx(const std::wstring& strFileName) const;
    std::wstring GetJustFileName(const std::wstring& strFileName) const;

    // Shell path routines.
    std::wstring GetPathNameEx(const std::wstring& strPath) const;
    bool MatchSpec(const std::wstring& strFileName, const std::wstring& strSpec) const;
    std::wstring CompactPathEx(const std::wstring& strPath, std::int16_t intMax) const;
    std::wstring RemoveExtension(const std::wstring& strFileName) const;
    std::wstring QuoteSpaces(const std::wstring& strFileName) const;
    std::wstring UnquoteSpaces(const std::wstring& strFileName) const;
    bool IsFileExistsEx(const std::wstring& strFileName) const;

    // Files and folders.
    bool IsFileExists(const std::wstring& strFileName) const;
    bool IsFolderExists(const std::wstring& strFolderName) const;
    bool IsExists(const std::wstring& strTargetName) const;
    std::wstring GetFileName(const std::wstring& strFileName) const;
    std::wstring GetPathName(const std::wstring& strFileName) const;
    std::wstring GetExtention(const std::wstring& strFileName) const;
    std::vector<std::wstring> GetFiles(const std::wstring& strFolderName) const;
    std::vector<std::wstring> GetFolders(const std::wstring& strFolderName) const;
    bool DeleteFile(const std::wstring& strFileName) const;
    bool DeleteFolder(const std::wstring& strFolderName) const;
    bool Delete(const std::wstring& strTargetName) const;
    bool ClearFolder(const std::wstring& strFolderName) const;
    bool RenameFile(const std::wstring& strTargetFileName, const std::wstring& strFileName) const;
    bool RenameFolder(const std::wstring& strTargetFolderName,
                      const std::wstring& strFolderName) const;
    bool CopyFile(const std::wstring& strSrcFileName, const std::wstring& strDestName,
                  bool flgOverWrite) const;
    bool CopyFolder(const std::wstring& strSrcFolderName, const std::wstring& strDestName,
                    bool flgOverWrite) const;
    bool Copy(const std::wstring& strSrcName, const std::wstring& strDestName,
              bool flgOverWrite) const;
    bool MoveFile(const std::wstring& strSrcFileName, const std::wstring& strDestName) const;
    bool MoveFolder(const std::wstring& strSrcFolderName, const std::wstring& strDestName) const;
    bool Move(const std::wstring& strSrcName, const std::wstring& strDestName) const;
    bool CreateFolder(const std::wstring& strFolderName) const;
    bool CreateShortcut(const std::wstring& strFolderName, const std::wstring& strLinkName,
                        const std::wstring& strExeName) const;

    // Listings and tree walks on the file search routines.
    std::vector<std::wstring> GetFilesEx(const std::wstring& strFolderName) const;
    std::vector<std::wstring> GetFoldersEx(const std::wstring& strFolderName) const;
    bool GetTree(const std::wstring& strFolderName);
    void GetTreeReflexive(const std::wstring& strFolderName);
    bool GetTreeEx(const std::wstring& strFolderName);
    bool GetTreeExReflexive(const std::wstring& strFolderName);

    static constexpr const wchar_t* CompactPathFailure = L"Fail to CompactPath";

private:
    void RaiseFolder(const std::wstring& path) const;
    void RaiseFile(const std::wstring& path) const;

    Program program_;
};
