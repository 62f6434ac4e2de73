#pragma once

namespace lzh {

enum class Status {
    Ok,
    EndOfArchive,
    NotArchive,   // no header found where one was expected
    BrokenHeader, // sizes, checksum or structure of a header are wrong
    HeaderCrc,    // the 0x00 extended header does not match
    UnknownMethod,
    BrokenData, // Huffman tables or codes are invalid
    Truncated,  // the archive ends inside a header or inside packed data
    DataCrc,    // decoded data does not match the stored CRC-16
    ReadFailed,
    WriteFailed,
    TooLarge, // a size our format writer cannot express
};

const char* StatusText(Status status);

} // namespace lzh
