/*
 * Walks an LZH archive by stored offsets. Open must come first: it sets the file size and the
 * first header's place, from which each Next reads one header and steps over its data. Next and
 * Extract seek before they read, so entries can be extracted between calls of Next.
 */
#include "archive_reader.h"

#include "decoder.h"
#include "header.h"

namespace lzh {

Status ArchiveReader::Open() {
    in_.clear();
    in_.seekg(0, std::ios::end);
    const auto size = in_.tellg();
    if (size < 0) {
        return Status::ReadFailed;
    }
    fileSize_ = static_cast<std::uint64_t>(size);
    const Status status = FindFirstHeader(in_, start_);
    next_ = start_;
    return status;
}

Status ArchiveReader::Next(Entry& entry) {
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(next_));
    const Status status = ReadHeader(in_, entry);
    if (status != Status::Ok) {
        return status;
    }
    // Compared by subtraction, since a huge packedSize could overflow the sum; on failure `next_`
    // stays at this header.
    if (entry.dataOffset > fileSize_ || entry.packedSize > fileSize_ - entry.dataOffset) {
        return Status::Truncated;
    }
    next_ = entry.dataOffset + entry.packedSize;
    return Status::Ok;
}

Status ArchiveReader::Extract(const Entry& entry, ByteSink& sink) {
    if (entry.isSymlink) {
        return Status::UnknownMethod;
    }
    if (entry.isDirectory) {
        return Status::Ok;
    }
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(entry.dataOffset));
    std::uint16_t crc = 0;
    const Status status =
        Decode(entry.method, in_, entry.packedSize, entry.originalSize, sink, crc);
    if (status != Status::Ok) {
        return status;
    }
    if (entry.hasCrc && crc != entry.crc) {
        return Status::DataCrc;
    }
    return Status::Ok;
}

} // namespace lzh
