// Bitmaps from the executable's resources and from files: lookup order, resizing on load, the
// resource services and GetObjectA.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/LastError.h"
#include "tests/gdi/BmpWriter.h"
#include "tests/support/TempFolder.h"

namespace lumo {

namespace {

// A 2 x 2 8-bit bitmap whose pixel indices all equal fill.
TBmpLayout Solid(uint8_t fill, int32_t width = 2, int32_t height = 2) {
    TBmpLayout s;
    s.Width = width;
    s.Height = height;
    s.BitCount = 8;
    s.ClrUsed = 2;
    s.Colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // At width 2 each stored row is two indices and two padding bytes. The tests expect Indices()
    // without that padding, so four values for a 2 x 2 bitmap.
    s.Bits = PackRows(width, height, 8, false, [&](int32_t, int32_t) { return fill; });
    return s;
}

// Registered resources outlive a single test, so they are cleared both before and after each one.
// The temporary folder belongs to the fixture object and is new for every test.
class LoadImageTest : public testing::Test {
protected:
    void SetUp() override {
        ClearBitmapResources();
        // A fatal failure in SetUp keeps the test body from running without a folder to write to.
        ASSERT_TRUE(FDir.Made());
    }
    void TearDown() override { ClearBitmapResources(); }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = FDir.File(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test opens the returned path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    TTempFolder FDir{"lumogdi-"};
};

constexpr UINT FromFile = LR_CREATEDIBSECTION | LR_LOADFROMFILE;

TEST_F(LoadImageTest, ResourceComesBeforeFileOfTheSameName) {
    const std::string path = WriteFile("image.bmp", BmpFile(Solid(0)));
    // The resource is registered under the file's full path so that one name fits both lookups;
    // fill 1 against fill 0 shows which of them answered.
    RegisterBitmapResource(path, PackedDib(Solid(1)));

    HBITMAP resource = LoadImageA(GetModuleHandleA(nullptr), path.c_str(), IMAGE_BITMAP, 0, 0,
                                  LR_CREATEDIBSECTION);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->Indices(), std::vector<uint8_t>(4, 1));
    // The null instance and LR_LOADFROMFILE send the same name to the file, even though the
    // resource is still registered.
    HBITMAP file = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, FromFile);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Indices(), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(DeleteObject(resource), TRUE);
    EXPECT_EQ(DeleteObject(file), TRUE);

    // Without the resource, the module lookup fails and only the file path loads.
    ClearBitmapResources();
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), path.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);
}

TEST_F(LoadImageTest, FailuresGiveNull) {
    const std::string good = WriteFile("good.bmp", BmpFile(Solid(0)));
    // The last stored row is two pixels and two padding bytes, so removing three bytes takes the
    // padding and one pixel.
    std::vector<uint8_t> broken = BmpFile(Solid(0));
    broken.resize(broken.size() - 3); // the last row may lack its padding, not its pixels
    const std::string bad = WriteFile("bad.bmp", broken);
    // A resource holds a packed DIB, so the 14-byte file header is left out.
    RegisterBitmapResource("BROKEN", std::vector<uint8_t>(broken.begin() + 14, broken.end()));
    HMODULE self = GetModuleHandleA(nullptr);

    // Each failure keeps its reason as the last-error value, a refused bitmap the decoder's.
    const DWORD cut = ERROR_BMP_REFUSED | static_cast<DWORD>(TBmpStatus::Truncated);
    const DWORD tooLarge = ERROR_BMP_REFUSED | static_cast<DWORD>(TBmpStatus::TooLarge);
    const std::string missing = FDir.File("missing.bmp");
    const std::string folder = FDir.Path().string();
    struct {
        HINSTANCE Instance;
        const char* Name;
        UINT Type;
        // Used for both width and height in the call below, so 100000 asks for 10^10 pixels from a
        // file that is itself valid.
        int Cx;
        UINT Flags;
        DWORD Error;
    } const cases[] = {
        {nullptr, missing.c_str(), IMAGE_BITMAP, 0, FromFile, ERROR_FILE_NOT_FOUND},
        {nullptr, folder.c_str(), IMAGE_BITMAP, 0, FromFile, ERROR_READ_FAULT}, // a folder
        {nullptr, bad.c_str(), IMAGE_BITMAP, 0, FromFile, cut},
        {self, "BROKEN", IMAGE_BITMAP, 0, 0, cut},
        {self, "NOSUCH", IMAGE_BITMAP, 0, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {nullptr, good.c_str(), 1 /* icon */, 0, FromFile, ERROR_INVALID_PARAMETER},
        {nullptr, good.c_str(), IMAGE_BITMAP, -1, FromFile, ERROR_INVALID_PARAMETER},
        {nullptr, nullptr, IMAGE_BITMAP, 0, FromFile, ERROR_INVALID_PARAMETER},
        {nullptr, good.c_str(), IMAGE_BITMAP, 100000, FromFile, tooLarge},
    };
    for (const auto& c : cases) {
        // The null-name case needs a substitute text, since the trace takes a C string.
        SCOPED_TRACE(c.Name != nullptr ? c.Name : "(null)");
        // Reset for each case, or an error left by the previous one could satisfy the check.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(LoadImageA(c.Instance, c.Name, c.Type, c.Cx, c.Cx, c.Flags), nullptr);
        EXPECT_EQ(GetLastError(), c.Error) << LastErrorText(GetLastError());
    }
    // The text must come from the decoder status inside the combined value, not from a general
    // message for refused bitmaps.
    EXPECT_EQ(LastErrorText(cut), "data ends too soon");
}

TEST_F(LoadImageTest, NonZeroSizeResizesByNearestNeighbour) {
    // 2 x 2: indices 0 1 / 2 3 (top-down), four colours.
    TBmpLayout layout = Solid(0);
    // The indices go up to 3, so the two-entry table of Solid has to grow.
    layout.ClrUsed = 4;
    layout.Colors = {{0, 0, 0, 0}, {1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}};
    layout.Bits =
        PackRows(2, 2, 8, false, [](int32_t x, int32_t y) { return uint32_t(x + 2 * y); });
    const std::string path = WriteFile("quad.bmp", BmpFile(layout));

    HBITMAP big = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 4, 0, FromFile);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Width(), 4);
    EXPECT_EQ(big->Height(), 2); // 0 keeps the bitmap's own height
    EXPECT_EQ(big->BitCount(), 8);
    EXPECT_EQ(big->Colors().size(), 4u);
    // Each column is doubled and the rows are kept: 0 1 becomes 0 0 1 1, and 2 3 becomes 2 2 3 3.
    // Nearest neighbour never blends, so no new index appears.
    EXPECT_EQ(big->Indices(), (std::vector<uint8_t>{0, 0, 1, 1, 2, 2, 3, 3}));
    BITMAP record;
    // The record must describe the resized bitmap, not the 2 x 2 one in the file.
    ASSERT_EQ(GetObjectA(big, sizeof record, &record), int(sizeof record));
    EXPECT_EQ(record.bmWidth, 4);
    EXPECT_EQ(record.bmHeight, 2);

    HBITMAP small = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 1, 1, FromFile);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Indices(), std::vector<uint8_t>{0});
    DeleteObject(big);
    DeleteObject(small);
}

TEST_F(LoadImageTest, ResourceServices) {
    const std::vector<uint8_t> dib = PackedDib(Solid(1));
    RegisterBitmapResource("Back2.bmp", dib);
    // A resource with a number is registered as "#" and its decimal digits, which is how
    // MAKEINTRESOURCEA(7) finds it below.
    RegisterBitmapResource("#7", dib);
    HMODULE self = GetModuleHandleA(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);

    HRSRC found = FindResourceA(nullptr, "BACK2.BMP", RT_BITMAP); // names ignore case
    ASSERT_NE(found, nullptr);
    // A null module and the program's own handle reach the same resource, so the handles must be
    // equal.
    EXPECT_EQ(FindResourceA(self, "back2.bmp", RT_BITMAP), found);
    EXPECT_NE(FindResourceA(self, MAKEINTRESOURCEA(7), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceA(self, "back2.bmp", MAKEINTRESOURCEA(3)), nullptr); // not RT_BITMAP
    EXPECT_EQ(FindResourceA(self, "missing", RT_BITMAP), nullptr);
    // The address of a local variable serves as a non-null handle that belongs to no module.
    EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(&found), "back2.bmp", RT_BITMAP), nullptr);

    HGLOBAL loaded = LoadResource(nullptr, found);
    ASSERT_NE(loaded, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    // Checked against the registered length before the comparison below reads that many bytes
    // through the pointer.
    EXPECT_EQ(SizeofResource(self, found), dib.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + dib.size()), dib);

    ClearBitmapResources();
    // found still has its old value but its resource is gone, so each service has to recognise the
    // stale handle and report failure.
    EXPECT_EQ(LoadResource(nullptr, found), nullptr);
    EXPECT_EQ(LockResource(found), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), 0u);
}

TEST_F(LoadImageTest, GetObjectReportsTheOwnDepth) {
    struct TCase {
        uint16_t Bits;
        // Rounded up from the bits of five pixels: at 16 bits 80 bits need three words, 12 bytes,
        // and at 24 bits 120 bits need four, 16 bytes.
        int32_t WidthBytes; // width 5, rows in 32-bit words
    };
    for (const TCase& c :
         {TCase{1, 4}, TCase{4, 4}, TCase{8, 8}, TCase{16, 12}, TCase{24, 16}, TCase{32, 20}}) {
        TBmpLayout layout;
        layout.Width = 5;
        layout.Height = -3; // top-down: the height is still reported positive
        layout.BitCount = c.Bits;
        // ClrUsed stays 0, which stands for a full table, so 2, 16 or 256 entries must be present.
        // Deeper bitmaps have none.
        if (c.Bits <= 8)
            layout.Colors.resize(size_t{1} << c.Bits);
        layout.Bits = PackRows(5, 3, c.Bits, true, [](int32_t, int32_t) { return 0u; });
        // The name is reused in every round, so a new registration has to replace the previous one
        // for the reported depth to match.
        RegisterBitmapResource("B", PackedDib(layout));
        HBITMAP bitmap = LoadImageA(GetModuleHandleA(nullptr), "B", IMAGE_BITMAP, 0, 0, 0);
        ASSERT_NE(bitmap, nullptr) << c.Bits;
        BITMAP record;
        // A recognisable value, so that a write past the 24 requested bytes shows up in the check
        // below.
        record.bmBits = &record;
        // The original record's 24 bytes hold every field but the bits pointer.
        ASSERT_EQ(GetObjectA(bitmap, 24, &record), 24);
        EXPECT_EQ(record.bmType, 0);
        EXPECT_EQ(record.bmWidth, 5);
        EXPECT_EQ(record.bmHeight, 3);
        EXPECT_EQ(record.bmWidthBytes, c.WidthBytes) << c.Bits;
        EXPECT_EQ(record.bmPlanes, 1);
        EXPECT_EQ(record.bmBitsPixel, c.Bits);
        EXPECT_EQ(record.bmBits, &record); // beyond the 24 bytes: untouched
        // Without a buffer the call gives the size of the full record, including the bits pointer.
        EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), int(sizeof(BITMAP)));
        // One byte short of the 24 the fields need, so the result is 0 and not a partial record.
        EXPECT_EQ(GetObjectA(bitmap, 23, &record), 0);
        DeleteObject(bitmap);
        EXPECT_EQ(GetObjectA(bitmap, 24, &record), 0); // deleted handle
    }
    // With no buffer either, the null handle must still give 0 rather than the record's size.
    EXPECT_EQ(GetObjectA(nullptr, 24, nullptr), 0);
}

} // namespace

} // namespace lumo
