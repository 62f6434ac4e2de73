#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lzh/entry.h"

namespace unlha {

// The most an extraction (and UnlhaCheckArchive's full test) takes from one
// archive: the sizes its entries declare, added up. -jl changes it for `e`.
constexpr std::uint64_t kDefaultExtractLimit = std::uint64_t{1} << 30;
// -jl is given in MiB, 1 to this (4 TiB).
constexpr std::uint64_t kLargestExtractLimitMiB = std::uint64_t{1} << 22;

// One parsed Unlha() command line: command, switches, archive, an optional
// base folder (the first item after the archive that ends with "\" or "/"),
// then file names. Texts stay in the ANSI code page.
struct Command {
    char verb = 0;              // 'e', 'u' or 'd'
    int attributes = 2;         // -a: 0 none, 1 read-only and archive, 2 all
    int recursion = 0;          // -r: 0 none, 1 wildcards in subfolders, 2 also folders by name
    bool keepPaths = true;      // -x1 (default) / -x0
    int folderEntries = 1;      // -l: 0 none, 1 and 2 store folder entries
    bool createFolders = false; // -jyc
    bool createArchive = false; // -jyn
    bool showProgress = true;   // -n0 (default) / -n1
    int progressPlace = 0;      // -gp: 0 centred on the owner, 1 top-left of the screen
    int replaceRule = 1;        // -o: 0 never, 1 when newer, 2 always
    lzh::Method method = lzh::Method::Lh5;             // -jm0/5/6/7
    bool baseFolderAsRoot = false;                     // -jp1
    bool errorBoxes = false;                           // -gq1
    bool goOn = false;                                 // -go1
    std::uint64_t extractLimit = kDefaultExtractLimit; // -jl<MiB>
    std::string archive;
    std::string baseFolder; // with its trailing separator, or empty
    std::vector<std::string> items;
};

// Returns 0 or an error code of error_codes.h.
int ParseCommandLine(std::string_view line, Command& command);

// Splits a line into items: blanks separate, double quotes group and are removed.
std::vector<std::string> SplitCommandLine(std::string_view line, std::vector<bool>* quoted);

// True when `text` ends with "\" or "/" that is not a trail byte.
bool EndsWithSeparator(const std::string& text);

} // namespace unlha
