/*
 * Reads and writes the headers of archive members. ReadHeader takes the first 22 bytes, and the
 * level byte among them picks ReadLevel01 or ReadLevel23. Both gather the extended headers in an
 * Extensions, which ApplyExtensions folds into the Entry, and FinishEntry then settles folders and
 * links. On Ok the stream stands at the packed data. FindFirstHeader uses ReadHeader to prove
 * candidates in a self-extractor, and BuildLevel2Header goes the other way, from an Entry to bytes
 * that ReadLevel23 can check.
 */
#include "header.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "crc16.h"
#include "sjis.h"

namespace lzh {
namespace {

// Bytes are joined low byte first whatever the machine's own order: 34 12 gives 0x1234.
std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t Get64(const std::uint8_t* p) {
    return Get32(p) | (static_cast<std::uint64_t>(Get32(p + 4)) << 32);
}

// Overwrites bytes in place and never grows `out`, so the caller must already have room up to at +
// 2.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

void Put64(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
    Put32(out, at, static_cast<std::uint32_t>(v));
    Put32(out, at + 4, static_cast<std::uint32_t>(v >> 32));
}

// Bytes left in the stream: a header is never read into memory past them.
std::uint64_t RemainingBytes(std::istream& in) {
    const auto here = in.tellg();
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    in.seekg(here);
    // tellg gives -1 on a failed stream, which counts as nothing left.
    return here < 0 || end < here ? 0 : static_cast<std::uint64_t>(end - here);
}

// A cheap look at a possible header inside the self-extractor search window.
bool LooksLikeHeader(const std::uint8_t* p, std::size_t available) {
    if (available < 22) {
        return false;
    }
    switch (p[20]) {
    case 0:
    case 1: {
        const std::size_t size = p[0];
        // The size byte leaves out itself and the checksum, so 20 stands for the 22-byte minimum.
        // A header running past the window cannot be summed here and passes on its size alone;
        // ReadHeader decides later.
        if (size < 20 || size + 2 > available) {
            return size >= 20;
        }
        unsigned sum = 0;
        for (std::size_t i = 2; i < size + 2; ++i) {
            sum += p[i];
        }
        return (sum & 0xFF) == p[1];
    }
    case 2:
        return (p[0] | (p[1] << 8)) >= 26;
    case 3:
        // A level 3 header opens with the width of its size fields, 4, and not with its own
        // length.
        return p[0] == 4 && p[1] == 0;
    default:
        return false;
    }
}

bool ReadExact(std::istream& in, std::uint8_t* buffer, std::size_t size) {
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    // A short read also leaves the stream in a failed state, which ReadHeader or FindFirstHeader
    // clears where reading goes on.
    return static_cast<std::size_t>(in.gcount()) == size;
}

// What the extended headers of one entry said, before it is folded into Entry.
struct Extensions {
    std::string name;
    std::string directory;
    // Kept apart from `name` because an empty name block still replaces the name from the base
    // header.
    bool hasName = false;
    std::u16string utf16Name;
    std::u16string utf16Directory;
    std::optional<std::uint16_t> attributes;
    std::optional<std::uint64_t> create, modify, access;
    // Full sizes that take the place of the 32-bit fields in the base header.
    std::optional<std::uint64_t> packed64, original64;
    std::optional<std::uint32_t> codePage;
    std::optional<std::uint16_t> unixMode;
    std::optional<std::uint32_t> unixTime;
    std::optional<std::uint16_t> headerCrc;
    std::size_t headerCrcOffset = 0; // within the header buffer (levels 2 and 3)
};

std::u16string Utf16FromBytes(const std::uint8_t* p, std::size_t size) {
    std::u16string s;
    // An odd last byte is dropped: 5 bytes give 2 units.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        s += static_cast<char16_t>(Get16(p + i));
    }
    return s;
}

// `size` covers the type byte and the body but not the trailing size field, and must be at least
// 1; both callers make sure of that with their minimum block size. Bodies too short for their
// fixed fields are ignored, and a later block of the same type replaces an earlier one.
void ParseExtension(const std::uint8_t* data, std::size_t size, std::size_t offsetInHeader,
                    Extensions& ext) {
    const std::uint8_t type = data[0];
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;
    switch (type) {
    case 0x00:
        if (bodySize >= 2) {
            ext.headerCrc = Get16(body);
            // The type byte comes first, so the CRC starts one byte further on. ReadLevel23 needs
            // this place to blank the field before it checks the sum.
            ext.headerCrcOffset = offsetInHeader + 1;
        }
        break;
    case 0x01:
        ext.name.assign(reinterpret_cast<const char*>(body), bodySize);
        ext.hasName = true;
        break;
    case 0x02:
        ext.directory.assign(reinterpret_cast<const char*>(body), bodySize);
        break;
    case 0x40:
        if (bodySize >= 2) {
            ext.attributes = Get16(body);
        }
        break;
    case 0x41:
        if (bodySize >= 24) {
            ext.create = Get64(body);
            ext.modify = Get64(body + 8);
            ext.access = Get64(body + 16);
        }
        break;
    case 0x42:
        if (bodySize >= 16) {
            ext.packed64 = Get64(body);
            ext.original64 = Get64(body + 8);
        }
        break;
    case 0x44:
        ext.utf16Name = Utf16FromBytes(body, bodySize);
        break;
    case 0x45:
        ext.utf16Directory = Utf16FromBytes(body, bodySize);
        break;
    case 0x46:
        if (bodySize >= 4) {
            ext.codePage = Get32(body);
        }
        break;
    case 0x50:
        if (bodySize >= 2) {
            ext.unixMode = Get16(body);
        }
        break;
    case 0x54:
        if (bodySize >= 4) {
            ext.unixTime = Get32(body);
        }
        break;
    default:
        break; // comments, owners, time zone and unknown types are skipped
    }
}

// Walks a chain of extended headers held in `header` from `pos`; `next` is the
// size of the first one and `width` the width of the size fields (2 or 4).
Status ParseChainInBuffer(const std::vector<std::uint8_t>& header, std::size_t pos,
                          std::uint32_t next, std::size_t width, Extensions& ext) {
    while (next != 0) {
        // `pos` never passes the end of the buffer, so the subtraction cannot wrap. The lower
        // limit leaves room for a type byte and makes `pos` grow each round, which ends the loop.
        if (next < width + 1 || next > header.size() - pos) {
            return Status::BrokenHeader;
        }
        ParseExtension(header.data() + pos, next - width, pos, ext);
        // Each block ends with the size of the one after it. With width 2, a block of 5 bytes at
        // 26 has its type at 26, its body at 27 and 28, the next size at 29, and the next block at
        // 31.
        const std::uint8_t* sizeField = header.data() + pos + next - width;
        pos += next;
        next = width == 2 ? Get16(sizeField) : Get32(sizeField);
    }
    return Status::Ok;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    std::string path = directory;
    if (!path.empty() && !name.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    // Folder entries often have an empty name, so "docs/" and "" give "docs". A path of slashes
    // alone becomes empty.
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::u16string JoinPath16(std::u16string directory, const std::u16string& name) {
    for (auto& c : directory) {
        // 0xFFFF is the 16-bit counterpart of the 0xFF byte that separates folders in a 0x02
        // block. Only the directory is converted; the name is appended as it is.
        if (c == u'\\' || c == 0xFFFF) {
            c = u'/';
        }
    }
    if (!directory.empty() && !name.empty() && directory.back() != u'/') {
        directory += u'/';
    }
    directory += name;
    while (!directory.empty() && directory.back() == u'/') {
        directory.pop_back();
    }
    return directory;
}

// Overrides what the base header gave with what the extensions say. The packed size is left to the
// callers, since level 1 first has to work it out from its skip size.
void ApplyExtensions(const Extensions& ext, Entry& entry, const std::string& baseName) {
    if (ext.codePage) {
        entry.codePage = *ext.codePage;
    }
    // The code page must be settled before the separators are touched. 65001 is UTF-8, where byte
    // 0x5C is always a backslash; in Shift_JIS it can be the second half of a character.
    const bool multibyte = entry.codePage != 65001;
    const std::string name = NormalizeSeparators(ext.hasName ? ext.name : baseName, multibyte);
    entry.path = JoinPath(NormalizeSeparators(ext.directory, multibyte), name);
    if (!ext.utf16Name.empty() || !ext.utf16Directory.empty()) {
        entry.utf16Path = JoinPath16(ext.utf16Directory, ext.utf16Name);
    }
    if (ext.attributes) {
        entry.attributes = *ext.attributes;
    }
    if (ext.unixTime) {
        entry.modifyTime = FileTimeFromUnix(*ext.unixTime);
    }
    // Comes after the Unix time so that the finer FILETIME wins when an entry has both.
    if (ext.modify) {
        entry.createTime = ext.create;
        entry.modifyTime = ext.modify;
        entry.accessTime = ext.access;
    }
    if (ext.original64) {
        entry.originalSize = *ext.original64;
    }
    // The top four bits of a Unix mode hold the file type, and 0xA000 is a symbolic link: 0xA1FF
    // matches, a plain file's 0x81A4 does not.
    if (ext.unixMode && (*ext.unixMode & 0xF000) == 0xA000) {
        entry.isSymlink = true;
    }
}

void FinishEntry(Entry& entry) {
    entry.method = MethodFromId(entry.methodId);
    if (entry.method == Method::Lhd) {
        entry.isDirectory = true;
        // A link can be stored as a folder entry whose path holds both ends: "a|b" becomes path
        // "a" and target "b". This needs the finished path, so it runs after ApplyExtensions.
        const auto bar = entry.path.find('|');
        if (bar != std::string::npos) {
            entry.isSymlink = true;
            entry.linkTarget = entry.path.substr(bar + 1);
            entry.path.resize(bar);
        }
    }
    // Links come here from the mode bits or from the bar above; either way an entry is never both
    // link and folder.
    if (entry.isSymlink) {
        entry.isDirectory = false;
    }
}

Status ReadLevel01(std::istream& in, std::vector<std::uint8_t>& header, Entry& entry) {
    const std::size_t total = static_cast<std::size_t>(header[0]) + 2;
    // 22 bytes are already in the buffer, so a smaller total would make `total - have` wrap below.
    if (total < 22) {
        return Status::BrokenHeader;
    }
    const std::size_t have = header.size();
    header.resize(total);
    if (!ReadExact(in, header.data() + have, total - have)) {
        return Status::Truncated;
    }
    unsigned sum = 0;
    for (std::size_t i = 2; i < total; ++i) {
        sum += header[i];
    }
    // The checksum is the low byte of the sum of everything after the first two bytes. It is
    // tested before any field is used.
    if ((sum & 0xFF) != header[1]) {
        return Status::BrokenHeader;
    }
    const std::size_t nameLength = header[21];
    if (22 + nameLength > total) {
        return Status::BrokenHeader;
    }
    const std::string baseName(reinterpret_cast<const char*>(header.data() + 22), nameLength);
    // For level 0 this is the packed size. For level 1 it also counts the extended headers, which
    // are taken off below.
    std::uint64_t skip = Get32(header.data() + 7);
    entry.originalSize = Get32(header.data() + 11);
    entry.dosDateTime = Get32(header.data() + 15);
    entry.attributes = header[19];
    Extensions ext;
    const std::size_t afterName = 22 + nameLength;
    if (entry.level == 0) {
        // The CRC is optional in level 0; hasCrc tells whether the header was long enough to hold
        // one.
        if (total >= afterName + 2) {
            entry.crc = Get16(header.data() + afterName);
            entry.hasCrc = true;
        }
        const std::size_t unixArea = afterName + 2;
        if (total >= unixArea + 12 && header[unixArea] == 'U') {
            ext.unixTime = Get32(header.data() + unixArea + 2);
            ext.unixMode = Get16(header.data() + unixArea + 6);
            entry.osId = 'U';
        }
    } else {
        // Five bytes must follow the name: the CRC, the OS id and the size of the first extended
        // header.
        if (total < afterName + 5) {
            return Status::BrokenHeader;
        }
        entry.crc = Get16(header.data() + afterName);
        entry.hasCrc = true;
        entry.osId = static_cast<char>(header[afterName + 2]);
        // The first size sits in the last two bytes of the base header, so extra bytes after the
        // OS id do no harm.
        std::uint32_t next = Get16(header.data() + total - 2);
        std::uint64_t extBytes = 0;
        std::vector<std::uint8_t> block;
        while (next != 0) {
            extBytes += next;
            // A block needs a type byte and a 2-byte size, hence 3. Keeping `extBytes` within
            // `skip` stops the subtraction after the loop from wrapping.
            if (next < 3 || extBytes > skip || extBytes > kMaxHeaderBytes) {
                return Status::BrokenHeader;
            }
            block.resize(next);
            if (!ReadExact(in, block.data(), next)) {
                return Status::Truncated;
            }
            ParseExtension(block.data(), next - 2, 0, ext);
            next = Get16(block.data() + next - 2);
        }
        // With a skip size of 1000 and blocks of 20 and 30 bytes, 950 bytes of packed data remain.
        skip -= extBytes;
    }
    entry.packedSize = skip;
    ext.headerCrc.reset(); // only level 2 and 3 headers are covered by it here
    ApplyExtensions(ext, entry, baseName);
    if (ext.packed64) {
        entry.packedSize = *ext.packed64;
    }
    return Status::Ok;
}

Status ReadLevel23(std::istream& in, std::vector<std::uint8_t>& header, Entry& entry) {
    const bool level3 = entry.level == 3;
    const std::size_t width = level3 ? 4 : 2;
    // The fixed part, including the size of the first extension; the chain starts right after it.
    const std::size_t baseSize = level3 ? 32 : 26;
    std::size_t have = header.size();
    if (level3) {
        if (Get16(header.data()) != 4) {
            return Status::BrokenHeader;
        }
        // The total size of a level 3 header lies at offset 24, past the 22 bytes read so far, so
        // the fixed part has to be completed first.
        header.resize(baseSize);
        if (!ReadExact(in, header.data() + have, baseSize - have)) {
            return Status::Truncated;
        }
        have = baseSize;
    }
    const std::uint32_t total = level3 ? Get32(header.data() + 24) : Get16(header.data());
    if (total < baseSize || total > kMaxHeaderBytes) {
        return Status::BrokenHeader;
    }
    if (total > have && total - have > RemainingBytes(in)) {
        return Status::Truncated;
    }
    header.resize(total);
    // A level 3 header of exactly 32 bytes is already complete, with nothing more to read.
    if (total > have && !ReadExact(in, header.data() + have, total - have)) {
        return Status::Truncated;
    }
    entry.packedSize = Get32(header.data() + 7);
    entry.originalSize = Get32(header.data() + 11);
    // Levels 2 and 3 keep Unix seconds here, where levels 0 and 1 keep a DOS date and time.
    entry.modifyTime = FileTimeFromUnix(Get32(header.data() + 15));
    entry.crc = Get16(header.data() + 21);
    entry.hasCrc = true;
    entry.osId = static_cast<char>(header[23]);
    const std::uint32_t firstNext = level3 ? Get32(header.data() + 28) : Get16(header.data() + 24);
    Extensions ext;
    if (const Status s = ParseChainInBuffer(header, baseSize, firstNext, width, ext);
        s != Status::Ok) {
        return s;
    }
    if (ext.headerCrc) {
        // The CRC covers the whole header with its own two bytes as zero, so they are blanked in a
        // copy before summing.
        std::vector<std::uint8_t> copy = header;
        copy[ext.headerCrcOffset] = 0;
        copy[ext.headerCrcOffset + 1] = 0;
        if (UpdateCrc16(0, copy.data(), copy.size()) != *ext.headerCrc) {
            return Status::HeaderCrc;
        }
    }
    // These levels have no name in the base header, so without a 0x01 block the name stays empty.
    ApplyExtensions(ext, entry, std::string());
    if (ext.packed64) {
        entry.packedSize = *ext.packed64;
    }
    return Status::Ok;
}

} // namespace

// Starts at the current stream position and resets `entry` first, so on failure it may be left
// partly filled.
Status ReadHeader(std::istream& in, Entry& entry) {
    entry = Entry{};
    entry.headerOffset = static_cast<std::uint64_t>(in.tellg());
    std::vector<std::uint8_t> header(1);
    // A zero first byte is the archive's end mark; running out of bytes at this point means the
    // same.
    if (!ReadExact(in, header.data(), 1) || header[0] == 0) {
        in.clear();
        return Status::EndOfArchive;
    }
    header.resize(22);
    if (!ReadExact(in, header.data() + 1, 21)) {
        in.clear();
        // A few stray bytes after the last entry are not a header.
        return Status::EndOfArchive;
    }
    entry.methodId.assign(reinterpret_cast<const char*>(header.data() + 2), 5);
    if (entry.methodId[0] != '-' || entry.methodId[4] != '-') {
        return Status::BrokenHeader;
    }
    entry.level = header[20];
    Status status = Status::BrokenHeader;
    switch (entry.level) {
    case 0:
    case 1:
        status = ReadLevel01(in, header, entry);
        break;
    case 2:
    case 3:
        status = ReadLevel23(in, header, entry);
        break;
    default:
        return Status::BrokenHeader;
    }
    if (status != Status::Ok) {
        return status;
    }
    FinishEntry(entry);
    // Both readers consume the header with all its extensions, so the stream now stands on the
    // first packed byte.
    entry.dataOffset = static_cast<std::uint64_t>(in.tellg());
    return Status::Ok;
}

// Leaves the stream at the header it found, ready for ReadHeader. `offset` is written only on Ok.
Status FindFirstHeader(std::istream& in, std::uint64_t& offset) {
    std::vector<char> window(kSfxSearchBytes + 8);
    in.clear();
    in.seekg(0);
    in.read(window.data(), static_cast<std::streamsize>(window.size()));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    in.clear();
    for (std::size_t i = 0; i + 7 <= got && i < kSfxSearchBytes; ++i) {
        const char* p = window.data() + i;
        // The method id starts at the third header byte, so the few id characters are compared
        // before the costlier checks.
        if (p[2] != '-' || (p[3] != 'l' && p[3] != 'p') || p[6] != '-' ||
            !LooksLikeHeader(reinterpret_cast<const std::uint8_t*>(p), got - i)) {
            continue;
        }
        // An earlier probe may have hit the end of the stream, and a seek on a failed stream does
        // nothing.
        in.clear();
        in.seekg(static_cast<std::streamoff>(i));
        Entry probe;
        // A chance match in program code can pass the quick look, so a full parse has to succeed;
        // otherwise the search goes on at the next byte.
        if (ReadHeader(in, probe) == Status::Ok) {
            offset = i;
            in.clear();
            in.seekg(static_cast<std::streamoff>(i));
            return Status::Ok;
        }
    }
    in.clear();
    return Status::NotArchive;
}

// `entry.methodId` must hold its five characters, as they are copied without a length check. The
// sizes and CRC must be final too, since the header's own CRC covers them.
std::vector<std::uint8_t> BuildLevel2Header(const Entry& entry) {
    std::string directory;
    std::string name;
    if (entry.isDirectory) {
        directory = entry.path;
    } else {
        // "a/b/c.txt" is split into "a/b" and "c.txt". A folder has its whole path in `directory`
        // and an empty name.
        const auto slash = entry.path.rfind('/');
        if (slash == std::string::npos) {
            name = entry.path;
        } else {
            directory = entry.path.substr(0, slash);
            name = entry.path.substr(slash + 1);
        }
    }
    if (!directory.empty()) {
        // Folder parts are separated by 0xFF in the header, with one more at the end: "a/b" is
        // written as a, FF, b, FF.
        std::replace(directory.begin(), directory.end(), '/', '\xFF');
        directory += '\xFF';
    }
    // The 32-bit fields below keep just the low half of such sizes; the 0x42 block carries them
    // whole.
    const bool big = entry.packedSize > 0xFFFFFFFFull || entry.originalSize > 0xFFFFFFFFull;

    std::vector<std::uint8_t> out(26, 0);
    std::memcpy(out.data() + 2, entry.methodId.data(), 5);
    Put32(out, 7, static_cast<std::uint32_t>(entry.packedSize));
    Put32(out, 11, static_cast<std::uint32_t>(entry.originalSize));
    const std::uint64_t modify = entry.modifyTime.value_or(FileTimeFromUnix(0));
    // The field holds unsigned seconds since 1970, so earlier times become 0. The 0x41 block still
    // has the exact time.
    Put32(out, 15, static_cast<std::uint32_t>(std::max<std::int64_t>(0, UnixFromFileTime(modify))));
    out[19] = 0x20;
    out[20] = 2;
    Put16(out, 21, entry.crc);
    out[23] = 'W';

    std::size_t sizeField = 24; // where the size of the next extension goes
    std::size_t crcField = 0;
    auto addExtension = [&](std::uint8_t type, const std::uint8_t* body, std::size_t size) {
        // The size counts the type byte and the trailing size field too, hence 3 more than the
        // body.
        Put16(out, sizeField, static_cast<std::uint32_t>(size + 3));
        const std::size_t at = out.size();
        out.push_back(type);
        out.insert(out.end(), body, body + size);
        // These two zeros end the chain unless another call fills them in with its own size.
        out.push_back(0);
        out.push_back(0);
        sizeField = out.size() - 2;
        // An offset and not a pointer, because later blocks can make `out` move in memory.
        return at;
    };
    const std::uint8_t zeroCrc[2] = {0, 0};
    // The block starts at 26, so the CRC goes to 27, after the type byte. It stays zero until the
    // header is complete.
    crcField = addExtension(0x00, zeroCrc, 2) + 1;
    addExtension(0x01, reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
    if (!directory.empty()) {
        addExtension(0x02, reinterpret_cast<const std::uint8_t*>(directory.data()),
                     directory.size());
    }
    const std::uint8_t attributes[2] = {static_cast<std::uint8_t>(entry.attributes),
                                        static_cast<std::uint8_t>(entry.attributes >> 8)};
    addExtension(0x40, attributes, 2);
    std::vector<std::uint8_t> times(24);
    // Unknown creation and access times fall back to the modification time, as the block always
    // holds all three.
    Put64(times, 0, entry.createTime.value_or(modify));
    Put64(times, 8, modify);
    Put64(times, 16, entry.accessTime.value_or(modify));
    addExtension(0x41, times.data(), times.size());
    if (big) {
        std::vector<std::uint8_t> sizes(16);
        Put64(sizes, 0, entry.packedSize);
        Put64(sizes, 8, entry.originalSize);
        addExtension(0x42, sizes.data(), sizes.size());
    }
    if ((out.size() & 0xFF) == 0) {
        // A header of 256 bytes grows to 257, so its first byte is 1. The extra byte lies past the
        // end of the chain, where the parser does not look.
        out.push_back(0); // a low size byte of 0 would read as the end mark
    }
    Put16(out, 0, static_cast<std::uint32_t>(out.size()));
    // The total size has to be in place by now because the sum covers it, and the CRC field must
    // still be zero, just as ReadLevel23 blanks it when checking.
    const std::uint16_t crc = UpdateCrc16(0, out.data(), out.size());
    Put16(out, crcField, crc);
    return out;
}

} // namespace lzh
