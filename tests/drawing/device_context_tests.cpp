// Off-screen images: size changes, pixel arrays, and the bitmap files they
// save and load, including broken files that must not be trusted.

#include "device_context.h"
#include "scoped_handle.h"
#include "surface_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Painting and reading share this legend, so the colours must stay distinct. Red (200) and blue
// (160) differ in strength, so swapping the two channels of r or b would match no letter.
const Legend kColours = {
    {'r', RGB(200, 0, 0)},     {'g', RGB(0, 180, 0)}, {'b', RGB(0, 0, 160)},
    {'w', RGB(255, 255, 255)}, {'k', RGB(0, 0, 0)},   {'y', RGB(250, 240, 10)},
};

const Rows kPattern = {
    "rgbw",
    "kyrg",
    "bwky",
};

// Names from TempFile are deleted in TearDown, and the folder carries the process id so that test
// programs running side by side stay apart. As a member, screen_ outlives the images that a test
// body makes from it.
class DeviceContext : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"kobachi_drawing_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        // The files go first because RemoveDirectoryW takes away just an empty folder. Deleting a
        // name that was never written fails without effect, so tests may register files they
        // expect not to appear.
        for (const std::wstring& file : written_)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    // Notes the name for deletion but creates no file. The copy returned stays valid when a later
    // call makes written_ grow, which a reference into the vector might not.
    std::wstring TempFile(const std::wstring& name) {
        written_.push_back(folder_ + L"\\" + name);
        return written_.back();
    }

    clsDeviceContext PatternImage() {
        clsDeviceContext image;
        image.Create(screen_.Get(), 4, 3);
        PaintRows(image.hDC, kPattern, kColours);
        return image;
    }

    static std::vector<unsigned char> FileBytes(const std::wstring& name) {
        std::ifstream file(std::filesystem::path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::wstring& name, const std::vector<unsigned char>& bytes) {
        std::ofstream file(std::filesystem::path(name), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    ScopedWindowDc screen_{nullptr};
    std::wstring folder_;
    std::vector<std::wstring> written_;
};

// GetObjectType gives 0 for a handle that names no GDI object. The system may hand a freed value
// out again, so ask soon after the call that should have freed it.
bool IsLiveGdiObject(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

} // namespace

TEST_F(DeviceContext, CreateChangesTheSizeOnlyWhenBothArgumentsAreGiven) {
    clsDeviceContext image = PatternImage();
    // One zero is enough to make Create keep both sizes: the 50 is not taken as a height. Resize
    // differs, since there each zero keeps just its own side.
    image.Create(screen_.Get(), 0, 50);
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.BitCount, 0u) << "Create alone does not describe the bitmap";
    // BitCount turns from 0 to a positive number across this call, so code that needs the depth
    // has to call Revaluation first. The exact values depend on the display, hence the loose
    // checks.
    image.Revaluation();
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_GT(image.BitCount, 0u);
    EXPECT_GT(image.WidthBytes, 0);
}

TEST_F(DeviceContext, ResizeKeepsTheImageAtTheTopLeft) {
    struct Case {
        LONG width, height;
        LONG expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {6, 5, 6, 5}, // grow
        {2, 2, 2, 2}, // crop right and bottom
        {0, 5, 4, 5}, // zero keeps the width
        {6, 0, 6, 3}, // zero keeps the height
        {0, 0, 4, 3}, // both kept
    };
    for (const Case& c : cases) {
        clsDeviceContext image = PatternImage();
        // Saved before the call because Resize puts a new bitmap in hBit. That holds even for {0,
        // 0}, where the size stays and the old handle must still be dead afterwards.
        HBITMAP before = image.hBit;
        EXPECT_TRUE(image.Resize(c.width, c.height));
        EXPECT_EQ(image.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(image.height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_FALSE(IsLiveGdiObject(before)) << "the old bitmap is freed";
        // Compares the part that the old and new image share. Growing to 6 by 5 checks the full
        // pattern and leaves the new area open; cropping to 2 by 2 checks "rg" over "ky".
        const int keptWidth = std::min<LONG>(4, c.expectedWidth);
        const int keptHeight = std::min<LONG>(3, c.expectedHeight);
        Rows kept;
        for (int y = 0; y < keptHeight; ++y)
            kept.push_back(kPattern[y].substr(0, keptWidth));
        EXPECT_EQ(ReadRows(image.hDC, 0, 0, keptWidth, keptHeight, kColours), kept)
            << c.width << "x" << c.height;
    }
}

TEST_F(DeviceContext, CopyMakesAnIndependentImageOfTheGivenSize) {
    clsDeviceContext image = PatternImage();
    clsDeviceContext same = image.Copy(0, 0);
    clsDeviceContext wider = image.Copy(6, 0);
    EXPECT_EQ(same.hWinDc, image.hWinDc);
    EXPECT_NE(same.hDC, image.hDC);
    EXPECT_EQ(same.width, 4);
    EXPECT_EQ(wider.width, 6);
    EXPECT_EQ(wider.height, 3);
    EXPECT_EQ(ReadRows(same.hDC, 0, 0, 4, 3, kColours), kPattern);
    EXPECT_EQ(ReadRows(wider.hDC, 0, 0, 4, 3, kColours), kPattern);
}

TEST_F(DeviceContext, GetBitsGivesBottomUpRowsAndANewSurface) {
    clsDeviceContext image = PatternImage();
    // GetBits replaces the image's hDC, so a handle fetched earlier must not be used after it. The
    // picture itself has to survive the exchange.
    HDC before = image.hDC;
    std::vector<DWORD> bits = image.GetBits();
    ASSERT_EQ(bits.size(), 12u);
    EXPECT_NE(image.hDC, before);
    // Row 0 (the top) is the last row of the array; blue is the low byte.
    EXPECT_EQ(bits[(3 - 1 - 0) * 4 + 0], 0x00C80000u); // r at (0, 0)
    // The index is (height - 1 - y) * width + x, here 2 * 4 + 2 = 10. Entries are laid out as
    // 0x00RRGGBB, the reverse of a COLORREF, so blue 160 appears as A0 in the lowest byte.
    EXPECT_EQ(bits[(3 - 1 - 0) * 4 + 2], 0x000000A0u); // b at (2, 0)
    EXPECT_EQ(bits[(3 - 1 - 2) * 4 + 3], 0x00FAF00Au); // y at (3, 2)
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 4, 3, kColours), kPattern);

    // Zeros stand for the image's own size here. Writing back the array from GetBits must change
    // nothing, which ties the row order of both methods together.
    image.SetBits(bits, 0, 0);
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 4, 3, kColours), kPattern);

    std::vector<DWORD> white(12, 0x00FFFFFF);
    white[(3 - 1 - 1) * 4 + 1] = 0x00000000; // k at (1, 1)
    image.SetBits(white, 0, 0);
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 4, 3, kColours), (Rows{"wwww", "wkww", "wwww"}));
}

TEST_F(DeviceContext, SetBitsIgnoresAnArrayTooShortForTheImage) {
    clsDeviceContext image = PatternImage();
    // A 4 by 3 image needs 12 entries and this has 11. The array is refused as a whole: even the
    // rows it could fill completely keep the pattern.
    std::vector<DWORD> tooShort(11, 0x00FFFFFF);
    image.SetBits(tooShort, 4, 3);
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 4, 3, kColours), kPattern);
}

TEST_F(DeviceContext, DestroyFreesBothHandlesOnce) {
    clsDeviceContext image = PatternImage();
    HDC surface = image.hDC;
    HBITMAP bitmap = image.hBit;
    image.Destroy();
    EXPECT_FALSE(IsLiveGdiObject(surface));
    EXPECT_FALSE(IsLiveGdiObject(bitmap));
    EXPECT_EQ(image.width, 4) << "the size stays for a later Create";
    // A handle given out again by the system must survive a second Destroy.
    HBRUSH other = CreateSolidBrush(RGB(1, 2, 3));
    image.Destroy();
    EXPECT_TRUE(IsLiveGdiObject(other));
    DeleteObject(other);
}

TEST_F(DeviceContext, DeleteKeepsTheBitmap) {
    clsDeviceContext image = PatternImage();
    HBITMAP bitmap = image.hBit;
    // After Destroy such a handle is dead; after Delete it still names a live object, so the two
    // calls are not interchangeable.
    image.Delete();
    EXPECT_TRUE(IsLiveGdiObject(bitmap));
}

TEST_F(DeviceContext, SavePictureWritesTheExactFileLayout) {
    clsDeviceContext image;
    image.Create(screen_.Get(), 3, 2);
    PaintRows(image.hDC, {"rgb", "wky"}, kColours);
    const std::wstring name = TempFile(L"three_by_two.bmp");
    ASSERT_TRUE(image.SavePicture(name, 24));

    // Three pixels take 9 bytes and are padded to 12, so two rows make 24 bytes and the file 54 +
    // 24 = 78. Pixels are stored blue first, which is why y, RGB(250, 240, 10), reads 10, 240,
    // 250.
    const std::vector<unsigned char> expected = {
        'B', 'M', 78,  0, 0,   0, 0,   0,   0,   0, 54, 0, 0, 0, // file header
        40,  0,   0,   0, 3,   0, 0,   0,   2,   0, 0,  0, 1, 0,
        24,  0,                           // size, width, height, planes, depth
        0,   0,   0,   0, 24,  0, 0,   0, // compression, image size
        0,   0,   0,   0, 0,   0, 0,   0,   0,   0, 0,  0, 0, 0,
        0,   0,                                            // resolutions and colour counts
        255, 255, 255, 0, 0,   0, 10,  240, 250, 0, 0,  0, // bottom row "wky", padded
        0,   0,   200, 0, 180, 0, 160, 0,   0,   0, 0,  0, // top row "rgb", padded
    };
    EXPECT_EQ(FileBytes(name), expected);
}

TEST_F(DeviceContext, SavedIconStripsHaveThreeThousandBytesPerIcon) {
    for (int icons : {1, 3}) {
        clsDeviceContext strip;
        strip.Create(screen_.Get(), 32 * icons, 32);
        const std::wstring name = TempFile(L"strip" + std::to_wstring(icons) + L".bmp");
        ASSERT_TRUE(strip.SavePicture(name, 24));
        // A row of one icon is 32 * 3 = 96 bytes, a multiple of 4, so no padding is added. That
        // makes 96 * 32 = 3072 per icon, and three icons give 54 + 9216 = 9270 bytes.
        EXPECT_EQ(FileBytes(name).size(), 54u + 3072u * icons);
    }
}

TEST_F(DeviceContext, SavePictureRefusesWhatItCannotWrite) {
    clsDeviceContext image = PatternImage();
    for (LONG depth : {1, 4, 8}) {
        const std::wstring name = TempFile(L"depth" + std::to_wstring(depth) + L".bmp");
        EXPECT_FALSE(image.SavePicture(name, depth)) << depth;
        EXPECT_EQ(GetFileAttributesW(name.c_str()), INVALID_FILE_ATTRIBUTES) << depth;
    }
    EXPECT_FALSE(image.SavePicture(folder_ + L"\\missing folder\\x.bmp", 24));
}

TEST_F(DeviceContext, SavedPicturesReadBackUnchangedByBothReaders) {
    clsDeviceContext original;
    original.Create(screen_.Get(), 5, 3); // 15-byte rows: padding in every row
    PaintRows(original.hDC, {"rgbwk", "ykrgb", "wwkyr"}, kColours);
    const std::vector<DWORD> pixels = original.GetBits();
    const std::wstring name = TempFile(L"round_trip.bmp");
    ASSERT_TRUE(original.SavePicture(name, 24));

    clsDeviceContext own;
    own.Create(screen_.Get(), 0, 0);
    EXPECT_TRUE(own.LoadPicture(name));
    EXPECT_EQ(own.width, 5);
    EXPECT_EQ(own.height, 3);
    EXPECT_EQ(own.GetBits(), pixels);

    // A second object, so nothing that LoadPicture set up can help LoadPictureEX to pass. Both
    // must match the pixels taken before saving.
    clsDeviceContext system;
    system.Create(screen_.Get(), 0, 0);
    EXPECT_TRUE(system.LoadPictureEX(name));
    EXPECT_EQ(system.width, 5);
    EXPECT_EQ(system.height, 3);
    EXPECT_EQ(system.GetBits(), pixels);
}

namespace {

// A bitmap file of the given depth and header fields; the pixel bytes follow
// any colour table directly, whatever the pixel offset field says.
struct FileFields {
    int32_t width = 2;
    int32_t height = 2;
    uint16_t depth = 24;
    uint32_t compression = 0;
    uint32_t colours = 0;
    // Wider than the 32-bit field in the file, so -1 can mean "not set" while every offset the
    // field can hold, 0 included, stays possible.
    int64_t pixelOffset = -1; // -1: the true offset
};

// Stores the lowest byte first, as bitmap files need: 2835 is 0x0B13 and becomes 19, 11, 0, 0. The
// caller must keep at + size within the vector and size at 4 or less, since neither is checked.
void Put(std::vector<unsigned char>& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

std::vector<unsigned char> BitmapBytes(const FileFields& fields,
                                       const std::vector<unsigned char>& table,
                                       const std::vector<unsigned char>& pixels) {
    const size_t pixelsAt = 54 + table.size();
    // The vector starts as zeros, and header fields not written below keep that value, among them
    // the image size at byte 34 and the resolutions at 38 and 42.
    std::vector<unsigned char> bytes(pixelsAt + pixels.size());
    const uint32_t offset =
        static_cast<uint32_t>(fields.pixelOffset >= 0 ? fields.pixelOffset : pixelsAt);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    Put(bytes, 10, offset, 4);
    Put(bytes, 14, 40, 4);
    Put(bytes, 18, static_cast<uint32_t>(fields.width), 4);
    Put(bytes, 22, static_cast<uint32_t>(fields.height), 4);
    Put(bytes, 26, 1, 2);
    Put(bytes, 28, fields.depth, 2);
    Put(bytes, 30, fields.compression, 4);
    Put(bytes, 46, fields.colours, 4);
    std::copy(table.begin(), table.end(), bytes.begin() + 54);
    std::copy(pixels.begin(), pixels.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pixelsAt));
    return bytes;
}

} // namespace

TEST_F(DeviceContext, LoadPictureReadsEightAndThirtyTwoBitFiles) {
    // 8 bits: a two-colour table (red, blue) and rows padded to 4 bytes.
    const std::vector<unsigned char> table = {0, 0, 200, 0, 160, 0, 0, 0};
    // Table entries are blue, green, red, unused, so index 0 is red and 1 is blue. The first four
    // pixel bytes are the bottom row, 1, 1, 0 plus padding, which reads "bbr"; the top row 0, 0, 1
    // reads "rrb".
    const std::vector<unsigned char> eightBit = BitmapBytes(
        {.width = 3, .height = 2, .depth = 8, .colours = 2}, table, {1, 1, 0, 0, 0, 0, 1, 0});
    // 32 bits: blue, green, red, unused.
    const std::vector<unsigned char> thirtyTwoBit = BitmapBytes(
        {.width = 3, .height = 1, .depth = 32}, {}, {160, 0, 0, 0, 0, 180, 0, 0, 0, 0, 200, 0});

    const std::wstring eightName = TempFile(L"eight.bmp");
    const std::wstring thirtyTwoName = TempFile(L"thirty_two.bmp");
    WriteBytes(eightName, eightBit);
    WriteBytes(thirtyTwoName, thirtyTwoBit);

    clsDeviceContext image;
    image.Create(screen_.Get(), 0, 0);
    ASSERT_TRUE(image.LoadPicture(eightName));
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 3, 2, kColours), (Rows{"rrb", "bbr"}));
    ASSERT_TRUE(image.LoadPicture(thirtyTwoName));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(ReadRows(image.hDC, 0, 0, 3, 1, kColours), (Rows{"bgr"}));
}

TEST_F(DeviceContext, SavePictureKeepsTheResolutionOfTheLastFileRead) {
    // Two 24-bit pixels are 6 bytes plus 2 of padding, so the file has 54 + 16 = 70 bytes. The
    // padding is zero because the saved bytes are compared with padding included.
    std::vector<unsigned char> bytes =
        BitmapBytes({}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    Put(bytes, 38, 2835, 4); // 72 pixels per inch, horizontally
    Put(bytes, 42, 3780, 4); // 96 vertically
    const std::wstring read = TempFile(L"resolution.bmp");
    WriteBytes(read, bytes);
    clsDeviceContext image;
    image.Create(screen_.Get(), 0, 0);
    ASSERT_TRUE(image.LoadPicture(read));
    const std::wstring saved = TempFile(L"resolution_saved.bmp");
    ASSERT_TRUE(image.SavePicture(saved, 24));
    const std::vector<unsigned char> written = FileBytes(saved);
    // An assertion, not an expectation, because the iterator sums below would run past the end of
    // a shorter file.
    ASSERT_EQ(written.size(), 70u);
    EXPECT_EQ(std::vector<unsigned char>(written.begin() + 38, written.begin() + 46),
              std::vector<unsigned char>(bytes.begin() + 38, bytes.begin() + 46));
    EXPECT_EQ(std::vector<unsigned char>(written.begin() + 54, written.end()),
              std::vector<unsigned char>(bytes.begin() + 54, bytes.end()));
}

TEST_F(DeviceContext, LoadPictureLeavesAnEmptyImageForABrokenFile) {
    const std::vector<unsigned char> pixels(16, 0x55); // two 24-bit rows of 2 pixels, padded
    const std::vector<unsigned char> good = BitmapBytes({}, {}, pixels);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> notBm = good;
    notBm[0] = 'X';
    std::vector<unsigned char> smallHeader = good;
    Put(smallHeader, 14, 12, 4);
    // Several sizes aim at 32-bit arithmetic. A height of 0x40000000 with rows of 8 bytes gives
    // 2^33, which wraps to 0 and would seem to fit; 30000 by 30000 needs 2,700,000,000 bytes, past
    // the signed limit; an offset of 0x7FFFFFF0 plus 16 bytes of pixels passes it too. Eight bits
    // with a colour count of 0 means 256 entries, a table of 1024 bytes. Cutting one byte removes
    // mere padding and is still refused.
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"file header only", std::vector<unsigned char>(good.begin(), good.begin() + 14)},
        {"headers cut short", std::vector<unsigned char>(good.begin(), good.begin() + 50)},
        {"pixel data cut short", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"not a bitmap file", notBm},
        {"core header", smallHeader},
        {"negative width", BitmapBytes({.width = -2}, {}, pixels)},
        {"negative height (top-down)", BitmapBytes({.height = -2}, {}, pixels)},
        {"zero width", BitmapBytes({.width = 0}, {}, pixels)},
        {"huge width", BitmapBytes({.width = 0x7FFFFFFF}, {}, pixels)},
        {"huge height", BitmapBytes({.height = 0x40000000}, {}, pixels)},
        {"huge in both", BitmapBytes({.width = 30000, .height = 30000}, {}, pixels)},
        {"1 bit", BitmapBytes({.depth = 1}, std::vector<unsigned char>(8), pixels)},
        {"4 bits", BitmapBytes({.depth = 4}, std::vector<unsigned char>(64), pixels)},
        {"12 bits", BitmapBytes({.depth = 12}, {}, pixels)},
        {"run-length compressed", BitmapBytes({.depth = 8, .compression = BI_RLE8},
                                              std::vector<unsigned char>(1024), pixels)},
        {"bit fields", BitmapBytes({.compression = BI_BITFIELDS}, {}, pixels)},
        {"colour table of 257 entries",
         BitmapBytes({.depth = 8, .colours = 257}, std::vector<unsigned char>(1028), pixels)},
        {"8 bits without its colour table", BitmapBytes({.depth = 8}, {}, pixels)},
        {"pixel offset inside the headers", BitmapBytes({.pixelOffset = 20}, {}, pixels)},
        {"pixel offset beyond the end", BitmapBytes({.pixelOffset = 0x7FFFFFF0}, {}, pixels)},
    };
    for (const Case& c : cases) {
        const std::wstring name = TempFile(L"broken.bmp");
        WriteBytes(name, c.bytes);
        // Starts from a filled 4 by 3 image, so the zeros below show that a failed load drops the
        // old picture as well as refusing the new one.
        clsDeviceContext image = PatternImage();
        EXPECT_FALSE(image.LoadPicture(name)) << c.what;
        EXPECT_EQ(image.width, 0) << c.what;
        EXPECT_EQ(image.height, 0) << c.what;
        EXPECT_EQ(image.hBit, nullptr) << c.what;
        EXPECT_NE(image.hDC, nullptr) << c.what << ": a surface to draw on harmlessly";
        // Each round uses the same name, so it is taken off the list and deleted at once. The
        // local name is a copy and stays usable after pop_back.
        written_.pop_back();
        DeleteFileW(name.c_str());
    }
}

TEST_F(DeviceContext, LoadingAMissingFileGivesSizeZero) {
    for (bool systemReader : {false, true}) {
        clsDeviceContext image = PatternImage();
        const std::wstring name = folder_ + L"\\missing.bmp";
        EXPECT_FALSE(systemReader ? image.LoadPictureEX(name) : image.LoadPicture(name));
        EXPECT_EQ(image.width, 0) << systemReader;
        EXPECT_EQ(image.height, 0) << systemReader;
        EXPECT_EQ(image.BitCount, 0u) << systemReader;
        // A later Resize gives a fresh bitmap of the size asked for.
        image.Resize(8, 4);
        // The failed load left no old size for a zero argument to keep, which is why both sides
        // are given to Resize.
        EXPECT_EQ(image.width, 8) << systemReader;
        EXPECT_EQ(image.height, 4) << systemReader;
    }
}
