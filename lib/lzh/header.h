#pragma once
#include <cstdint>
#include <istream>
#include <vector>

#include "entry.h"
#include "status.h"

namespace lzh {

// Headers larger than this are refused rather than read into memory.
constexpr std::uint32_t kMaxHeaderBytes = 1u << 20;
// How far into a file a self-extracting archive's first header may lie.
constexpr std::uint32_t kSfxSearchBytes = 64u * 1024u;

// Reads the header at the stream's position. Leaves the stream at the entry's
// packed data. Gives Status::EndOfArchive at an end mark or at the file end.
Status ReadHeader(std::istream& in, Entry& entry);

// Finds the first valid header within the first kSfxSearchBytes of the stream.
Status FindFirstHeader(std::istream& in, std::uint64_t& offset);

// Builds a level-2 header for `entry` (path, directory flag, attributes,
// times, sizes, CRC and method are taken from it).
std::vector<std::uint8_t> BuildLevel2Header(const Entry& entry);

} // namespace lzh
