/*
 * Lays out what an update test needs in an install folder and reads back what happened there. A
 * test writes update.udi and places the recorder first, then starts the updater. The recorder runs
 * as a process of its own, so WaitForStarts polls StartsOf until enough records have appeared in
 * its text file.
 */
#include "update_fixtures.h"

#include "crc.h"
#include "desktop.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// The first call measures and the second fills a string of that length. Empty input returns early
// because MultiByteToWideChar treats a length of zero as an error.
std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty())
        return {};
    int length =
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        length);
    return text;
}

} // namespace

void WriteUpdateDescription(const InstallFolder& folder, const std::wstring& id,
                            const std::wstring& checkUrl, const std::wstring& program,
                            const std::wstring& name) {
    std::wstring text = L"[update]\nid=" + id + L"\ncheck=" + checkUrl + L"\n";
    // An empty value leaves its key out of the file altogether.
    if (!program.empty())
        text += L"program=" + program + L"\n";
    if (!name.empty())
        text += L"name=" + name + L"\n";
    folder.WriteText(L"update\\update.udi", text);
}

void AddRecorder(InstallFolder& folder, const std::wstring& relativeTarget) {
    folder.AddBuiltFile(L"argument_recorder.exe", relativeTarget);
}

std::vector<StartRecord> StartsOf(const InstallFolder& folder, const std::wstring& relative) {
    std::vector<StartRecord> starts;
    std::istringstream lines(folder.ReadBytes(relative + L".started.txt"));
    std::string arguments;
    std::string current;
    // A start takes two lines, arguments then folder, so one without arguments still has a blank
    // first line. An arguments line with no line after it is not counted.
    while (std::getline(lines, arguments) && std::getline(lines, current))
        starts.push_back({FromUtf8(arguments), FromUtf8(current)});
    return starts;
}

bool WaitForStarts(const InstallFolder& folder, const std::wstring& relative, size_t count) {
    return WaitUntil([&] { return StartsOf(folder, relative).size() >= count; });
}

std::wstring Crc32Text(const std::string& bytes) {
    return clsCRC().GetCRC32(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string BuiltFileBytes(const std::wstring& fileName) {
    std::ifstream file(std::filesystem::path(TestProgramFolder() + L"\\" + fileName),
                       std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace e2e
