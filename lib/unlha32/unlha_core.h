#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "commands.h"
#include "lzh/archive_reader.h"

namespace unlha {

#pragma pack(push, 1)
// The per-entry record of UnlhaFindFirst/UnlhaFindNext (558 bytes).
struct IndividualInfo {
    std::uint32_t originalSize;
    std::uint32_t compressedSize;
    std::uint32_t crc;
    std::uint32_t flag;
    std::uint32_t osType;
    std::uint16_t ratio; // per mille of the original size
    std::uint16_t date;  // MS-DOS, local time
    std::uint16_t time;
    char fileName[513];
    char dummy1[3];
    char attribute[8];
    char mode[8];
};
#pragma pack(pop)
static_assert(sizeof(IndividualInfo) == 558);

// Runs one command line; copies the report into output (cut, NUL-terminated).
int RunCommandLine(std::string_view line, char* output, std::size_t outputSize,
                   ProgressListener* progress);

// Modes: 0 rapid (first header), 1 all headers, 2 all data with CRCs (an
// archive declaring more than kDefaultExtractLimit in all fails it); flags
// 4, 8, 16 and 32 may be or-ed in and change nothing here: self-extractors are
// always searched and trailing data is always allowed.
bool CheckArchive(const std::string& ansiPath, int mode);

// An open archive for UnlhaFindFirst/UnlhaFindNext.
class ArchiveSearch {
public:
    bool Open(const std::string& ansiPath);
    // Returns false at the end or on a broken header.
    bool FindFirst(const std::string& pattern, IndividualInfo& info);
    bool FindNext(IndividualInfo& info);

private:
    std::ifstream in_;
    std::unique_ptr<lzh::ArchiveReader> reader_;
    std::string pattern_;
};

void FillIndividualInfo(const lzh::Entry& entry, IndividualInfo& info);

} // namespace unlha
