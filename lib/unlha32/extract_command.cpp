/*
 * Extracts the entries a command names. RunExtract opens the archive and has CheckDeclaredTotal
 * walk the entries once, weighing their declared sizes against the limit and the free space. It
 * then walks them again and, for entries that ItemsMatch accepts, checks the name and target
 * before making a folder or calling ExtractFile. A refused or failed entry does not stop the walk,
 * while a broken header or a cancel does; the first error noted is the result. Both walks share
 * one reader, which is reopened between them.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "archive_io.h"
#include "commands.h"
#include "error_codes.h"
#include "lzh/archive_reader.h"
#include "lzh/sjis.h"
#include "name_rules.h"
#include "platform.h"

namespace fs = std::filesystem;

namespace unlha {
namespace {

// The name used for matching, progress and log lines. DisplayName gives backslashes, which are
// turned back to '/' here without touching Shift_JIS trail bytes.
std::string SlashPath(const lzh::Entry& entry) {
    std::string name = DisplayName(entry);
    return lzh::NormalizeSeparators(name, platform::AnsiIsShiftJis());
}

bool IsInside(const fs::path& target, const fs::path& root) {
    // Compares path text only, so the target need not exist. With root "out", "out/a/b" gives
    // "a/b" and passes, while "out/../x" gives "../x" and fails. An empty result means that no
    // relative path exists, as between two drives.
    const fs::path rel = target.lexically_normal().lexically_relative(root.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

// A file name beside `target` that does not exist yet.
fs::path TemporaryBeside(const fs::path& target) {
    // Tries ~unlha0.tmp, ~unlha1.tmp and so on. Staying in the target's folder keeps the later
    // rename within one volume.
    for (int n = 0;; ++n) {
        // Short, so that a name at the length limit still gets a temporary beside it.
        const fs::path candidate = target.parent_path() / ("~unlha" + std::to_string(n) + ".tmp");
        std::error_code ec;
        if (!fs::exists(candidate, ec)) {
            return candidate;
        }
    }
}

// Reduces stored attributes to those the -a rule lets through; bits outside these masks, such as
// the directory bit, are dropped under every rule.
std::uint16_t KeptAttributes(int rule, std::uint16_t attributes) {
    switch (rule) {
    case 0:
        return 0;
    case 1:
        return attributes & (lzh::kAttrReadOnly | lzh::kAttrArchive);
    default:
        return attributes &
               (lzh::kAttrReadOnly | lzh::kAttrHidden | lzh::kAttrSystem | lzh::kAttrArchive);
    }
}

// Decodes into a temporary file and moves it into place only when the data
// checked out, so a corrupt entry leaves nothing behind.
int ExtractFile(lzh::ArchiveReader& reader, const lzh::Entry& entry, const fs::path& target,
                const Command& command) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // create_directories reports no error for a folder that already exists, so the outcome is
    // confirmed by looking at the folder itself.
    if (ec || !fs::is_directory(target.parent_path(), ec)) {
        return kErrorMakeDirectory;
    }
    if (fs::is_directory(target, ec)) {
        return kErrorCannotWrite;
    }
    const fs::path temp = TemporaryBeside(target);
    lzh::Status status;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return kErrorCannotWrite;
        }
        FileSink sink(out);
        status = reader.Extract(entry, sink);
        // Closing flushes the last buffered bytes and can fail, so the stream is tested only
        // afterwards. Windows also needs the file closed before it is renamed or removed.
        out.close();
        if (status == lzh::Status::Ok && !out) {
            status = lzh::Status::WriteFailed;
        }
    }
    if (status != lzh::Status::Ok) {
        fs::remove(temp, ec);
        return ErrorFromStatus(status);
    }
    // Windows refuses to replace a read-only file, so an existing target is made writable first.
    // This waits until decoding has succeeded, leaving the old file untouched by a corrupt entry.
    if (fs::exists(target, ec)) {
        platform::MakeWritable(target);
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return kErrorCannotWrite;
    }
    platform::FileTimes times;
    // Times are set on the finished file, after the last write that would change them. Missing
    // creation and access times are passed as 0.
    times.modify = ModifyTimeOf(entry);
    times.create = entry.createTime.value_or(0);
    times.access = entry.accessTime.value_or(0);
    platform::WriteFileTimes(target, times);
    // Attributes come last, so a read-only flag cannot get in the way of the steps above. When
    // nothing is kept the call is skipped, and the file has the attributes it was created with.
    if (const std::uint16_t kept = KeptAttributes(command.attributes, entry.attributes); kept) {
        platform::WriteAttributes(target, kept);
    }
    return kOk;
}

} // namespace

// Tries each item in up to three ways: against the whole path, against the base name, and as a
// folder that contains the entry. A command without items matches every entry.
bool ItemsMatch(const Command& command, const std::string& ansiPath) {
    if (command.items.empty()) {
        return true;
    }
    const bool multibyte = platform::AnsiIsShiftJis();
    const auto slash = ansiPath.rfind('/');
    const std::string baseName = slash == std::string::npos ? ansiPath : ansiPath.substr(slash + 1);
    for (const std::string& raw : command.items) {
        std::string item = lzh::NormalizeSeparators(raw, multibyte);
        // A folder may be typed as "docs/", so trailing separators are dropped before comparing.
        while (!item.empty() && item.back() == '/') {
            item.pop_back();
        }
        if (WildcardMatch(item, ansiPath, multibyte)) {
            return true;
        }
        const bool hasFolder = item.find('/') != std::string::npos;
        // With -r1 or -r2, "*.txt" is also tried on the "a.txt" of "docs/a.txt". An item with a
        // folder part is held to the whole path.
        if (command.recursion >= 1 && !hasFolder && WildcardMatch(item, baseName, multibyte)) {
            return true;
        }
        // With -r2, "docs" takes in "docs/a.txt": byte 4 is '/' and the four bytes before it
        // match. "docs2/a.txt" has '2' there and is left out.
        if (command.recursion == 2 && ansiPath.size() > item.size() &&
            ansiPath[item.size()] == '/' &&
            lzh::EqualsNoCase(ansiPath.substr(0, item.size()), item, multibyte)) {
            return true;
        }
    }
    return false;
}

namespace {

// The bytes the named entries declare, added up (saturating); the walk stops
// where the archive breaks, which the extraction then reports.
std::uint64_t DeclaredTotal(lzh::ArchiveReader& reader, const Command& command) {
    std::uint64_t total = 0;
    lzh::Entry entry;
    while (reader.Next(entry) == lzh::Status::Ok) {
        // Folders and symbolic links write no file data. Entries that are refused later for their
        // path or code page still count.
        if (entry.isDirectory || entry.isSymlink || !ItemsMatch(command, SlashPath(entry))) {
            continue;
        }
        // Adds no more than the room left below UINT64_MAX, so huge declared sizes stop at the
        // maximum instead of wrapping round to a small total.
        total += std::min(entry.originalSize, UINT64_MAX - total);
    }
    return total;
}

// Free bytes where the destination is, or will be once it is made; nothing
// when the system cannot tell.
std::optional<std::uint64_t> FreeSpaceAt(fs::path folder) {
    std::error_code ec;
    // Made absolute first, so that climbing from a relative folder can reach an existing one.
    folder = fs::absolute(folder, ec);
    while (!fs::exists(folder, ec) && folder.has_parent_path() && folder.parent_path() != folder) {
        folder = folder.parent_path();
    }
    const fs::space_info space = fs::space(folder, ec);
    // The standard library uses -1 for a figure it could not determine.
    if (ec || space.available == static_cast<std::uintmax_t>(-1)) {
        return std::nullopt;
    }
    return space.available;
}

// A small archive can declare (and its codes produce) terabytes: what it
// declares is weighed before anything is written.
int CheckDeclaredTotal(lzh::ArchiveReader& reader, const Command& command,
                       const fs::path& destination, std::string& output) {
    const std::uint64_t total = DeclaredTotal(reader, command);
    // The walk has moved the reader through the entries, so it is opened again for the extraction
    // loop to start at the first one.
    if (reader.Open() != lzh::Status::Ok) {
        return kErrorNotArcFile;
    }
    // A total equal to the limit passes.
    if (total > command.extractLimit) {
        Log(output, "archive: " + std::to_string(total) +
                        " bytes declared, more than the limit of " +
                        std::to_string(command.extractLimit));
        return kErrorOverLimit;
    }
    const std::optional<std::uint64_t> free = FreeSpaceAt(destination);
    // Unknown free space skips this check rather than failing the command.
    if (free && total > *free) {
        Log(output, "archive: " + std::to_string(total) + " bytes declared, " +
                        std::to_string(*free) + " free at the destination");
        return kErrorDiskFull;
    }
    return kOk;
}

} // namespace

int RunExtract(const Command& command, std::string& output, ProgressListener* progress) {
    const fs::path archivePath = platform::PathFromAnsi(command.archive);
    std::error_code ec;
    if (!fs::is_regular_file(archivePath, ec)) {
        return kErrorNotFindArcFile;
    }
    std::ifstream in(archivePath, std::ios::binary);
    if (!in) {
        return kErrorArcFileOpen;
    }
    lzh::ArchiveReader reader(in);
    if (reader.Open() != lzh::Status::Ok) {
        return kErrorNotArcFile;
    }
    const fs::path destination =
        command.baseFolder.empty()
            ? fs::path(".")
            : WithoutTrailingSeparator(platform::PathFromAnsi(command.baseFolder));
    // Comes before the destination is created, so an archive refused here leaves no new folder
    // behind.
    if (const int weighed = CheckDeclaredTotal(reader, command, destination, output);
        weighed != kOk) {
        return weighed;
    }
    if (!fs::is_directory(destination, ec)) {
        if (!command.createFolders) {
            return kErrorMakeDirectory;
        }
        fs::create_directories(destination, ec);
        if (!fs::is_directory(destination, ec)) {
            return kErrorMakeDirectory;
        }
    }
    int result = kOk;
    // Keeps the first error only: a CRC failure followed by a refused path still returns the CRC
    // code. Passing kOk changes nothing.
    const auto note = [&result](int code) {
        if (result == kOk) {
            result = code;
        }
    };
    bool matched = false;
    lzh::Entry entry;
    for (;;) {
        const lzh::Status status = reader.Next(entry);
        if (status == lzh::Status::EndOfArchive) {
            break;
        }
        // Without a readable header the next entry cannot be found, so the walk ends here. Files
        // already extracted stay.
        if (status != lzh::Status::Ok) {
            Log(output, std::string("archive: ") + lzh::StatusText(status));
            note(ErrorFromStatus(status));
            break;
        }
        const std::string shown = SlashPath(entry);
        if (!ItemsMatch(command, shown)) {
            continue;
        }
        // Set before the checks below, so a named entry that is refused reports its own error and
        // not kErrorNotFindFile.
        matched = true;
        if (progress && !progress->OnFile(shown)) {
            note(kErrorUserCancel);
            break;
        }
        if (entry.isSymlink) {
            Log(output, shown + ": symbolic link skipped");
            note(kErrorInvalidPath);
            continue;
        }
        if (!IsAcceptedCodePage(entry.codePage)) {
            Log(output, shown + ": code page " + std::to_string(entry.codePage) + " refused");
            note(kErrorCodePage);
            continue;
        }
        // The rules judge the name as Windows will see it, not its bytes.
        const std::optional<std::u16string> name =
            platform::DecodeArchiveName(entry.path, entry.codePage);
        if (!name || CheckEntryPath(*name) != PathVerdict::Accepted) {
            Log(output, shown + ": unsafe path refused");
            note(kErrorInvalidPath);
            continue;
        }
        fs::path relative = platform::PathFromDecodedName(*name);
        // With -x0 "docs/a.txt" becomes "a.txt" and folder entries are skipped. Entries sharing a
        // file name then have one target, and the later one replaces the earlier.
        if (!command.keepPaths) {
            if (entry.isDirectory) {
                continue;
            }
            relative = relative.filename();
        }
        const fs::path target = destination / relative;
        // The name passed the rules alone; this checks where it lands once joined to the
        // destination.
        if (!IsInside(target, destination)) {
            Log(output, shown + ": unsafe path refused");
            note(kErrorInvalidPath);
            continue;
        }
        if (entry.isDirectory) {
            fs::create_directories(target, ec);
            // Tests for the folder instead of `ec`, so one that already existed counts as success.
            if (!fs::is_directory(target, ec)) {
                note(kErrorMakeDirectory);
            }
            continue;
        }
        const int r = ExtractFile(reader, entry, target, command);
        Log(output, shown + (r == kOk ? ": extracted" : ": failed"));
        note(r);
    }
    // Only named items can go unmatched; an archive without entries and a command without items
    // give kOk.
    if (!matched && !command.items.empty()) {
        note(kErrorNotFindFile);
    }
    return result;
}

} // namespace unlha
