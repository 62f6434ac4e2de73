/*
 * Connects the codec to files and to the commands: streams become its byte source and sink, and
 * its statuses, entry names and times become the forms the commands report and apply.
 */
#include "archive_io.h"

#include "error_codes.h"
#include "platform.h"

namespace unlha {

std::size_t FileSource::Read(std::uint8_t* data, std::size_t size) {
    in_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
    // A short read at the file end sets the eof and fail bits but not the bad bit, so Failed()
    // stays false there.
    return static_cast<std::size_t>(in_.gcount());
}

bool FileSource::Rewind() {
    // Reading to the end leaves the fail bit set, and seekg does nothing while it is set, so the
    // state is cleared first.
    in_.clear();
    in_.seekg(0);
    return static_cast<bool>(in_);
}

bool FileSink::Write(const std::uint8_t* data, std::size_t size) {
    out_.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out_);
}

int ErrorFromStatus(lzh::Status status) {
    switch (status) {
    case lzh::Status::Ok:
    case lzh::Status::EndOfArchive:
        return kOk;
    case lzh::Status::NotArchive:
        return kErrorNotArcFile;
    case lzh::Status::BrokenHeader:
        return kErrorHeaderBroken;
    case lzh::Status::HeaderCrc:
        return kErrorHeaderCrc;
    case lzh::Status::UnknownMethod:
        return kErrorMethod;
    case lzh::Status::BrokenData:
        return kErrorHuffmanCode;
    case lzh::Status::Truncated:
        return kErrorUnexpectedEof;
    case lzh::Status::DataCrc:
        return kErrorFileCrc;
    case lzh::Status::ReadFailed:
        return kErrorCannotRead;
    case lzh::Status::WriteFailed:
        return kErrorCannotWrite;
    case lzh::Status::TooLarge:
        return kErrorTooBig;
    }
    return kErrorHeaderBroken;
}

std::string DisplayName(const lzh::Entry& entry) {
    std::string name = platform::AnsiFromArchiveName(entry.path, entry.codePage);
    for (auto& c : name) {
        if (c == '/') {
            c = '\\'; // '/' is never a trail byte, so this is safe for double-byte text
        }
    }
    return name;
}

std::uint64_t ModifyTimeOf(const lzh::Entry& entry) {
    // The entry's own timestamp wins; the DOS date and time is converted only when it is absent.
    if (entry.modifyTime) {
        return *entry.modifyTime;
    }
    return platform::FileTimeFromDosDateTime(entry.dosDateTime);
}

std::filesystem::path WithoutTrailingSeparator(std::filesystem::path path) {
    // "dir/" has an empty file name, so its parent "dir" is taken. A bare root also has none but
    // is kept, since it is its own parent.
    while (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

void Log(std::string& output, const std::string& line) {
    output += line;
    output += "\r\n";
}

} // namespace unlha
