/*
 * Gives a test its own folder, fills it, reads it back and deletes it in the destructor. Text
 * crosses between wide strings and ANSI bytes here, while the byte functions change nothing.
 * IniValue asks the Windows profile routines; IniKeys and IniSections go through the lines
 * themselves and so keep file order and repeats. Failures of file calls are not reported: a file
 * that cannot be read comes back as empty.
 */
#include "install_folder.h"

#include "ansi_text.h"

#include <shellapi.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace e2e {

std::wstring TestProgramFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

std::string ToAnsiBytes(const std::wstring& text) {
    return ToAnsi(text);
}

std::wstring FromAnsiBytes(const std::string& bytes) {
    return FromAnsi(bytes);
}

bool FileExists(const std::wstring& path) {
    // True for folders as well, since they have attributes too.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFileBytes(const std::wstring& path) {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

void RemoveTree(const std::wstring& path) {
    // The shell reads a list of paths that ends with two nulls: this is one, c_str() adds the
    // other. Without it the shell would read on past the string.
    std::wstring from = path + L'\0';
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    operation.fFlags = FOF_NO_UI;
    SHFileOperationW(&operation);
}

namespace {
std::wstring NewFolderPath() {
    static std::atomic<int> counter{0};
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring root = std::wstring(temp) + L"kobachi-e2e";
    CreateDirectoryW(root.c_str(), nullptr);
    // Process id and counter keep parallel runs and several folders of one run apart: process 4120
    // gets run4120-1, then run4120-2.
    return root + L"\\run" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter);
}

std::wstring WithCrLf(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Adds a CR only where none stands before the LF, so text that has CR LF already is not
        // doubled.
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r'))
            out += L'\r';
        out += text[i];
    }
    return out;
}
} // namespace

InstallFolder::InstallFolder() : path_(NewFolderPath()) {
    // Process ids come round again, so a folder of the same name may be left from an earlier run.
    RemoveTree(path_);
    CreateDirectoryW(path_.c_str(), nullptr);
    CreateDirectoryW(PathOf(L"Cache").c_str(), nullptr);
    CreateDirectoryW(PathOf(L"update").c_str(), nullptr);
    AddBuiltFile(L"Kobachi.exe");
}

InstallFolder::InstallFolder(std::wstring path) : path_(std::move(path)) {
    if (path_.empty()) {
        path_ = NewFolderPath();
        RemoveTree(path_);
    }
    // For a given folder that exists this changes nothing, and its contents stay; only a path made
    // here is cleared first.
    CreateDirectoryW(path_.c_str(), nullptr);
}

InstallFolder::~InstallFolder() {
    RemoveTree(path_);
}

void InstallFolder::AddBuiltFile(const std::wstring& fileName, const std::wstring& relativeTarget) {
    std::wstring source = TestProgramFolder() + L"\\" + fileName;
    std::wstring target = PathOf(relativeTarget.empty() ? fileName : relativeTarget);
    // FALSE lets the copy replace a file that is there. Folders within the target path are not
    // made, so they must exist.
    CopyFileW(source.c_str(), target.c_str(), FALSE);
}

void InstallFolder::WriteText(const std::wstring& relative, const std::wstring& text) const {
    WriteBytes(relative, ToAnsiBytes(WithCrLf(text)));
}

void InstallFolder::WriteBytes(const std::wstring& relative, const std::string& bytes) const {
    // Binary, as text mode would turn the CR LF from WriteText into CR CR LF.
    std::ofstream file(std::filesystem::path(PathOf(relative)), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool InstallFolder::Exists(const std::wstring& relative) const {
    return FileExists(PathOf(relative));
}

std::string InstallFolder::ReadBytes(const std::wstring& relative) const {
    return ReadFileBytes(PathOf(relative));
}

std::wstring InstallFolder::ReadText(const std::wstring& relative) const {
    return FromAnsiBytes(ReadBytes(relative));
}

std::wstring InstallFolder::IniValue(const std::wstring& file, const std::wstring& section,
                                     const std::wstring& key, const std::wstring& fallback) const {
    // A value longer than 2047 characters comes back cut off. The full path matters too: given a
    // bare file name, the profile routines look in the Windows folder.
    wchar_t value[2048] = {};
    GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), value,
                             static_cast<DWORD>(std::size(value)), PathOf(file).c_str());
    return value;
}

namespace {
std::vector<std::wstring> Lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::wistringstream stream(text);
    std::wstring line;
    while (std::getline(stream, line)) {
        // The file was read as bytes, so each CR LF line still has its CR, which would make the
        // comparisons in IniKeys and IniSections fail.
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
} // namespace

std::vector<std::wstring> InstallFolder::IniKeys(const std::wstring& file,
                                                 const std::wstring& section) const {
    std::vector<std::wstring> keys;
    bool inside = false;
    for (const std::wstring& line : Lines(ReadText(file))) {
        if (!line.empty() && line.front() == L'[') {
            // Ignores case, as the profile routines do, but compares the whole line. Any other
            // line that starts with a bracket ends the section.
            inside = _wcsicmp(line.c_str(), (L"[" + section + L"]").c_str()) == 0;
            continue;
        }
        // The first equals sign ends the key: "a=b=c" gives "a". Lines without one are passed
        // over.
        size_t equals = line.find(L'=');
        if (inside && equals != std::wstring::npos)
            keys.push_back(line.substr(0, equals));
    }
    return keys;
}

std::vector<std::wstring> InstallFolder::IniSections(const std::wstring& file) const {
    std::vector<std::wstring> sections;
    for (const std::wstring& line : Lines(ReadText(file))) {
        // The size check keeps a lone bracket out; "[]" passes and gives an empty name.
        if (line.size() >= 2 && line.front() == L'[' && line.back() == L']')
            sections.push_back(line.substr(1, line.size() - 2));
    }
    return sections;
}

} // namespace e2e
