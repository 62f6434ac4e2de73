/*
 * Turns a zip archive held in memory into a list of members and writes such a list to disk.
 * ReadZip finds the end record from the back, walks the central directory it points to, follows
 * each entry to its local header, and checks the unpacked bytes against the directory's size and
 * CRC; the first mismatch gives an empty list. UnpackZip writes the list in order, so a folder's
 * own member has to come before the files in it.
 */
#include "zip_archive.h"

#include <windows.h>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace release {

namespace {

constexpr uint32_t EndOfDirectorySignature = 0x06054b50;
constexpr uint32_t DirectoryEntrySignature = 0x02014b50;
constexpr uint32_t LocalHeaderSignature = 0x04034b50;

uint32_t Read16(const std::string& bytes, size_t at) {
    // Low byte first: 50 4B reads as 0x4B50. Without the unsigned cast a byte from 0x80 up would
    // be sign-extended over the other bits.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

uint32_t Read32(const std::string& bytes, size_t at) {
    return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

bool Inflate(const std::string& compressed, size_t size, std::string& out) {
    out.assign(size, '\0');
    z_stream stream = {};
    // Negative window bits select raw deflate data, as zip members carry no zlib header or
    // checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // The size has to match exactly: a longer stream runs out of room before its end, a shorter
    // one fails on the total.
    return result == Z_STREAM_END && stream.total_out == size;
}

} // namespace

std::vector<ZipMember> ReadZip(const std::string& archive) {
    if (archive.size() < 22)
        return {};
    size_t end = archive.size() - 22;
    // Searched backwards because a comment of any length may follow the record; without one the
    // first try finds it.
    while (end > 0 && Read32(archive, end) != EndOfDirectorySignature)
        --end;
    if (Read32(archive, end) != EndOfDirectorySignature)
        return {};
    uint32_t count = Read16(archive, end + 10);
    size_t entry = Read32(archive, end + 16);

    std::vector<ZipMember> members;
    for (uint32_t i = 0; i < count; ++i) {
        if (entry + 46 > archive.size() || Read32(archive, entry) != DirectoryEntrySignature)
            return {};
        uint32_t method = Read16(archive, entry + 10);
        uint32_t crc = Read32(archive, entry + 16);
        uint32_t packedSize = Read32(archive, entry + 20);
        uint32_t size = Read32(archive, entry + 24);
        uint32_t nameLength = Read16(archive, entry + 28);
        uint32_t extraLength = Read16(archive, entry + 30);
        uint32_t commentLength = Read16(archive, entry + 32);
        size_t local = Read32(archive, entry + 42);
        ZipMember member;
        member.name = archive.substr(entry + 46, nameLength);
        member.isFolder = !member.name.empty() && member.name.back() == '/';
        entry += 46 + nameLength + extraLength + commentLength;

        if (local + 30 > archive.size() || Read32(archive, local) != LocalHeaderSignature)
            return {};
        // The local header has its own name and extra lengths, which may differ from the
        // directory's. A header at 100 with lengths 5 and 0 puts the data at 135.
        size_t data = local + 30 + Read16(archive, local + 26) + Read16(archive, local + 28);
        if (data + packedSize > archive.size())
            return {};
        std::string packed = archive.substr(data, packedSize);
        if (method == 0)
            member.data = packed;
        else if (method != 8 || !Inflate(packed, size, member.data))
            return {};
        uLong actual = crc32(0, reinterpret_cast<const Bytef*>(member.data.data()),
                             static_cast<uInt>(member.data.size()));
        if (member.data.size() != size || actual != crc)
            return {};
        members.push_back(std::move(member));
    }
    return members;
}

bool UnpackZip(const std::vector<ZipMember>& members, const std::wstring& folder) {
    for (const ZipMember& member : members) {
        std::wstring path = folder + L"\\";
        for (char c : member.name)
            path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
        if (member.isFolder) {
            path.pop_back();
            // The result is not looked at, so a folder that is already there does not stop the
            // unpacking.
            CreateDirectoryW(path.c_str(), nullptr);
            continue;
        }
        std::ofstream file(path.c_str(), std::ios::binary | std::ios::trunc);
        file.write(member.data.data(), static_cast<std::streamsize>(member.data.size()));
        if (!file)
            return false;
    }
    return true;
}

} // namespace release
