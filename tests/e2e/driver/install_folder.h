#pragma once
// A fresh install folder for one test: the program copied from beside the test
// executable, an empty Cache folder and an update folder. Removed at the end.

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

class InstallFolder {
public:
    InstallFolder();
    // A folder that the test fills itself (an unpacked archive, an installed
    // copy): nothing is copied into it. An empty path makes a fresh empty one.
    // Removed at the end like the others.
    explicit InstallFolder(std::wstring path);
    ~InstallFolder();
    InstallFolder(const InstallFolder&) = delete;
    InstallFolder& operator=(const InstallFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring PathOf(const std::wstring& relative) const { return path_ + L"\\" + relative; }

    // Copies a program or library that was built beside the test executable.
    void AddBuiltFile(const std::wstring& fileName, const std::wstring& relativeTarget = {});

    // Writes text given in UTF-8 source form as ANSI code page bytes with CR LF
    // line ends, the way the programs' INI files are stored.
    void WriteText(const std::wstring& relative, const std::wstring& text) const;
    void WriteBytes(const std::wstring& relative, const std::string& bytes) const;
    bool Exists(const std::wstring& relative) const;
    std::string ReadBytes(const std::wstring& relative) const;
    std::wstring ReadText(const std::wstring& relative) const; // from ANSI bytes

    // One value through the profile routines, as the programs read it.
    std::wstring IniValue(const std::wstring& file, const std::wstring& section,
                          const std::wstring& key,
                          const std::wstring& fallback = L"<absent>") const;
    // Key names of a section in file order, read from the file's lines.
    std::vector<std::wstring> IniKeys(const std::wstring& file, const std::wstring& section) const;
    std::vector<std::wstring> IniSections(const std::wstring& file) const;

private:
    std::wstring path_;
};

std::wstring TestProgramFolder();
std::string ToAnsiBytes(const std::wstring& text);
std::wstring FromAnsiBytes(const std::string& bytes);

// Files anywhere on disk, by their full paths.
bool FileExists(const std::wstring& path);
// Every byte of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// Removes a file or a folder with all it holds, as the shell deletes them.
void RemoveTree(const std::wstring& path);

} // namespace e2e
