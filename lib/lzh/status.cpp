/*
 * Gives each status a fixed English phrase for reports, as a string literal that the caller must
 * not free.
 */
#include "status.h"

namespace lzh {

const char* StatusText(Status status) {
    switch (status) {
    case Status::Ok:
        return "ok";
    case Status::EndOfArchive:
        return "end of archive";
    case Status::NotArchive:
        return "not an LZH archive";
    case Status::BrokenHeader:
        return "broken header";
    case Status::HeaderCrc:
        return "header CRC mismatch";
    case Status::UnknownMethod:
        return "unknown compression method";
    case Status::BrokenData:
        return "broken compressed data";
    case Status::Truncated:
        return "truncated archive";
    case Status::DataCrc:
        return "data CRC mismatch";
    case Status::ReadFailed:
        return "read failed";
    case Status::WriteFailed:
        return "write failed";
    case Status::TooLarge:
        return "entry too large";
    }
    // Reached only by a value outside the enumerators. With no default label above, compilers that
    // warn about unhandled enumerators can point out a new status without text.
    return "unknown status";
}

} // namespace lzh
