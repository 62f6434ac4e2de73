// What Kobachi.exe loads at start: the DLLs its import table names. Those
// that only some commands need are delay-loaded (cmake/DelayLoad.cmake) and
// must stay out of the table, or the start pays for them again.

#include "built_program.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The DLL names of the import directory, read from the file, in lower case.
std::vector<std::string> ImportedDlls(const std::wstring& program) {
    std::ifstream file(std::filesystem::path(program), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), {});
    auto at = [&](size_t offset) { return bytes.data() + offset; };
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0));
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(at(dos->e_lfanew));
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    auto fileOffset = [&](DWORD rva) -> size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.Misc.VirtualSize)
                return rva - s.VirtualAddress + s.PointerToRawData;
        }
        return 0;
    };
    DWORD directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    std::vector<std::string> names;
    for (const auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(fileOffset(directory)));
         entry->Name != 0; ++entry) {
        std::string name = at(fileOffset(entry->Name));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST(ProgramImports, DllsThatOnlySomeCommandsNeedAreNotLoadedAtStart) {
    std::vector<std::string> imported = ImportedDlls(BuiltProgram(L"Kobachi.exe"));
    ASSERT_FALSE(imported.empty());
    EXPECT_NE(std::find(imported.begin(), imported.end(), "user32.dll"), imported.end());
    for (const char* delayed :
         {"comctl32.dll", "comdlg32.dll", "wininet.dll", "msimg32.dll", "version.dll",
          "shell32.dll", "shlwapi.dll", "ole32.dll"})
        EXPECT_EQ(std::find(imported.begin(), imported.end(), delayed), imported.end()) << delayed;
}
