#pragma once
// An INI file of its own for each test, in the temporary folder, written and
// read as the code page bytes the programs store.

#include "ansi_text.h"
#include "ini_file_manager.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class IniFixture {
public:
    IniFixture() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        static int counter = 0;
        path_ = std::wstring(base) + L"kobachi_store_" + std::to_wstring(GetCurrentProcessId()) +
                L"_" + std::to_wstring(++counter) + L".ini";
        DeleteFileW(path_.c_str());
        ini.IniFileName(path_);
    }
    // A save leaves the file before it as <file>.bak.
    ~IniFixture() {
        for (const std::wstring& file : {path_, path_ + L".bak"})
            DeleteFileW(file.c_str());
    }
    IniFixture(const IniFixture&) = delete;
    IniFixture& operator=(const IniFixture&) = delete;

    // Lines given with "\n"; stored with CR LF.
    void Write(const std::wstring& text) const {
        std::string bytes;
        for (char c : ToAnsi(text)) {
            if (c == '\n')
                bytes += '\r';
            bytes += c;
        }
        std::ofstream(std::filesystem::path(path_), std::ios::binary) << bytes;
    }
    std::string Bytes() const {
        std::ifstream in(std::filesystem::path(path_), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The lines of one section as they stand in the file.
    std::vector<std::wstring> SectionLines(const std::wstring& section) const {
        std::istringstream lines(Bytes());
        std::vector<std::wstring> result;
        std::string line;
        bool inside = false;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::wstring text = FromAnsi(line);
            if (!text.empty() && text.front() == L'[')
                inside = text == L"[" + section + L"]";
            else if (inside && !text.empty())
                result.push_back(text);
        }
        return result;
    }

    clsIniFileManager ini;

private:
    std::wstring path_;
};
