#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Wraps UnLHA32.DLL: builds its command lines for extracting, packing and
// deleting, lists an archive's entries and keeps the library's cursor mode.
class clsUnLha {
public:
    // The library's entry points; tests may give their own.
    struct Functions {
        int(WINAPI* Unlha)(HWND, LPCSTR, LPSTR, DWORD);
        BOOL(WINAPI* CheckArchive)(LPCSTR, int);
        BOOL(WINAPI* GetCursorMode)();
        BOOL(WINAPI* SetCursorMode)(BOOL);
        HANDLE(WINAPI* OpenArchive)(HWND, LPCSTR, DWORD);
        int(WINAPI* FindFirst)(HANDLE, LPCSTR, void*);
        int(WINAPI* FindNext)(HANDLE, void*);
        int(WINAPI* CloseArchive)(HANDLE);
    };

    // Loads UnLHA32.DLL from the program's folder on first use.
    clsUnLha();
    explicit clsUnLha(const Functions& functions);
    ~clsUnLha();
    clsUnLha(const clsUnLha&) = delete;
    clsUnLha& operator=(const clsUnLha&) = delete;

    // False when UnLHA32.DLL could not be loaded; every command then fails.
    static bool IsLibraryLoaded();

    bool ProgressVisible = true;
    // When not 0, the extracting commands pass the library's -jl switch: an
    // archive that declares more than this many MiB in all is refused before
    // anything is written.
    unsigned ExtractLimitMiB = 0;

    HWND ParentForm() const { return parentForm_; }
    void SetParentForm(HWND frmParentForm);

    long CursorMode() const;
    void SetCursorMode(long flgFlag);

    bool Melt(const std::wstring& strLzhFileName);
    bool MeltFiles(const std::wstring& strLzhFileName, const std::vector<std::wstring>& strFiles);
    bool MeltToFolder(const std::wstring& strLzhFileName, const std::wstring& strDestFolderName);
    bool MeltFilesToFolder(const std::wstring& strLzhFileName,
                           const std::vector<std::wstring>& strFiles,
                           const std::wstring& strDestFolderName);
    bool PackFile(const std::wstring& strFileName);
    bool PackFiles(const std::wstring& strLzhFileName, const std::wstring& strFolderName,
                   const std::vector<std::wstring>& strFiles);
    bool PackFolder(const std::wstring& strFolderName);
    bool PackFolderEx(const std::wstring& strFolderName, const std::wstring& strDestName);
    bool DeleteFiles(const std::wstring& strLzhFileName, const std::vector<std::wstring>& strFiles);
    std::vector<std::wstring> GetPackList(const std::wstring& strLzhFileName);
    bool IsLzhFile(const std::wstring& strLzhFileName, long lngTestMode);

private:
    bool Run(const std::wstring& commandLine);
    std::wstring ExtraA() const;
    std::wstring ExtractSwitches() const;
    std::wstring ExtraB() const;

    Functions functions_{};
    bool loaded_ = false;
    HWND parentForm_ = nullptr;
    bool parentSet_ = false;
    BOOL keptCursorMode_ = FALSE;
};
