#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "lzh/entry.h"
#include "lzh/status.h"
#include "lzh/stream.h"

namespace unlha {

// Reads a file to be packed.
class FileSource : public lzh::ByteSource {
public:
    explicit FileSource(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
    bool IsOpen() const { return in_.is_open(); }
    std::size_t Read(std::uint8_t* data, std::size_t size) override;
    bool Failed() const override { return in_.bad(); }
    bool Rewind() override;

private:
    std::ifstream in_;
};

// Writes an extracted file.
class FileSink : public lzh::ByteSink {
public:
    explicit FileSink(std::ofstream& out) : out_(out) {}
    bool Write(const std::uint8_t* data, std::size_t size) override;

private:
    std::ofstream& out_;
};

// Maps a codec status to an Unlha() error code.
int ErrorFromStatus(lzh::Status status);

// The entry's path as command-line text, with "\" separators.
std::string DisplayName(const lzh::Entry& entry);
// The entry's modification time (UTC FILETIME), from whichever field it has.
std::uint64_t ModifyTimeOf(const lzh::Entry& entry);

// The folder itself for "dir/": trailing separators removed.
std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path);

// Appends a line to the caller's output text.
void Log(std::string& output, const std::string& line);

} // namespace unlha
