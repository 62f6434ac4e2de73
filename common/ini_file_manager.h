#pragma once
// Access to one INI file through the Windows profile routines. Names and values
// are wide strings here and ANSI code page bytes in the file. Nothing is cached:
// every call reads or writes the file.

#include <string>
#include <vector>

class clsIniFileManager {
public:
    clsIniFileManager() = default;
    explicit clsIniFileManager(std::wstring iniFileName) : strIniFileName(std::move(iniFileName)) {}

    int SaveSetting(const std::wstring& Section, const std::wstring& Entry,
                    const std::wstring& WriteData) const;
    std::wstring GetSetting(const std::wstring& Section, const std::wstring& Entry,
                            const std::wstring& perValue = std::wstring()) const;
    int DelEntry(const std::wstring& Section, const std::wstring& Entry) const;
    int DelSection(const std::wstring& Section) const;
    std::vector<std::wstring> GetSections() const;
    std::vector<std::wstring> GetEntries(const std::wstring& Section) const;

    const std::wstring& IniFileName() const { return strIniFileName; }
    void IniFileName(std::wstring iniFileName) { strIniFileName = std::move(iniFileName); }

    static constexpr size_t BufferSize = 1024;

private:
    std::vector<std::wstring> ReadNameList(const char* section) const;

    std::wstring strIniFileName;
};
