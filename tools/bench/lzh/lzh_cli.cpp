// Small command-line front end to the portable codec, used by the benchmark:
//   lzh_cli t ARCHIVE                 decode every entry, check CRCs, discard output
//   lzh_cli c METHOD ARCHIVE FILE...  create ARCHIVE (lh0, lh5, lh6, lh7) from FILEs
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "lzh/archive_reader.h"
#include "lzh/archive_writer.h"

namespace {

// Drops the decoded bytes and keeps only their count. Test passes one sink to every Extract, so
// the count runs on across entries.
class NullSink : public lzh::ByteSink {
public:
    bool Write(const std::uint8_t*, std::size_t size) override {
        bytes += size;
        return true;
    }
    std::uint64_t bytes = 0;
};

class FileSource : public lzh::ByteSource {
public:
    explicit FileSource(const std::filesystem::path& path) : in_(path, std::ios::binary) {}
    std::size_t Read(std::uint8_t* data, std::size_t size) override {
        in_.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
        // A read that meets the end of the file delivers fewer bytes than asked for, and gcount
        // gives that number, 0 once nothing is left.
        return static_cast<std::size_t>(in_.gcount());
    }
    // The short read at the end of a file sets failbit as well as eofbit, so testing fail() here
    // would turn a normal end into an error.
    bool Failed() const override { return in_.bad(); }
    bool Rewind() override {
        // The flags must go first: seekg does nothing while failbit is set, as it is after a read
        // to the end.
        in_.clear();
        in_.seekg(0);
        return static_cast<bool>(in_);
    }

private:
    std::ifstream in_;
};

int Test(const char* archive) {
    std::ifstream in(archive, std::ios::binary);
    lzh::ArchiveReader reader(in);
    if (reader.Open() != lzh::Status::Ok) {
        std::cerr << "not an archive\n";
        return 1;
    }
    NullSink sink;
    lzh::Entry entry;
    lzh::Status status;
    while ((status = reader.Next(entry)) == lzh::Status::Ok) {
        const lzh::Status s = reader.Extract(entry, sink);
        if (s != lzh::Status::Ok) {
            std::cerr << entry.path << ": " << lzh::StatusText(s) << "\n";
            return 1;
        }
    }
    // The loop stops at any status but Ok, and only EndOfArchive means that the whole archive was
    // read.
    if (status != lzh::Status::EndOfArchive) {
        std::cerr << lzh::StatusText(status) << "\n";
        return 1;
    }
    std::cout << sink.bytes << " bytes decoded\n";
    return 0;
}

int Create(const std::string& methodName, const char* archive, int count, char** files) {
    // The method is typed without its hyphens: lh5 is looked up as -lh5-.
    const lzh::Method method = lzh::MethodFromId("-" + methodName + "-");
    std::fstream out(archive, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    lzh::ArchiveWriter writer(out);
    for (int i = 0; i < count; ++i) {
        FileSource source(files[i]);
        lzh::Entry entry;
        // Only the last part of the path is stored, so a/x.txt and b/x.txt both become x.txt.
        entry.path = std::filesystem::path(files[i]).filename().string();
        entry.attributes = lzh::kAttrArchive;
        const auto size = std::filesystem::file_size(files[i]);
        if (writer.AddFile(entry, source, size, method) != lzh::Status::Ok) {
            std::cerr << files[i] << ": failed\n";
            return 1;
        }
    }
    writer.Finish();
    out.close();
    // Cuts off whatever lies past the writer's end offset. The stream is closed first, so that no
    // buffered bytes reach the file after the cut.
    std::filesystem::resize_file(archive, writer.EndOffset());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "t") == 0) {
        return Test(argv[2]);
    }
    if (argc >= 5 && std::strcmp(argv[1], "c") == 0) {
        // With "c lh5 out.lzh a b" argc is 6, which leaves 2 files starting at argv[4].
        return Create(argv[2], argv[3], argc - 4, argv + 4);
    }
    std::cerr << "usage: lzh_cli t ARCHIVE | lzh_cli c METHOD ARCHIVE FILE...\n";
    return 2;
}
