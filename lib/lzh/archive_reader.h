#pragma once
#include <cstdint>
#include <istream>

#include "entry.h"
#include "status.h"
#include "stream.h"

namespace lzh {

// Walks the entries of an archive held in a seekable stream.
class ArchiveReader {
public:
    explicit ArchiveReader(std::istream& in) : in_(in) {}

    // Finds the first header, skipping a self-extractor's program if present.
    Status Open();
    // Reads the next header. Gives Status::EndOfArchive after the last entry.
    Status Next(Entry& entry);
    // Decodes the entry's data into `sink` and checks its CRC-16.
    Status Extract(const Entry& entry, ByteSink& sink);

    std::uint64_t ArchiveStart() const { return start_; }
    // Where the end mark (or the file end) was found after the last entry.
    std::uint64_t EndOffset() const { return next_; }

private:
    std::istream& in_;
    std::uint64_t start_ = 0;
    std::uint64_t next_ = 0;
    std::uint64_t fileSize_ = 0;
};

} // namespace lzh
