/*
 * Gives a test its own directory, in which files are written and read whole by name. The process
 * id and a counter make up the directory name, so neither programs running side by side nor two
 * objects in one test collide.
 */
#pragma once
// A fresh folder under the temporary folder, removed with everything in it.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                (L"kobachi-updater-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++counter));
        // Process ids are reused, so a folder left by an earlier run could have the same name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The overload with an error code does not throw, which a destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::wstring Path() const { return path_.wstring(); }
    std::wstring PathOf(const std::wstring& name) const { return (path_ / name).wstring(); }

    void Write(const std::wstring& name, const std::string& bytes) const {
        std::ofstream file(path_ / name, std::ios::binary | std::ios::trunc);
        file << bytes;
    }
    // A missing file reads as an empty text, so this cannot tell it from an empty one.
    std::string Read(const std::wstring& name) const {
        std::ifstream file(path_ / name, std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }

private:
    std::filesystem::path path_;
};
