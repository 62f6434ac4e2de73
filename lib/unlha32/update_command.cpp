/*
 * Adds files to an archive and deletes entries from it, in both cases by writing a new archive
 * beside the old one and renaming it over the old. RunUpdate collects the sources, reads the old
 * headers, replaces or copies each old entry in its place and then appends the sources left over.
 * RunDelete marks the matching entries and copies the rest. ArchiveRewriter owns the temporary
 * file: Begin comes before any copy or add and Commit comes last, and a return before Commit
 * leaves the old archive as it was.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "archive_io.h"
#include "commands.h"
#include "error_codes.h"
#include "lzh/archive_reader.h"
#include "lzh/archive_writer.h"
#include "lzh/sjis.h"
#include "name_rules.h"
#include "platform.h"

namespace fs = std::filesystem;

namespace unlha {
namespace {

// full is where the data is read, name is what the entry will be called. used is set once an old
// entry has met this source, or once it is added, so that it is not taken twice.
struct SourceFile {
    fs::path full;
    std::string name; // archive bytes, '/' separated
    bool isDirectory = false;
    bool used = false;
};

// Turns the command's items into a list without duplicate archive names, in the order they are
// found. command_ is a reference, so the Command must outlive the collector; the two paths are
// copies.
class SourceCollector {
public:
    SourceCollector(const Command& command, const fs::path& base, const fs::path& archive)
        : command_(command), base_(base), archive_(archive) {}

    int Collect() {
        std::vector<std::string> items = command_.items;
        if (items.empty()) {
            items.push_back("*.*");
        }
        for (const std::string& item : items) {
            if (const int r = CollectItem(item); r != kOk) {
                return r;
            }
        }
        return kOk;
    }

    std::vector<SourceFile>& Files() { return files_; }

private:
    int CollectItem(const std::string& item) {
        const std::string normal = lzh::NormalizeSeparators(item, platform::AnsiIsShiftJis());
        std::error_code ec;
        if (HasWildcard(normal)) {
            const auto slash = normal.rfind('/');
            const std::string folder = slash == std::string::npos ? "" : normal.substr(0, slash);
            const std::string pattern =
                slash == std::string::npos ? normal : normal.substr(slash + 1);
            const fs::path dir = folder.empty() ? base_ : base_ / platform::PathFromAnsi(folder);
            if (!fs::is_directory(dir, ec)) {
                return kErrorNotFindFile;
            }
            return Walk(dir, pattern, command_.recursion >= 1);
        }
        const fs::path path = base_ / platform::PathFromAnsi(normal);
        if (fs::is_directory(path, ec)) {
            if (const int r = AddFolder(path); r != kOk) {
                return r;
            }
            // With recursion 1 a folder given by name yields at most its own entry; only 2 takes
            // in what it holds.
            return command_.recursion == 2 ? Walk(path, "*", true) : kOk;
        }
        if (fs::is_regular_file(path, ec)) {
            return Add(path, false);
        }
        return command_.goOn ? kOk : kErrorNotFindFile;
    }

    // The pattern selects files only; with recurse every subfolder is entered, whatever its name.
    // A folder is added before its content, so its entry comes ahead of its files.
    int Walk(const fs::path& dir, const std::string& pattern, bool recurse) {
        std::error_code ec;
        std::vector<fs::path> children;
        // increment(ec) reports an error through ec, where ++it would throw.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            children.push_back(it->path());
        }
        // The order a file system lists names in is not fixed; sorting gives the same archive
        // order each time.
        std::sort(children.begin(), children.end());
        const bool multibyte = platform::AnsiIsShiftJis();
        for (const fs::path& child : children) {
            if (fs::is_directory(child, ec)) {
                if (recurse) {
                    if (const int r = AddFolder(child); r != kOk) {
                        return r;
                    }
                    if (const int r = Walk(child, pattern, true); r != kOk) {
                        return r;
                    }
                }
            } else if (fs::is_regular_file(child, ec) &&
                       WildcardMatch(pattern, platform::AnsiFromPath(child.filename()),
                                     multibyte)) {
                if (const int r = Add(child, false); r != kOk) {
                    return r;
                }
            }
        }
        return kOk;
    }

    int AddFolder(const fs::path& dir) {
        // Folder entries need both the option and kept paths. Otherwise the folder is passed over
        // as a success, and its files can still be added.
        return command_.folderEntries > 0 && command_.keepPaths ? Add(dir, true) : kOk;
    }

    // Works out the archive name in steps. For the base C:/w and the file C:/w/src/a.c the name is
    // "src/a.c", without keepPaths "a.c", and baseFolderAsRoot puts "w/" in front of either.
    int Add(const fs::path& full, bool isDirectory) {
        std::error_code ec;
        if (fs::equivalent(full, archive_, ec)) {
            return kOk; // packing a folder that holds the archive itself
        }
        // An archive still to be created can make equivalent report an error; that says nothing
        // about this source and must not carry over.
        ec.clear();
        fs::path relative = full.lexically_relative(base_);
        if (!command_.keepPaths) {
            relative = relative.filename();
        }
        if (command_.baseFolderAsRoot) {
            // The base may be relative, so it is made absolute to find its name. A drive root has
            // no last name, and then nothing is put in front.
            const fs::path root = fs::absolute(base_, ec).lexically_normal().filename();
            if (!root.empty()) {
                relative = root / relative;
            }
        }
        std::optional<std::string> name =
            platform::ArchiveNameFromPath(relative.lexically_normal());
        // "." is what the base folder itself comes to, and it cannot name an entry.
        if (!name || name->empty() || *name == ".") {
            return command_.goOn ? kOk : kErrorInvalidPath;
        }
        *name = lzh::NormalizeSeparators(*name, true); // 表 ends in 0x5C: not a separator
        // The first source of a name wins and later ones are dropped without an error. Without
        // keepPaths, a/x.txt and b/X.TXT therefore give one entry.
        for (const SourceFile& f : files_) {
            if (lzh::EqualsNoCase(f.name, *name, true)) {
                return kOk;
            }
        }
        files_.push_back({full, *name, isDirectory, false});
        return kOk;
    }

    const Command& command_;
    fs::path base_;
    fs::path archive_;
    std::vector<SourceFile> files_;
};

// Rule 0 ignores the source's attributes, rule 1 keeps read-only and archive, and other rules keep
// hidden and system too. A hidden read-only file is stored as read-only under rule 1. The
// directory bit is dropped throughout, as folders are marked by going through AddDirectory.
std::uint16_t StoredAttributes(int rule, std::uint16_t attributes) {
    switch (rule) {
    case 0:
        return lzh::kAttrArchive;
    case 1:
        return attributes & (lzh::kAttrReadOnly | lzh::kAttrArchive);
    default:
        return attributes &
               (lzh::kAttrReadOnly | lzh::kAttrHidden | lzh::kAttrSystem | lzh::kAttrArchive);
    }
}

fs::path TemporaryBeside(const fs::path& target) {
    for (int n = 0;; ++n) {
        fs::path candidate = target;
        candidate += ".~tmp" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(candidate, ec)) {
            return candidate;
        }
    }
}

// Reads the headers of an existing archive; untouched entries are later
// copied byte for byte.
struct OldArchive {
    bool exists = false;
    std::uint64_t start = 0;
    std::vector<lzh::Entry> entries;
};

// A missing file is a success with exists left false, and the caller decides whether that is
// allowed. A broken header fails the whole read, because a rewrite from a partial list would lose
// the entries behind it.
int ReadOldArchive(const fs::path& path, OldArchive& old) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return kOk;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return kErrorArcFileOpen;
    }
    lzh::ArchiveReader reader(in);
    if (reader.Open() != lzh::Status::Ok) {
        return kErrorNotArcFile;
    }
    old.exists = true;
    old.start = reader.ArchiveStart();
    lzh::Entry entry;
    for (;;) {
        const lzh::Status status = reader.Next(entry);
        if (status == lzh::Status::EndOfArchive) {
            return kOk;
        }
        if (status != lzh::Status::Ok) {
            return ErrorFromStatus(status);
        }
        old.entries.push_back(entry);
    }
}

// Builds the new archive in temp_ and puts it in place of archive_ in Commit. old_ is a reference,
// so the OldArchive must outlive this object.
class ArchiveRewriter {
public:
    ArchiveRewriter(const fs::path& archive, const OldArchive& old)
        : archive_(archive), old_(old), temp_(TemporaryBeside(archive)) {}

    ~ArchiveRewriter() {
        if (!committed_) {
            // Closed first, since Windows does not delete a file while this stream holds it open.
            out_.close();
            std::error_code ec;
            fs::remove(temp_, ec);
        }
    }

    int Begin() {
        // trunc is needed to create the file: in and out together open only a file that exists.
        out_.open(temp_, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
        if (!out_) {
            return kErrorTmpOpen;
        }
        if (old_.exists) {
            in_.open(archive_, std::ios::binary);
            if (!in_) {
                return kErrorArcFileOpen;
            }
        }
        return CopyOld(0, old_.start); // a self-extractor's program stays in front
    }

    int CopyEntry(const lzh::Entry& e) {
        // The range runs from the start of the header to the end of the packed data. With the
        // header at 100, data at 140 and 60 packed bytes, it is 100 bytes from 100.
        return CopyOld(e.headerOffset, e.dataOffset + e.packedSize - e.headerOffset);
    }

    lzh::ArchiveWriter& Writer() { return writer_; }

    int Commit() {
        if (writer_.Finish() != lzh::Status::Ok) {
            return kErrorCannotWrite;
        }
        // Both streams must be closed before the rename, as Windows will not replace or move a
        // file they hold open.
        out_.close();
        in_.close();
        std::error_code ec;
        // Cuts off whatever the file holds past the writer's end, so that nothing trails the
        // finished archive.
        fs::resize_file(temp_, writer_.EndOffset(), ec);
        if (ec) {
            return kErrorCannotWrite;
        }
        // A read-only archive would make the rename fail on Windows.
        if (fs::exists(archive_, ec)) {
            platform::MakeWritable(archive_);
        }
        fs::rename(temp_, archive_, ec);
        if (ec) {
            return kErrorCannotWrite;
        }
        // Set only after the rename; until then each failure leaves the temporary file to the
        // destructor.
        committed_ = true;
        return kOk;
    }

private:
    int CopyOld(std::uint64_t offset, std::uint64_t size) {
        // This is also the path of a new archive, where start is 0 and in_ was never opened.
        if (size == 0) {
            return kOk;
        }
        return ErrorFromStatus(writer_.CopyRaw(in_, offset, size));
    }

    fs::path archive_;
    const OldArchive& old_;
    fs::path temp_;
    std::ifstream in_;
    std::fstream out_;
    // Built on out_, so out_ has to stay declared above it: members are constructed in that order.
    lzh::ArchiveWriter writer_{out_};
    bool committed_ = false;
};

// Rule 0 keeps the old entry, 2 replaces it, and others replace it if the source is newer by more
// than a second. Against an entry at second 100, a source at 101 is not newer, one at 102 is. A
// source whose time cannot be read counts as newer.
bool ShouldReplace(int rule, const SourceFile& source, const lzh::Entry& entry) {
    if (rule == 0) {
        return false;
    }
    if (rule == 2) {
        return true;
    }
    platform::FileTimes times;
    if (!platform::ReadFileTimes(source.full, times)) {
        return true;
    }
    // MS-DOS times have two-second steps.
    return lzh::UnixFromFileTime(times.modify) > lzh::UnixFromFileTime(ModifyTimeOf(entry)) + 1;
}

// Adds one source; a source that cannot be opened is skipped with -go1.
int AddSource(lzh::ArchiveWriter& writer, const SourceFile& source, const Command& command,
              std::string& output, int& skipped) {
    lzh::Entry entry;
    entry.path = source.name;
    platform::FileTimes times;
    if (platform::ReadFileTimes(source.full, times)) {
        entry.createTime = times.create;
        entry.modifyTime = times.modify;
        entry.accessTime = times.access;
    }
    entry.attributes = StoredAttributes(command.attributes, platform::ReadAttributes(source.full));
    // A folder has no data to open or measure, and it leaves no line in the report.
    if (source.isDirectory) {
        return ErrorFromStatus(writer.AddDirectory(entry));
    }
    FileSource file(source.full);
    std::error_code ec;
    const std::uint64_t size = fs::file_size(source.full, ec);
    if (!file.IsOpen() || ec) {
        Log(output, platform::AnsiFromPath(source.full) + ": cannot read");
        if (command.goOn) {
            // The error is only remembered: the run goes on, and RunUpdate returns this code after
            // the archive is written.
            skipped = kErrorCannotRead;
            return kOk;
        }
        return kErrorCannotRead;
    }
    const lzh::Status status = writer.AddFile(entry, file, size, command.method);
    if (status == lzh::Status::Ok) {
        Log(output, platform::AnsiFromPath(source.full) + ": added");
    }
    return ErrorFromStatus(status);
}

} // namespace

int RunUpdate(const Command& command, std::string& output, ProgressListener* progress) {
    const fs::path archive = platform::PathFromAnsi(command.archive);
    const fs::path base =
        command.baseFolder.empty()
            ? fs::path(".")
            : WithoutTrailingSeparator(platform::PathFromAnsi(command.baseFolder));
    std::error_code ec;
    if (!fs::is_directory(base, ec)) {
        return kErrorNotFindFile;
    }
    SourceCollector collector(command, base, archive);
    // Sources are collected before the archive is touched, so a missing one ends the run without a
    // temporary file.
    if (const int r = collector.Collect(); r != kOk) {
        return r;
    }
    std::vector<SourceFile>& sources = collector.Files();
    // Collect can succeed with nothing found, for instance when a wildcard matches no file.
    if (sources.empty()) {
        return kErrorNotFindFile;
    }
    OldArchive old;
    if (const int r = ReadOldArchive(archive, old); r != kOk) {
        return r;
    }
    if (!old.exists && !command.createArchive) {
        return kErrorNotFindArcFile;
    }
    ArchiveRewriter rewriter(archive, old);
    if (const int r = rewriter.Begin(); r != kOk) {
        return r;
    }
    int skipped = kOk;
    // Shared by replacing and appending. When the listener says no, the error leaves RunUpdate
    // before Commit, and the old archive stays.
    const auto add = [&](SourceFile& source) -> int {
        source.used = true;
        if (progress && !progress->OnFile(platform::AnsiFromPath(source.full))) {
            return kErrorUserCancel;
        }
        return AddSource(rewriter.Writer(), source, command, output, skipped);
    };
    for (const lzh::Entry& entry : old.entries) {
        auto match = std::find_if(sources.begin(), sources.end(), [&](const SourceFile& s) {
            return !s.used && lzh::EqualsNoCase(s.name, entry.path, entry.codePage != 65001);
        });
        int r;
        if (match != sources.end() && ShouldReplace(command.replaceRule, *match, entry)) {
            r = add(*match);
        } else {
            // The old entry won. Without this mark the loop below would append the source as a
            // second entry of the same name.
            if (match != sources.end()) {
                match->used = true;
            }
            r = rewriter.CopyEntry(entry);
        }
        if (r != kOk) {
            return r;
        }
    }
    for (SourceFile& source : sources) {
        if (!source.used) {
            if (const int r = add(source); r != kOk) {
                return r;
            }
        }
    }
    if (const int r = rewriter.Commit(); r != kOk) {
        return r;
    }
    // kOk, or the code of a source passed over with goOn; the new archive is in place either way.
    return skipped;
}

int RunDelete(const Command& command, std::string& output, ProgressListener* progress) {
    if (command.items.empty()) {
        return kErrorNotFindFile;
    }
    const fs::path archive = platform::PathFromAnsi(command.archive);
    OldArchive old;
    if (const int r = ReadOldArchive(archive, old); r != kOk) {
        return r;
    }
    if (!old.exists) {
        return kErrorNotFindArcFile;
    }
    // All matches are settled before the rewriter exists, so a command that matches nothing does
    // not rewrite the archive.
    std::vector<bool> drop(old.entries.size());
    bool any = false;
    const bool multibyte = platform::AnsiIsShiftJis();
    for (std::size_t i = 0; i < old.entries.size(); ++i) {
        const std::string shown = lzh::NormalizeSeparators(DisplayName(old.entries[i]), multibyte);
        drop[i] = ItemsMatch(command, shown);
        any = any || drop[i];
    }
    if (!any) {
        return kErrorNotFindFile;
    }
    ArchiveRewriter rewriter(archive, old);
    if (const int r = rewriter.Begin(); r != kOk) {
        return r;
    }
    for (std::size_t i = 0; i < old.entries.size(); ++i) {
        if (drop[i]) {
            const std::string shown = DisplayName(old.entries[i]);
            if (progress && !progress->OnFile(shown)) {
                return kErrorUserCancel;
            }
            Log(output, shown + ": deleted");
        } else if (const int r = rewriter.CopyEntry(old.entries[i]); r != kOk) {
            return r;
        }
    }
    // Dropping every entry is no special case: an archive without entries is committed.
    return rewriter.Commit();
}

} // namespace unlha
