// The pictures and the cursor built into Kobachi.exe: sizes, formats, the exact
// background colours that the drawing code makes transparent, the hot spot.

#include "resource_ids.h"
#include "scoped_handle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The null module asks for the running program's path, which is kept up to its last separator.
// With no separator, find_last_of gives npos, which plus 1 wraps to 0, so the bare name remains.
std::wstring BesideThisProgram(const wchar_t* name) {
    wchar_t path[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

struct ResourceBytes {
    const BYTE* data = nullptr;
    DWORD size = 0;
};

class ProgramPictures : public ::testing::Test {
protected:
    // Loading the program as data maps its resources without running its code. If the load fails,
    // googletest skips the test body, so the tests can rely on module_.
    void SetUp() override {
        module_.Reset(LoadLibraryExW(BesideThisProgram(L"Kobachi.exe").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        ASSERT_TRUE(module_);
    }

    // A missing resource gives null data and size 0, which callers must assert on before reading.
    // The bytes lie inside the loaded module, so they are valid only while it stays loaded and are
    // not freed.
    ResourceBytes Find(int id, const wchar_t* type) const {
        HRSRC found = FindResourceW(module_.Get(), MAKEINTRESOURCEW(id), type);
        if (!found)
            return {};
        return {static_cast<const BYTE*>(LockResource(LoadResource(module_.Get(), found))),
                SizeofResource(module_.Get(), found)};
    }

    ScopedModule module_;
};

// A bitmap resource: a 40-byte header and bottom-up rows of pixels.
struct Picture {
    BITMAPINFOHEADER header = {};
    const BYTE* pixels = nullptr;

    // Takes y from the top, though rows are stored from the bottom, each padded to a multiple of 4
    // bytes. In a 16 x 16 picture a row is 48 bytes, so At(2, 0) reads at 15 * 48 + 6 = 726. The
    // bytes there are blue, green, red, hence the reversed order for RGB.
    COLORREF At(int x, int y) const {
        const int rowBytes = (header.biWidth * 3 + 3) / 4 * 4;
        const BYTE* pixel = pixels + (header.biHeight - 1 - y) * rowBytes + x * 3;
        return RGB(pixel[2], pixel[1], pixel[0]);
    }
};

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kMenuGrey = RGB(191, 191, 191);

} // namespace

TEST_F(ProgramPictures, EachPictureHasItsSizeAndBackground) {
    struct Case {
        const char* what;
        int id;
        int size;
        COLORREF background;
    };
    std::vector<Case> cases = {
        {"pin on", IDB_PIN_ON, 16, kLightGrey},
        {"pin off", IDB_PIN_OFF, 16, kLightGrey},
        {"arrow left", IDB_ARROW_LEFT, 16, kLightGrey},
        {"arrow right", IDB_ARROW_RIGHT, 16, kLightGrey},
        {"missing target", IDB_MISSING_TARGET, 32, kLightGrey},
    };
    for (int n = 0; n < IDB_MENU_IMAGE_COUNT; ++n)
        cases.push_back(
            {"menu picture", IDB_MENU_IMAGE_0 + n, 16, n >= 1 && n <= 5 ? kMenuGrey : kLightGrey});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.id));
        const ResourceBytes bytes = Find(c.id, RT_BITMAP);
        // Also stops on a missing resource, whose size is 0, before memcpy reads from null.
        ASSERT_GE(bytes.size, sizeof(BITMAPINFOHEADER));
        Picture picture;
        std::memcpy(&picture.header, bytes.data, sizeof picture.header);
        picture.pixels = bytes.data + sizeof picture.header;
        EXPECT_EQ(picture.header.biWidth, c.size);
        EXPECT_EQ(picture.header.biHeight, c.size);
        ASSERT_EQ(picture.header.biBitCount, 24);
        ASSERT_EQ(picture.header.biCompression, static_cast<DWORD>(BI_RGB));
        // At checks no bounds, so this keeps its reads inside the resource: for size 16, at least
        // 40 + 16 * 48 = 808 bytes.
        ASSERT_GE(bytes.size, sizeof picture.header + c.size * ((c.size * 3 + 3) / 4 * 4));

        int drawn = 0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const COLORREF colour = picture.At(x, y);
                drawn += colour != c.background;
                // The other grey would show as a visible square in the menus.
                EXPECT_NE(colour, c.background == kLightGrey ? kMenuGrey : kLightGrey)
                    << x << "," << y;
            }
        }
        EXPECT_EQ(picture.At(0, 0), c.background) << "the corner is background";
        // Size 16 allows 32 to 224 drawn pixels out of 256.
        EXPECT_GE(drawn, c.size * c.size / 8) << "a picture, not an empty square";
        EXPECT_LE(drawn, c.size * c.size * 7 / 8) << "with background around it";
    }
}

TEST_F(ProgramPictures, HandCursorIsOneBitWithTheHotSpotOnTheFingerTip) {
    const ResourceBytes group = Find(IDC_HAND_CURSOR, RT_GROUP_CURSOR);
    ASSERT_NE(group.data, nullptr);
    // The group only lists the cursor's images; this picks the id of the one that best fits 32 x
    // 32, to be looked up as RT_CURSOR.
    const int id =
        LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group.data), FALSE, 32, 32, LR_MONOCHROME);
    const ResourceBytes image = Find(id, RT_CURSOR);
    // The hot spot takes 4 bytes, the header 40, the two palette colours 8 and each mask 32 rows
    // of 4 bytes, 308 in all.
    ASSERT_GE(image.size, 4 + sizeof(BITMAPINFOHEADER) + 8 + 2 * 128);

    // A cursor image starts with its hot spot, then the masks' header.
    WORD hotSpot[2] = {};
    std::memcpy(hotSpot, image.data, sizeof hotSpot);
    EXPECT_EQ(hotSpot[0], 12);
    EXPECT_EQ(hotSpot[1], 3);
    BITMAPINFOHEADER header = {};
    std::memcpy(&header, image.data + 4, sizeof header);
    EXPECT_EQ(header.biWidth, 32);
    EXPECT_EQ(header.biHeight, 64) << "the XOR and AND masks together";
    EXPECT_EQ(header.biBitCount, 1);

    // The AND mask (after the XOR mask) is 0 where the cursor is drawn.
    const BYTE* andMask = image.data + 4 + header.biSize + 8 + 128;
    auto opaque = [andMask](int x, int y) {
        // Rows run bottom-up and the leftmost pixel is the highest bit, so (12, 3) is bit 0x08 of
        // byte 28 * 4 + 1 = 113.
        return (andMask[(31 - y) * 4 + x / 8] & (0x80 >> (x % 8))) == 0;
    };
    EXPECT_TRUE(opaque(12, 3)) << "the finger tip is part of the picture";
    EXPECT_FALSE(opaque(12, 2)) << "nothing above the tip";
    EXPECT_FALSE(opaque(0, 0));

    // And the system reads it the same way.
    HCURSOR cursor = reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(
        const_cast<BYTE*>(image.data), image.size, FALSE, 0x00030000, 32, 32, LR_MONOCHROME));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 12u);
    EXPECT_EQ(info.yHotspot, 3u);
    // GetIconInfo creates these bitmaps for the caller, who must delete them.
    ScopedBitmap mask(info.hbmMask);
    ScopedBitmap colour(info.hbmColor);
    DestroyCursor(cursor);
}
