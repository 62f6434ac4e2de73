/*
 * Appends entries to a seekable stream. AddFile writes a provisional header, then the data, then
 * goes back and writes the header again with the sizes and CRC now known, so both headers must be
 * equally long. When the encoder gives up, the source is rewound and stored over the attempt.
 * `end_` follows how far the output reaches and is set to the true end once an entry or the end
 * mark is done.
 */
#include "archive_writer.h"

#include <algorithm>
#include <vector>

#include "crc16.h"
#include "encoder.h"
#include "header.h"

namespace lzh {
namespace {

constexpr std::uint64_t kMaxStoredSize = 0xFFFFFFFFull;

// A failed stream gives 0, so where `end_` is raised with std::max it keeps its earlier value.
std::uint64_t Tell(std::ostream& out) {
    const auto pos = out.tellp();
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

} // namespace

Status ArchiveWriter::CopyRaw(std::istream& in, std::uint64_t offset, std::uint64_t size) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<char> buffer(64 * 1024);
    while (size > 0) {
        // The last piece is the remainder: 150000 bytes go as 65536, 65536 and 18928.
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
        in.read(buffer.data(), static_cast<std::streamsize>(want));
        if (static_cast<std::size_t>(in.gcount()) != want) {
            return Status::Truncated;
        }
        out_.write(buffer.data(), static_cast<std::streamsize>(want));
        size -= want;
    }
    end_ = Tell(out_);
    return out_ ? Status::Ok : Status::WriteFailed;
}

Status ArchiveWriter::WriteHeader(const Entry& entry) {
    const std::vector<std::uint8_t> header = BuildLevel2Header(entry);
    out_.write(reinterpret_cast<const char*>(header.data()),
               static_cast<std::streamsize>(header.size()));
    return out_ ? Status::Ok : Status::WriteFailed;
}

Status ArchiveWriter::AddDirectory(Entry entry) {
    entry.methodId = "-lhd-";
    entry.method = Method::Lhd;
    entry.isDirectory = true;
    entry.attributes |= kAttrDirectory;
    entry.packedSize = entry.originalSize = 0;
    entry.crc = 0;
    // A directory has no data, so its header is final at once and needs no second pass.
    const Status status = WriteHeader(entry);
    end_ = std::max(end_, Tell(out_));
    return status;
}

Status ArchiveWriter::Store(ByteSource& source, Entry& entry) {
    std::vector<std::uint8_t> buffer(64 * 1024);
    std::uint16_t crc = 0;
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t got = source.Read(buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        crc = UpdateCrc16(crc, buffer.data(), got);
        total += got;
        out_.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(got));
    }
    // The loop ends on a zero read whether the data ended or broke off; only Failed tells the two
    // apart.
    if (source.Failed()) {
        return Status::ReadFailed;
    }
    entry.methodId = "-lh0-";
    entry.method = Method::Lh0;
    entry.packedSize = entry.originalSize = total;
    entry.crc = crc;
    return out_ ? Status::Ok : Status::WriteFailed;
}

Status ArchiveWriter::AddFile(Entry entry, ByteSource& source, std::uint64_t expectedSize,
                              Method method) {
    if (expectedSize > kMaxStoredSize) {
        return Status::TooLarge;
    }
    entry.isDirectory = false;
    // Provisional: the final size, packed size and CRC come from Encode or Store and reach the
    // file with the second header.
    entry.originalSize = expectedSize;
    entry.methodId = MethodId(method);
    const std::uint64_t headerStart = Tell(out_);
    if (const Status s = WriteHeader(entry); s != Status::Ok) {
        return s;
    }
    const std::uint64_t dataStart = Tell(out_);
    // An empty file skips the encoder and gets the stored method.
    bool stored = method == Method::Lh0 || expectedSize == 0;
    if (!stored) {
        const EncodeResult r = Encode(method, source, out_, expectedSize);
        if (r.status != Status::Ok) {
            return r.status;
        }
        end_ = std::max(end_, Tell(out_));
        if (r.gaveUp) {
            // The encoder has already consumed input, so storing must begin again from the first
            // byte.
            if (!source.Rewind()) {
                return Status::ReadFailed;
            }
            out_.seekp(static_cast<std::streamoff>(dataStart));
            stored = true;
        } else {
            entry.method = method;
            entry.packedSize = r.packedSize;
            entry.originalSize = r.originalSize;
            entry.crc = r.crc;
        }
    }
    if (stored) {
        if (const Status s = Store(source, entry); s != Status::Ok) {
            return s;
        }
    }
    // The source may have delivered more than `expectedSize`, so the size actually read is checked
    // too.
    if (entry.originalSize > kMaxStoredSize) {
        return Status::TooLarge;
    }
    const std::uint64_t dataEnd = Tell(out_);
    end_ = std::max(end_, dataEnd);
    out_.seekp(static_cast<std::streamoff>(headerStart));
    if (const Status s = WriteHeader(entry); s != Status::Ok) {
        return s;
    }
    // The data already lies at `dataStart`; a longer header would overwrite its beginning, a
    // shorter one leave a gap.
    if (Tell(out_) != dataStart) {
        return Status::WriteFailed; // the header changed its size; cannot happen below 4 GiB
    }
    out_.seekp(static_cast<std::streamoff>(dataEnd));
    // Assigned, not raised: if an abandoned attempt reached offset 1200 and the stored data ends
    // at 1100, `end_` must go back to 1100.
    end_ = dataEnd;
    return out_ ? Status::Ok : Status::WriteFailed;
}

Status ArchiveWriter::Finish() {
    out_.put('\0');
    out_.flush();
    end_ = Tell(out_);
    return out_ ? Status::Ok : Status::WriteFailed;
}

} // namespace lzh
