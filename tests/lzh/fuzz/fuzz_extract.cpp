// libFuzzer target: any bytes as an archive, extracted for real with the
// updater's command line into a folder three levels down a private temporary
// folder. Fails when anything appears outside the destination (on any of the
// levels above it), when a link is made, or when a temporary file is left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "unlha_core.h"

namespace fs = std::filesystem;

namespace {

// The private folder of this process, removed when the fuzzer ends.
class Scratch {
public:
    Scratch()
        : path_(fs::temp_directory_path() / ("kobachi-fuzz-extract-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_ / "a" / "b");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& Root() {
    static const Scratch scratch;
    return scratch.Path();
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
    std::fprintf(stderr, "fuzz_extract: %s: %s\n", what.c_str(), path.c_str());
    std::abort();
}

// A level above the destination holds only what the harness put there.
void ExpectOnly(const fs::path& folder, const std::string& expected) {
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().filename() != expected && item.path().filename() != "in.lzh") {
            Fail("written outside the destination", item.path());
        }
    }
}

// The library's temporary files are "~unlha<n>.tmp"; an archive may name a
// file like that itself only when its bytes hold the text.
bool IsLeftTemporary(const fs::path& path, bool archiveNamesOne) {
    const std::string name = path.filename().string();
    if (archiveNamesOne || name.rfind("~unlha", 0) != 0 || name.size() < 11 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0) {
        return false;
    }
    return name.find_first_not_of("0123456789", 6) == name.size() - 4;
}

void CheckDestination(const fs::path& destination, bool archiveNamesOne) {
    std::error_code ec;
    if (!fs::exists(destination, ec)) {
        return;
    }
    for (auto it = fs::recursive_directory_iterator(destination);
         it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink(ec)) {
            Fail("a link was made", it->path());
        }
        if (IsLeftTemporary(it->path(), archiveNamesOne)) {
            Fail("a temporary file was left", it->path());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& root = Root();
    const fs::path archive = root / "a" / "b" / "in.lzh";
    const fs::path destination = root / "a" / "b" / "dest";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The updater's switches, with a limit that keeps every run quick.
    char output[1024];
    unlha::RunCommandLine("e -a2 -r2 -x1 -l1 -jycn -n1 -gp0 -jl16 \"" + archive.string() + "\" \"" +
                              destination.string() + "/\"",
                          output, sizeof output, nullptr);
    ExpectOnly(root, "a");
    ExpectOnly(root / "a", "b");
    ExpectOnly(root / "a" / "b", "dest");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckDestination(destination, bytes.find("~unlha") != std::string_view::npos);
    std::error_code ec;
    fs::remove_all(destination, ec);
    return 0;
}
