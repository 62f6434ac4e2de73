/*
 * Makes the archives and file contents the tests run on and reads archives back for checking.
 * Sound archives go through the library's own writer, while Level0 and Level2Entry lay out headers
 * byte by byte, so that a test can declare sizes, names or code pages the writer wouldn't produce.
 * Contents come from a size and a seed, which lets a test build its expected data again instead of
 * storing it. ReadArchive turns an archive into members with their data and status, and the
 * remaining helpers handle temporary folders, whole files and shell commands.
 */
#include "test_support.h"

#include <cstring>

#include "lzh/crc16.h"

#include <cstdlib>
#include <fstream>
#include <random>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace lzhtest {

std::filesystem::path FixtureDir() {
    return LZH_FIXTURE_DIR;
}

std::string BombArchive() {
#ifdef _WIN32
    // Under Wine the source tree's path means nothing: the build puts a copy
    // beside the test program.
    wchar_t program[MAX_PATH * 2] = {};
    // A null module handle asks for the path of the running program itself.
    GetModuleFileNameW(nullptr, program, MAX_PATH * 2);
    return ReadFile(std::filesystem::path(program).parent_path() / "bomb_lh5.lzh");
#else
    return ReadFile(FixtureDir() / "bomb_lh5.lzh");
#endif
}

TempDir::TempDir() {
    static int counter = 0;
    std::random_device rd;
    // The counter keeps the folders of one process apart, the random number those of processes
    // running at the same time.
    path_ = std::filesystem::temp_directory_path() /
            ("lzhtest-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // Gives the owner's rights on the top folder back first, in case a test took them away, as
    // removal would fail without them. The error codes keep a failure from throwing out of the
    // destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// A file that can't be opened gives an empty string, the same as an empty file; a test that must
// tell them apart checks for existence itself.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& data) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// The text grows from the front, so for one seed a shorter text is the start of a longer one. The
// last word may be cut to reach the exact size.
std::string TextData(std::size_t size, unsigned seed) {
    static const char* const kWords[] = {
        "archive", "header", "launcher", "update", "folder",   "the",     "of",    "and",  "a",
        "button",  "page",   "icon",     "window", "settings", "Kobachi", "table", "entry"};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < size) {
        s += kWords[rng() % (sizeof kWords / sizeof kWords[0])];
        s += (rng() % 12 == 0) ? "\r\n" : " ";
    }
    s.resize(size);
    return s;
}

std::string RandomData(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (auto& c : s) {
        c = static_cast<char>(rng());
    }
    return s;
}

// Joins chunks of text (20000 to 39999 bytes), code-like bytes (30000) and noise (10000 to 19999)
// in random order. No chunk reaches 40000 bytes, so 65536 bytes span at least two.
std::string MixedData(std::size_t size, unsigned seed) {
    std::string s;
    std::mt19937 rng(seed);
    while (s.size() < size) {
        switch (rng() % 3) {
        case 0:
            s += TextData(20000 + rng() % 20000, rng());
            break;
        case 1: {
            // Opcode-like: small alphabet with repeats at many distances.
            std::string code;
            for (int i = 0; i < 30000; ++i) {
                // The literal holds a zero byte, which is fine because it is indexed as an array
                // of eight and never read as a C string.
                code += static_cast<char>(
                    (rng() % 7 == 0) ? rng() : "\x8B\x45\xFC\x89\xE5\x55\x00\xC3"[rng() % 8]);
            }
            s += code;
            break;
        }
        default:
            s += RandomData(10000 + rng() % 10000, rng());
            break;
        }
    }
    s.resize(size);
    return s;
}

std::size_t StringSource::Read(std::uint8_t* out, std::size_t size) {
    // pos_ never passes the end, so the subtraction can't wrap. The last read may be short, and
    // reads after it return 0.
    const std::size_t n = std::min(size, data_.size() - pos_);
    std::copy(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
              data_.begin() + static_cast<std::ptrdiff_t>(pos_ + n), out);
    pos_ += n;
    return n;
}

// Attributes and time are fixed, so equal members give equal archives. The last byte is the end
// mark; tests that join entries drop it first.
std::string MakeArchive(const std::vector<MemberSpec>& members) {
    std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
    lzh::ArchiveWriter writer(out);
    for (const MemberSpec& m : members) {
        lzh::Entry entry;
        entry.path = m.path;
        entry.attributes = lzh::kAttrArchive;
        entry.modifyTime = lzh::FileTimeFromUnix(1700000000);
        if (m.isDirectory) {
            writer.AddDirectory(entry);
        } else {
            StringSource source(m.data);
            writer.AddFile(entry, source, m.data.size(), m.method);
        }
    }
    writer.Finish();
    // EndOffset is asked only after Finish, and anything the stream holds beyond it is cut off.
    return out.str().substr(0, writer.EndOffset());
}

std::vector<Member> ReadArchive(const std::string& archive, lzh::Status* end) {
    std::istringstream in(archive, std::ios::binary);
    lzh::ArchiveReader reader(in);
    std::vector<Member> members;
    lzh::Status status = reader.Open();
    if (status == lzh::Status::Ok) {
        Member m;
        // A member that fails to extract keeps its status and the loop goes on. Only Next ends it,
        // so `end` receives EndOfArchive for a sound archive and otherwise the error that stopped
        // the reading.
        while ((status = reader.Next(m.entry)) == lzh::Status::Ok) {
            StringSink sink;
            m.status = reader.Extract(m.entry, sink);
            m.data = std::move(sink.bytes);
            members.push_back(m);
        }
    }
    if (end) {
        *end = status;
    }
    return members;
}

// Low byte first: 0x1234 is stored as 34 12. The two bytes must already exist, and bits above the
// sixteenth are lost.
void Put16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    Put16(s, at, v & 0xFFFF);
    Put16(s, at + 2, v >> 16);
}

std::uint16_t Crc(const std::string& s) {
    return lzh::UpdateCrc16(0, reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Level 0: the name field carries the whole path with "\" separators.
std::string Level0(const std::string& method, const std::string& path, const std::string& packed,
                   const std::string& original) {
    // 22 fixed bytes, the path and a two-byte CRC. The size byte leaves out the first two bytes,
    // so "safe.txt" gives 32 - 2 = 30, and a path over 233 bytes would no longer fit in it.
    std::string h(22 + path.size() + 2, '\0');
    h[0] = static_cast<char>(h.size() - 2);
    std::memcpy(&h[2], method.data(), 5);
    Put32(h, 7, static_cast<std::uint32_t>(packed.size()));
    // `original` itself isn't stored; it supplies only the declared size and the CRC, so a test
    // can pair any packed bytes with any claim.
    Put32(h, 11, static_cast<std::uint32_t>(original.size()));
    Put32(h, 15, (44u << 25) | (3u << 21) | (14u << 16) | (12u << 11)); // 2024-03-14 12:00
    h[19] = 0x20;
    h[20] = 0;
    h[21] = static_cast<char>(path.size());
    std::memcpy(&h[22], path.data(), path.size());
    Put16(h, 22 + path.size(), Crc(original));
    // Must come last, since the checksum covers each header byte after the first two. Changing a
    // field later means summing again.
    unsigned sum = 0;
    for (std::size_t i = 2; i < h.size(); ++i) {
        sum += static_cast<unsigned char>(h[i]);
    }
    h[1] = static_cast<char>(sum);
    return h + packed;
}

std::string Level2Entry(const std::vector<std::string>& extensions, const std::string& data) {
    std::string h(26, '\0');
    std::memcpy(&h[2], "-lh0-", 5);
    Put32(h, 7, static_cast<std::uint32_t>(data.size()));
    Put32(h, 11, static_cast<std::uint32_t>(data.size()));
    h[19] = 0x20;
    h[20] = 2;
    Put16(h, 21, Crc(data));
    // Each size field announces the extension that follows it, including that extension's own
    // two-byte field for the next one. With "x.txt" the name extension has 6 bytes: 8 goes to
    // offset 24, the header grows from 26 to 34, and the next field is at 32. The field left at
    // zero ends the chain.
    std::size_t sizeField = 24;
    for (const std::string& extension : extensions) {
        Put16(h, sizeField, static_cast<unsigned>(extension.size() + 2));
        h += extension + std::string(2, '\0');
        sizeField = h.size() - 2;
    }
    // Known only once the extensions are in. The total counts these two bytes but not the data.
    Put16(h, 0, static_cast<unsigned>(h.size()));
    return h + data;
}

std::string NameExtension(const std::string& name) {
    return std::string("\x01", 1) + name;
}

// The name must already be in the bytes of that code page; nothing is converted. Page 65001 is
// 0xFDE9, stored as E9 FD 00 00.
std::string Level2InCodePage(const std::string& name, std::uint32_t codePage) {
    std::string page = std::string("\x46", 1) + std::string(4, '\0');
    Put32(page, 1, codePage);
    return Level2Entry({NameExtension(name), page}, "x");
}

int Shell(const std::string& command) {
    const int r = std::system(command.c_str());
#ifdef _WIN32
    return r;
#else
    // system() returns a wait status, not the exit code: exit code 3 would arrive as 768. A shell
    // ended by a signal gives -1, so it can't pass for success.
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
#endif
}

} // namespace lzhtest
