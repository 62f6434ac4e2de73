// What ships is built to be safe and to leave the build machine behind: ASLR
// with its relocations and DEP marked in the PE header, no debug sections, no
// path of the source or build folder anywhere in the file.

#include "install_folder.h"
#include "release_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace release;

namespace {

// The defaults stand for a file that could not be read as a 32-bit image: valid stays false and
// the rest is zero or empty. Check valid first, since a zero here can also be a real value.
struct PeFacts {
    bool valid = false;
    WORD characteristics = 0;
    WORD dllCharacteristics = 0;
    DWORD relocationSize = 0;
    std::vector<std::string> sections;
};

// Copies each header out of the bytes with memcpy, as the string gives no alignment for a header
// that starts at an arbitrary offset. Each size check comes before the copy it protects.
PeFacts ReadPe(const std::string& bytes) {
    PeFacts facts;
    if (bytes.size() < sizeof(IMAGE_DOS_HEADER))
        return facts;
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, bytes.data(), sizeof dos);
    size_t at = static_cast<size_t>(dos.e_lfanew);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || at + sizeof(IMAGE_NT_HEADERS32) > bytes.size())
        return facts;
    IMAGE_NT_HEADERS32 nt;
    std::memcpy(&nt, bytes.data() + at, sizeof nt);
    // A 64-bit image has another magic and another layout of the optional header, so its fields
    // would be read from the wrong offsets; it counts as not valid.
    if (nt.Signature != IMAGE_NT_SIGNATURE ||
        nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return facts;
    facts.valid = true;
    facts.characteristics = nt.FileHeader.Characteristics;
    facts.dllCharacteristics = nt.OptionalHeader.DllCharacteristics;
    facts.relocationSize = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size;
    // The section table starts right behind the optional header, whose length the file header
    // gives. With the NT headers at 128, an offset of 24 and an optional header of 224 bytes, the
    // first entry is at 376 and the second, 40 bytes on, at 416.
    size_t section =
        at + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
    for (int i = 0; i < nt.FileHeader.NumberOfSections;
         ++i, section += sizeof(IMAGE_SECTION_HEADER)) {
        // A table that runs past the end of the file ends the list early; the facts read so far
        // stay valid.
        if (section + sizeof(IMAGE_SECTION_HEADER) > bytes.size())
            break;
        // A name of exactly eight characters has no terminator in the file; the extra zero byte
        // supplies it.
        char name[IMAGE_SIZEOF_SHORT_NAME + 1] = {};
        std::memcpy(name, bytes.data() + section, IMAGE_SIZEOF_SHORT_NAME);
        facts.sections.push_back(name);
    }
    return facts;
}

// Puts a zero byte after each character, the little-endian UTF-16 form of ASCII text: "C:" becomes
// 43 00 3A 00.
std::string Utf16Bytes(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

class BuiltFile : public ::testing::TestWithParam<const wchar_t*> {};

} // namespace

TEST_P(BuiltFile, HasAslrAndDepAndNoTraceOfTheBuildMachine) {
    std::string bytes = e2e::ReadFileBytes(e2e::TestProgramFolder() + L"\\" + GetParam());
    ASSERT_FALSE(bytes.empty());
    PeFacts pe = ReadPe(bytes);
    ASSERT_TRUE(pe.valid);
    EXPECT_TRUE(pe.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
    EXPECT_TRUE(pe.dllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
    // Without relocations the loader cannot move the image, whatever the flag says.
    EXPECT_FALSE(pe.characteristics & IMAGE_FILE_RELOCS_STRIPPED);
    EXPECT_GT(pe.relocationSize, 0u);
    for (const std::string& name : pe.sections) {
        // Long section names ("/4" into the string table) are the debug sections.
        EXPECT_NE(name.rfind(".debug", 0), 0u) << name;
        EXPECT_NE(name.rfind('/', 0), 0u) << name;
    }
    // A path can get into a program through narrow or wide literals, so both forms of each folder
    // are searched.
    for (const char* folder : {KOBACHI_SOURCE_DIR, KOBACHI_BINARY_DIR}) {
        EXPECT_EQ(bytes.find(folder), std::string::npos) << folder;
        EXPECT_EQ(bytes.find(Utf16Bytes(folder)), std::string::npos) << folder;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedFiles, BuiltFile,
                         ::testing::Values(L"Kobachi.exe", L"update.exe", L"UnLHA32.dll",
                                           L"irf.dll"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& file) {
                             // GoogleTest does not accept a dot in a test name, so only letters
                             // and digits are kept: "UnLHA32.dll" gives "UnLHA32dll".
                             std::wstring name = file.param;
                             std::string id;
                             for (wchar_t c : name)
                                 if (iswalnum(c))
                                     id += static_cast<char>(c);
                             return id;
                         });
