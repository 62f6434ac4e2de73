/*
 * Builds an LZH archive in memory. MakeLzhArchive hands each file's bytes to the project's writer
 * through a StringSource, and the writer fills a string stream whose contents are returned.
 */
#include "lzh_fixture.h"

#include "lzh/archive_writer.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace e2e {

namespace {

class StringSource : public lzh::ByteSource {
public:
    explicit StringSource(const std::string& bytes) : bytes_(bytes) {}
    size_t Read(std::uint8_t* data, size_t size) override {
        // Near the end fewer bytes than asked for are given, and after it 0.
        size_t count = std::min(size, bytes_.size() - position_);
        std::memcpy(data, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }
    bool Rewind() override {
        position_ = 0;
        return true;
    }

private:
    // Only a reference: the string must outlive the source.
    const std::string& bytes_;
    size_t position_ = 0;
};

} // namespace

std::string MakeLzhArchive(const std::vector<ArchiveFile>& files) {
    std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
    lzh::ArchiveWriter writer(out);
    for (const ArchiveFile& file : files) {
        lzh::Entry entry;
        entry.path = file.name;
        for (char& c : entry.path) {
            if (c == '\\')
                c = '/';
        }
        entry.attributes = lzh::kAttrArchive;
        // A fixed time keeps the entries independent of when the test runs.
        entry.modifyTime = lzh::FileTimeFromUnix(1700000000);
        StringSource source(file.bytes);
        writer.AddFile(entry, source, file.bytes.size(), lzh::Method::Lh5);
    }
    writer.Finish();
    // Only the bytes up to the writer's end offset belong to the archive.
    return out.str().substr(0, static_cast<size_t>(writer.EndOffset()));
}

} // namespace e2e
