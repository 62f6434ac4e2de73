// libFuzzer target: any bytes as an archive through the header reader, the
// decoders and the extraction path checks.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "lzh/archive_reader.h"
#include "lzh/sjis.h"
#include "name_rules.h"
#include "platform.h"

namespace {

// Caps the output of one input so that each run stays quick.
class BoundedSink : public lzh::ByteSink {
public:
    bool Write(const std::uint8_t*, std::size_t size) override {
        total_ += size;
        return total_ < (std::size_t{8} << 20);
    }

private:
    std::size_t total_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    lzh::ArchiveReader reader(in);
    if (reader.Open() != lzh::Status::Ok) {
        return 0;
    }
    lzh::Entry entry;
    for (int i = 0; i < 64 && reader.Next(entry) == lzh::Status::Ok; ++i) {
        const bool multibyte = entry.codePage != 65001;
        if (const auto name = unlha::platform::DecodeArchiveName(entry.path, entry.codePage)) {
            unlha::CheckEntryPath(*name);
        }
        unlha::WildcardMatch("*.t?t", entry.path, multibyte);
        lzh::SplitPath(entry.path);
        BoundedSink sink;
        reader.Extract(entry, sink);
    }
    return 0;
}
