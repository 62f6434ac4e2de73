#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace lzh {

enum class Method { Lh0, Lh1, Lh4, Lh5, Lh6, Lh7, Lhd, Unknown };

Method MethodFromId(const std::string& id);
const char* MethodId(Method method);

constexpr std::uint16_t kAttrReadOnly = 0x01;
constexpr std::uint16_t kAttrHidden = 0x02;
constexpr std::uint16_t kAttrSystem = 0x04;
constexpr std::uint16_t kAttrDirectory = 0x10;
constexpr std::uint16_t kAttrArchive = 0x20;

// One archive member as read from its header. Names stay in the archive's bytes
// (Shift_JIS unless codePage says otherwise); folders are joined with '/'.
struct Entry {
    std::string methodId; // e.g. "-lh5-"
    Method method = Method::Unknown;
    std::string path;           // folder + name, '/' separated
    std::string linkTarget;     // for symlink entries
    std::u16string utf16Path;   // from 0x44/0x45 when present, '/' separated
    std::uint32_t codePage = 0; // 0x46; 0 when not given
    bool isDirectory = false;
    bool isSymlink = false;
    std::uint64_t packedSize = 0;
    std::uint64_t originalSize = 0;
    std::uint16_t crc = 0;
    bool hasCrc = false;
    int level = 0;
    char osId = 0;
    std::uint16_t attributes = 0;
    std::uint32_t dosDateTime = 0;           // level 0/1: local time, date in the high word
    std::optional<std::uint64_t> modifyTime; // FILETIME, UTC
    std::optional<std::uint64_t> createTime;
    std::optional<std::uint64_t> accessTime;
    std::uint64_t headerOffset = 0; // first byte of the header
    std::uint64_t dataOffset = 0;   // first byte of the packed data
};

// Unix seconds <-> FILETIME (100 ns ticks since 1601-01-01 UTC).
std::uint64_t FileTimeFromUnix(std::int64_t seconds);
std::int64_t UnixFromFileTime(std::uint64_t fileTime);

} // namespace lzh
