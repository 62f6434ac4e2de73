#pragma once

namespace unlha {

// Results of Unlha(): 0 is success, errors start at 0x8005.
enum ErrorCode : int {
    kOk = 0,
    kErrorFileCrc = 0x800C,        // an entry's data does not match its CRC
    kErrorMakeDirectory = 0x8012,  // a folder could not be created
    kErrorCannotWrite = 0x8013,    // an output file could not be written
    kErrorHuffmanCode = 0x8014,    // broken compressed data
    kErrorHeaderCrc = 0x8016,      // a header's CRC does not match
    kErrorHeaderBroken = 0x8017,   // a header is malformed
    kErrorArcFileOpen = 0x8018,    // the archive could not be opened or created
    kErrorNotArcFile = 0x8019,     // the file is not an LZH archive
    kErrorCannotRead = 0x801A,     // a source file could not be read
    kErrorCommandName = 0x801C,    // unknown command or switch
    kErrorAlreadyRunning = 0x801F, // Unlha() called while a command runs
    kErrorNoMemory = 0x801E,       // out of memory, or a failure of the system we did not expect
    kErrorUserCancel = 0x8020,
    kErrorNotSupport = 0x8023,     // a switch value or method we do not provide
    kErrorTmpOpen = 0x8025,        // the temporary archive could not be made
    kErrorNotFindArcFile = 0x8029, // the archive does not exist
    kErrorNotFindFile = 0x8031,    // no entry or file matched the names given
    kErrorUnexpectedEof = 0x8042,  // the archive ends inside an entry
    kErrorMethod = 0x8009,         // an entry uses a method we cannot decode
    kErrorTooBig = 0x804A,         // a file too large for the archive format
    kErrorInvalidPath = 0x8049,    // an entry's path was refused (see README)
    kErrorInvalidValue = 0x804C,   // a switch with a value out of range
    kErrorHandle = 0x803E,         // an unknown archive handle
    kErrorOverLimit = 0x8050,      // the entries declare more than the extraction limit
    kErrorDiskFull = 0x8051,       // the entries declare more than the destination's free space
    kErrorCodePage = 0x8052,       // an entry names a code page we do not take
};

} // namespace unlha
