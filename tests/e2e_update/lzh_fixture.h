#pragma once
// Update archives for the tests, made with the project's LZH writer.

#include <string>
#include <vector>

namespace e2e {

struct ArchiveFile {
    std::string name; // folders joined with "/" or "\"
    std::string bytes;
};

// A level-2 LZH archive holding the files, compressed with -lh5-.
std::string MakeLzhArchive(const std::vector<ArchiveFile>& files);

} // namespace e2e
