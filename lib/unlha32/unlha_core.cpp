/*
 * Turns one command line into an extract, update or delete run, and gives read access to the
 * entries of an archive. RunCommandLine parses the line, hands the command to one runner and cuts
 * the collected report to the caller's buffer. CheckArchive opens an archive for itself and walks
 * its headers and, on request, its data. ArchiveSearch keeps stream, reader and pattern between
 * calls: Open has to succeed first, FindFirst sets the pattern, and FindNext goes on from there,
 * with FillIndividualInfo turning each hit into a fixed-size record.
 */
#include "unlha_core.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "archive_io.h"
#include "command_line.h"
#include "error_codes.h"
#include "lzh/sjis.h"
#include "name_rules.h"
#include "platform.h"

namespace unlha {
namespace {

class NullSink : public lzh::ByteSink {
public:
    bool Write(const std::uint8_t*, std::size_t) override { return true; }
};

std::uint32_t OsTypeOf(char osId) {
    switch (osId) {
    case 'M':
        return 0; // MS-DOS
    case '2':
        return 1; // OS/2
    case 'w':
    case 'W':
        return 2; // Windows
    case 'U':
        return 3; // Unix
    case 'm':
        return 4; // Macintosh
    case 'J':
        return 5; // Java
    default:
        return 6; // other
    }
}

// size must be at least 1, since size - 1 would wrap around for 0. With size 8, at most 7 bytes
// are copied and the NUL takes the last.
void CopyText(char* dst, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(size - 1, text.size());
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

} // namespace

int RunCommandLine(std::string_view line, char* output, std::size_t outputSize,
                   ProgressListener* progress) {
    std::string report;
    Command command;
    int result = ParseCommandLine(line, command);
    if (result == kOk) {
        switch (command.verb) {
        case 'e':
            result = RunExtract(command, report, progress);
            break;
        case 'u':
            result = RunUpdate(command, report, progress);
            break;
        // Every verb but 'e' and 'u' ends up deleting, so a new verb from the parser needs a case
        // of its own above.
        default:
            result = RunDelete(command, report, progress);
            break;
        }
    }
    if (result != kOk) {
        char code[32];
        // The code goes in after the runner's own lines, so a short output buffer loses it first.
        std::snprintf(code, sizeof code, "error 0x%04X", static_cast<unsigned>(result));
        Log(report, code);
    }
    if (output && outputSize > 0) {
        CopyText(output, outputSize, report);
    }
    return result;
}

bool CheckArchive(const std::string& ansiPath, int mode) {
    std::ifstream in(platform::PathFromAnsi(ansiPath), std::ios::binary);
    if (!in) {
        return false;
    }
    lzh::ArchiveReader reader(in);
    if (reader.Open() != lzh::Status::Ok) {
        return false;
    }
    // Only the two low bits count: mode 6 is level 2 with flag 4, and level 3 acts like 2.
    const int level = mode & 3;
    std::uint64_t declared = 0;
    lzh::Entry entry;
    for (;;) {
        const lzh::Status status = reader.Next(entry);
        if (status == lzh::Status::EndOfArchive) {
            return true;
        }
        if (status != lzh::Status::Ok) {
            return false;
        }
        if (level == 0) {
            return true;
        }
        if (level >= 2 && !entry.isSymlink) {
            // The full test decodes no more than an extraction would take.
            declared += std::min(entry.originalSize, UINT64_MAX - declared);
            // The sum stops at UINT64_MAX instead of wrapping to a small value that would pass. It
            // is checked before decoding, so the entry that crosses the limit is not unpacked.
            if (declared > kDefaultExtractLimit) {
                return false;
            }
            NullSink sink;
            if (reader.Extract(entry, sink) != lzh::Status::Ok) {
                return false;
            }
        }
    }
}

void FillIndividualInfo(const lzh::Entry& entry, IndividualInfo& info) {
    // flag, dummy1 and the unused tails of the texts are not written below and stay zero.
    std::memset(&info, 0, sizeof info);
    info.originalSize =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(entry.originalSize, 0xFFFFFFFF));
    info.compressedSize =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(entry.packedSize, 0xFFFFFFFF));
    info.crc = entry.crc;
    info.osType = OsTypeOf(entry.osId);
    // 300 packed bytes of 1200 give 250; an empty file gives 0 instead of a division by zero.
    info.ratio = entry.originalSize == 0
                     ? 0
                     : static_cast<std::uint16_t>(std::min<std::uint64_t>(
                           entry.packedSize * 1000 / entry.originalSize, 0xFFFF));
    const std::uint32_t dos =
        entry.modifyTime ? platform::DosDateTimeFromFileTime(*entry.modifyTime) : entry.dosDateTime;
    info.date = static_cast<std::uint16_t>(dos >> 16);
    info.time = static_cast<std::uint16_t>(dos & 0xFFFF);
    CopyText(info.fileName, sizeof info.fileName, DisplayName(entry));
    std::string attribute = "-----";
    const char letters[] = "rhsda"; // read-only, hidden, system, directory, archive
    const std::uint16_t bits[] = {lzh::kAttrReadOnly, lzh::kAttrHidden, lzh::kAttrSystem,
                                  lzh::kAttrDirectory, lzh::kAttrArchive};
    for (int i = 0; i < 5; ++i) {
        // Letters and bits share the index i, so both tables must keep the same order. A read-only
        // file with the archive bit becomes "r---a".
        if ((entry.attributes & bits[i]) || (i == 3 && entry.isDirectory)) {
            attribute[static_cast<std::size_t>(i)] = letters[i];
        }
    }
    CopyText(info.attribute, sizeof info.attribute, attribute);
    CopyText(info.mode, sizeof info.mode, entry.methodId);
}

bool ArchiveSearch::Open(const std::string& ansiPath) {
    in_.open(platform::PathFromAnsi(ansiPath), std::ios::binary);
    if (!in_) {
        return false;
    }
    reader_ = std::make_unique<lzh::ArchiveReader>(in_);
    return reader_->Open() == lzh::Status::Ok;
}

bool ArchiveSearch::FindFirst(const std::string& pattern, IndividualInfo& info) {
    if (!reader_ || reader_->Open() != lzh::Status::Ok) {
        return false;
    }
    pattern_ = lzh::NormalizeSeparators(pattern, platform::AnsiIsShiftJis());
    return FindNext(info);
}

bool ArchiveSearch::FindNext(IndividualInfo& info) {
    if (!reader_) {
        return false;
    }
    const bool multibyte = platform::AnsiIsShiftJis();
    lzh::Entry entry;
    while (reader_->Next(entry) == lzh::Status::Ok) {
        const std::string path = lzh::NormalizeSeparators(DisplayName(entry), multibyte);
        const auto slash = path.rfind('/');
        const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        const bool patternHasFolder = pattern_.find('/') != std::string::npos;
        if (WildcardMatch(pattern_, patternHasFolder ? path : base, multibyte)) {
            FillIndividualInfo(entry, info);
            return true;
        }
    }
    return false;
}

} // namespace unlha
