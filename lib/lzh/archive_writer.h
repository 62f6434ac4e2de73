#pragma once
#include <cstdint>
#include <istream>
#include <ostream>

#include "entry.h"
#include "status.h"
#include "stream.h"

namespace lzh {

// Writes level-2 archives into a seekable stream. Entries are appended in
// call order; Finish() writes the end mark.
class ArchiveWriter {
public:
    explicit ArchiveWriter(std::ostream& out) : out_(out) {}

    // Copies bytes of another archive unchanged (an untouched entry or a prefix).
    Status CopyRaw(std::istream& in, std::uint64_t offset, std::uint64_t size);

    // `entry` gives the path ('/' separated, archive bytes), attributes and times.
    Status AddDirectory(Entry entry);

    // Compresses `expectedSize` bytes of `source` with `method` (-lh0-, -lh5-,
    // -lh6-, -lh7-); stores them when compressing does not make them smaller.
    Status AddFile(Entry entry, ByteSource& source, std::uint64_t expectedSize, Method method);

    Status Finish();

    // The stream may hold stale bytes past this offset after a stored retry;
    // callers writing files cut them there.
    std::uint64_t EndOffset() const { return end_; }

private:
    Status WriteHeader(const Entry& entry);
    Status Store(ByteSource& source, Entry& entry);

    std::ostream& out_;
    std::uint64_t end_ = 0;
};

} // namespace lzh
