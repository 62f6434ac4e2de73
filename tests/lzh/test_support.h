#pragma once
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "lzh/archive_reader.h"
#include "lzh/archive_writer.h"

namespace lzhtest {

std::filesystem::path FixtureDir();

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& data);

// Deterministic test data.
std::string TextData(std::size_t size, unsigned seed);
std::string RandomData(std::size_t size, unsigned seed);
// Text, a machine-code-like part and random bytes, in turns.
std::string MixedData(std::size_t size, unsigned seed);

class StringSink : public lzh::ByteSink {
public:
    bool Write(const std::uint8_t* data, std::size_t size) override {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    }
    std::string bytes;
};

class StringSource : public lzh::ByteSource {
public:
    explicit StringSource(std::string data) : data_(std::move(data)) {}
    std::size_t Read(std::uint8_t* out, std::size_t size) override;
    bool Rewind() override {
        pos_ = 0;
        return true;
    }

private:
    std::string data_;
    std::size_t pos_ = 0;
};

struct MemberSpec {
    std::string path; // archive bytes, '/' separated
    std::string data;
    lzh::Method method = lzh::Method::Lh5;
    bool isDirectory = false;
};

// MSB-first bit writer for hand-made compressed streams.
class Bits {
public:
    Bits& Put(int n, unsigned v) {
        for (int i = n - 1; i >= 0; --i) {
            acc_ = static_cast<unsigned char>((acc_ << 1) | ((v >> i) & 1));
            if (++count_ == 8) {
                out_ += static_cast<char>(acc_);
                acc_ = 0;
                count_ = 0;
            }
        }
        return *this;
    }
    // The bits written, then 8 zero bytes.
    std::string Bytes() const {
        std::string s = out_;
        if (count_) {
            s += static_cast<char>(acc_ << (8 - count_));
        }
        return s + std::string(8, '\0');
    }

private:
    std::string out_;
    unsigned char acc_ = 0;
    int count_ = 0;
};

// Builds a level-2 archive in memory with our writer.
std::string MakeArchive(const std::vector<MemberSpec>& members);

struct Member {
    lzh::Entry entry;
    std::string data;
    lzh::Status status = lzh::Status::Ok;
};

// Reads every entry and its data; `end` gives the status that ended the walk.
std::vector<Member> ReadArchive(const std::string& archive, lzh::Status* end = nullptr);

void Put16(std::string& s, std::size_t at, unsigned v);
void Put32(std::string& s, std::size_t at, std::uint32_t v);
std::uint16_t Crc(const std::string& s);
// A level-0 header for `path` (raw bytes, "\\" separators) followed by `packed`;
// sizes and CRC describe `original`.
std::string Level0(const std::string& method, const std::string& path, const std::string& packed,
                   const std::string& original);

// A stored level-2 entry with the given extended headers (each its type byte
// and body), `data` following.
std::string Level2Entry(const std::vector<std::string>& extensions, const std::string& data);
// The 0x01 extended header of a file name.
std::string NameExtension(const std::string& name);
// A level-2 entry of one byte named by `name` in the code page of a 0x46 header.
std::string Level2InCodePage(const std::string& name, std::uint32_t codePage);

// The 26 KB -lh5- archive whose one entry declares (and whose codes would
// produce) 68.7 GB; made by fixtures/make_bomb.py.
std::string BombArchive();

// Runs a shell command; returns its exit status.
int Shell(const std::string& command);

} // namespace lzhtest
