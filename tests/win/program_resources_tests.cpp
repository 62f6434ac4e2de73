// The resources built into Kobachi.exe and update.exe: icon, version and
// manifest.

#include "built_program.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Opens the two built programs as data and looks into their resources without running them. SetUp
// loads the launcher first and the updater second, and module is the first of them. Tests about
// both programs walk the list, those about the launcher use module, and TearDown frees what was
// loaded. The version test goes by the file's path instead, as the version functions take one.
class ProgramResources : public ::testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* name : {L"Kobachi.exe", L"update.exe"}) {
            // The flags map the file for its resources alone: no code of it runs and the DLLs it
            // imports are not loaded.
            HMODULE loaded =
                LoadLibraryExW(BuiltProgram(name).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
            // A failure here skips the test body but not TearDown. The handle joins the list after
            // the check, so TearDown frees just those that loaded.
            ASSERT_NE(loaded, nullptr);
            programs.push_back(loaded);
        }
        module = programs.front();
    }
    void TearDown() override {
        for (HMODULE loaded : programs)
            FreeLibrary(loaded);
    }
    std::string Manifest(HMODULE program) {
        // Number 1 is the resource id under which Windows looks for a program's own manifest.
        HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), RT_MANIFEST);
        if (!found)
            return {};
        const char* text = static_cast<const char*>(LockResource(LoadResource(program, found)));
        // A resource has no terminating NUL, so the length must come from its size.
        return std::string(text, SizeofResource(program, found));
    }
    std::vector<HMODULE> programs; // the launcher, the updater
    HMODULE module = nullptr;      // the launcher
};

} // namespace

// The icon group of both programs (101 in each) holds a frame of its own for
// the small and large icon sizes of 100 % to 250 % and for large views.
TEST_F(ProgramResources, IconHasAFrameForEachScale) {
    for (HMODULE program : programs) {
        for (int size : {16, 20, 24, 32, 40, 48, 256}) {
            SCOPED_TRACE(size);
            HRSRC group = FindResourceW(program, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
            ASSERT_NE(group, nullptr);
            auto* directory = static_cast<BYTE*>(LockResource(LoadResource(program, group)));
            // The group holds a list of frames without their pixels. The lookup picks the id that
            // fits the size best, and that id names the RT_ICON resource with the image.
            int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
            HRSRC image = FindResourceW(program, MAKEINTRESOURCEW(id), RT_ICON);
            ASSERT_NE(image, nullptr);
            auto* bits = static_cast<BYTE*>(LockResource(LoadResource(program, image)));
            HICON icon = CreateIconFromResourceEx(bits, SizeofResource(program, image), TRUE,
                                                  0x00030000, size, size, LR_DEFAULTCOLOR);
            ASSERT_NE(icon, nullptr);
            ICONINFO info = {};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bitmap = {};
            GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
            EXPECT_EQ(bitmap.bmWidth, size) << "a frame of its own, not another one scaled";
            EXPECT_EQ(bitmap.bmHeight, size);
            // GetIconInfo hands out copies of both bitmaps, which the caller must delete apart
            // from the icon. Two programs with seven sizes would otherwise leak 28 bitmaps.
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
}

// Both programs declare that they draw for each monitor's scale, so that
// Windows does not stretch their windows as bitmaps.
TEST_F(ProgramResources, ManifestsDeclarePerMonitorAwareness) {
    for (HMODULE program : programs) {
        std::string manifest = Manifest(program);
        ASSERT_FALSE(manifest.empty());
        // Searching from the ">" to the closing tag matches the element's whole content, so an
        // added or missing value fails.
        EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos)
            << manifest;
        // Windows versions that do not know dpiAwareness go by this older element, so both have to
        // be there.
        EXPECT_NE(manifest.find("WindowsSettings\">true/pm</dpiAware>"), std::string::npos)
            << manifest;
        // The program runs with its caller's rights. Without a stated level, Windows may take a
        // 32-bit program with "update" in its name for an installer and ask for elevation.
        EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    }
}

TEST_F(ProgramResources, VersionStartsAtOneHundredth) {
    std::wstring path = BuiltProgram(L"Kobachi.exe");
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    // The backslash asks for the fixed part of the version block. info points into block, so block
    // must outlive its use.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length));
    // The high word is the major number and the low word the minor, so 1.0 is stored as
    // 0x00010000.
    EXPECT_EQ(HIWORD(info->dwFileVersionMS), 1);
    EXPECT_EQ(LOWORD(info->dwFileVersionMS), 0);
}

TEST_F(ProgramResources, ManifestAsksForCommonControlsSix) {
    std::string manifest = Manifest(module);
    // Without this dependency Windows gives the program the older common controls, which have no
    // visual styles.
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
}

TEST_F(ProgramResources, IconLoadsAtEachSize) {
    for (int size : {16, 20, 24, 32, 40, 48, 256}) {
        HICON icon = static_cast<HICON>(
            LoadImageW(module, MAKEINTRESOURCEW(101), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size << " error " << GetLastError();
        // The icon was loaded without LR_SHARED, so it belongs to the test and must be destroyed.
        if (icon)
            DestroyIcon(icon);
    }
}
