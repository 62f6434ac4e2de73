/*
 * Gives a test a private folder on disk and helpers that fill it and look into it by relative
 * path. The constructor picks a name from the process id and a counter, clears what is there and
 * creates the folder; the destructor walks the tree and removes it. The helpers share just that
 * one path and hand back full paths, ready for the code under test. The object cannot be copied,
 * since two owners would both remove the same folder.
 */
#pragma once
// A fresh folder under the user's temporary folder, removed with everything in
// it at the end of the test. Made and removed without the code under test.

#include "folder_link.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        // Shared by all objects of the process, so that two folders alive at the same time get
        // different names.
        static int counter = 0;
        path_ = std::wstring(base) + L"kobachi_path_" + std::to_wstring(GetCurrentProcessId()) +
                L"_" + std::to_wstring(++counter);
        // An earlier process with the same id may have left a folder of this name behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { RemoveTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // No trailing backslash.
    const std::wstring& Path() const { return path_; }
    std::wstring operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

    std::wstring MakeFile(const std::wstring& relative, const std::string& bytes = "x") const {
        std::wstring file = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // and the file is free before its path is returned.
        std::ofstream(std::filesystem::path(file), std::ios::binary) << bytes;
        return file;
    }
    std::wstring MakeFolder(const std::wstring& relative) const {
        std::wstring folder = *this / relative;
        std::filesystem::create_directories(folder);
        return folder;
    }
    std::string Read(const std::wstring& relative) const {
        std::ifstream in(std::filesystem::path(*this / relative), std::ios::binary);
        // A file that cannot be opened reads as an empty string; use Exists to tell it from an
        // empty file.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::wstring& relative) const {
        return GetFileAttributesW((*this / relative).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    // Removes links without entering them, which the standard library's
    // removal does not promise.
    static void RemoveTree(const std::wstring& folder) {
        WIN32_FIND_DATAW found = {};
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                std::wstring path = folder + L"\\" + name;
                DWORD attributes = found.dwFileAttributes;
                // Entering these two would lead back into this folder or up into its parent.
                if (name == L"." || name == L"..")
                    continue;
                // Windows refuses to delete a read-only file, so the flag goes first. The choice
                // below uses the attributes found before this change.
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileW(path.c_str());
                else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    RemoveFolderLink(path);
                else
                    RemoveTree(path);
            } while (FindNextFileW(search, &found));
            // An open search can keep the folder from being removed, so it is closed before
            // RemoveDirectoryW.
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring path_;
};
