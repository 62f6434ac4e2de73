#pragma once
// What the update tests put in an install folder and read back from it.

#include "install_folder.h"
#include "loopback_http_server.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// update\update.udi with the given keys.
void WriteUpdateDescription(const InstallFolder& folder, const std::wstring& id,
                            const std::wstring& checkUrl, const std::wstring& program = L"",
                            const std::wstring& name = L"");

// A stand-in program that records how it was started (argument_recorder.exe).
void AddRecorder(InstallFolder& folder, const std::wstring& relativeTarget);

struct StartRecord {
    std::wstring arguments;
    std::wstring currentFolder;
};
// Every start of the recorder placed at `relative`, in order.
std::vector<StartRecord> StartsOf(const InstallFolder& folder, const std::wstring& relative);
// Waits until the recorder at `relative` has started at least `count` times.
bool WaitForStarts(const InstallFolder& folder, const std::wstring& relative, size_t count = 1);

// The CRC-32 text of bytes, as the update information writes it.
std::wstring Crc32Text(const std::string& bytes);

// The bytes of a file built beside the test executable.
std::string BuiltFileBytes(const std::wstring& fileName);

} // namespace e2e
