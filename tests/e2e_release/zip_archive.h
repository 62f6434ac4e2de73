#pragma once
// Reads a zip archive (stored or deflated members) the way an unpacker does:
// the central directory, then each member's data.

#include <string>
#include <vector>

namespace release {

struct ZipMember {
    std::string name; // as stored, "/" between folders; folders end with "/"
    bool isFolder = false;
    std::string data;
};

// The members in archive order; empty when the archive cannot be read. A
// member that fails its CRC or cannot be inflated makes the whole read fail.
std::vector<ZipMember> ReadZip(const std::string& archive);

// Writes the members under `folder` (folders made, "/" as "\").
bool UnpackZip(const std::vector<ZipMember>& members, const std::wstring& folder);

} // namespace release
