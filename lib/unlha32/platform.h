#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The few places where the library meets the operating system: text
// conversions between the command line's code page, the archive's Shift_JIS
// bytes and file names, and file times and attributes.
namespace unlha::platform {

// Command-line text is in the ANSI code page; archive names are code page 932
// unless an entry says otherwise (0 means 932).
bool IsAnsiLeadByte(unsigned char c);
// True when the ANSI code page is Shift_JIS, so names compare byte-pair-wise.
bool AnsiIsShiftJis();
std::filesystem::path PathFromAnsi(const std::string& ansi);
std::string AnsiFromPath(const std::filesystem::path& path);
std::string AnsiFromArchiveName(const std::string& bytes, std::uint32_t codePage);
// An entry's name decoded from its code page, refusing bytes that are not
// valid in it (a lead byte without a proper trail byte, broken UTF-8); nothing
// then.
std::optional<std::u16string> DecodeArchiveName(const std::string& bytes, std::uint32_t codePage);
std::filesystem::path PathFromDecodedName(const std::u16string& name);
// Gives nullopt when the name has characters code page 932 cannot hold.
std::optional<std::string> ArchiveNameFromPath(const std::filesystem::path& relative);

struct FileTimes {
    std::uint64_t create = 0; // FILETIME ticks, UTC
    std::uint64_t modify = 0;
    std::uint64_t access = 0;
};

bool ReadFileTimes(const std::filesystem::path& path, FileTimes& times);
void WriteFileTimes(const std::filesystem::path& path, const FileTimes& times);
std::uint16_t ReadAttributes(const std::filesystem::path& path);
void WriteAttributes(const std::filesystem::path& path, std::uint16_t attributes);
// Clears read-only so that a file can be replaced.
void MakeWritable(const std::filesystem::path& path);

// MS-DOS date (high word) and time (low word) in local time.
std::uint32_t DosDateTimeFromFileTime(std::uint64_t fileTime);
std::uint64_t FileTimeFromDosDateTime(std::uint32_t dosDateTime);

} // namespace unlha::platform
