#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/display/headless/Screenshot.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempFolder.h"

namespace lumo {

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
           uint32_t{b[at + 3]} << 24;
}
uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 3 x 2 pixels: rows of 9 bytes padded to 12, so each row carries 3 padding bytes.
TFrame Small() {
    TFrame f;
    f.Width = 3;
    f.Height = 2;
    f.Pixels = {0x112233, 0x445566, 0x778899,  // top row
                0xAABBCC, 0xDDEEFF, 0x010203}; // bottom row
    return f;
}

TEST(Screenshot, HeaderFields) {
    const std::vector<uint8_t> b = EncodeScreenshot(Small());
    ASSERT_EQ(b.size(), 54u + 2 * 12);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 6), 0u); // reserved
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), 3u);
    EXPECT_EQ(U32(b, 22), 2u); // positive height: bottom-up
    EXPECT_EQ(U16(b, 26), 1u);
    EXPECT_EQ(U16(b, 28), 24u);
    EXPECT_EQ(U32(b, 30), 0u); // uncompressed
    EXPECT_EQ(U32(b, 34), 24u);
    EXPECT_EQ(U32(b, 46), 0u); // no colour table
    EXPECT_EQ(U32(b, 50), 0u);
}

TEST(Screenshot, BottomRowFirstBlueGreenRedAndZeroPadding) {
    const std::vector<uint8_t> b = EncodeScreenshot(Small());
    const std::vector<uint8_t> pixels(b.begin() + 54, b.end());
    const std::vector<uint8_t> want = {
        0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01, 0, 0, 0, // bottom row
        0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0, // top row
    };
    EXPECT_EQ(pixels, want);
}

TEST(Screenshot, RowWidthsThatNeedNoPaddingOrSome) {
    for (int32_t w : {1, 2, 3, 4, 5, 640}) {
        TFrame f;
        f.Width = w;
        f.Height = 3;
        f.Pixels.assign(static_cast<size_t>(w) * 3, 0xFFFFFF);
        const std::vector<uint8_t> b = EncodeScreenshot(f);
        const size_t row = (static_cast<size_t>(w) * 3 + 3) / 4 * 4;
        ASSERT_EQ(b.size(), 54 + row * 3) << w;
        for (size_t y = 0; y < 3; ++y)
            for (size_t i = 0; i < row; ++i)
                ASSERT_EQ(b[54 + y * row + i], i < static_cast<size_t>(w) * 3 ? 0xFF : 0)
                    << w << " " << y << " " << i;
    }
}

TEST(Screenshot, NothingPresentedIsABlack640x480Picture) {
    const std::vector<uint8_t> b = EncodeScreenshot(TFrame{});
    EXPECT_EQ(U32(b, 18), 640u);
    EXPECT_EQ(U32(b, 22), 480u);
    ASSERT_EQ(b.size(), 54u + 640 * 3 * 480);
    EXPECT_EQ(std::count(b.begin() + 54, b.end(), 0), 640 * 3 * 480);
}

TEST(Screenshot, RefusesAFrameWhosePixelsDoNotMatchItsSize) {
    TFrame f = Small();
    f.Pixels.pop_back();
    EXPECT_THROW(EncodeScreenshot(f), EInvalidOperation);
    f.Width = kMaxScreenshotSide + 1;
    EXPECT_THROW(EncodeScreenshot(f), EInvalidOperation);
}

TEST(Screenshot, WritesTheSameBytesEveryTime) {
    const TTempFolder folder("lumoshot-");
    ASSERT_TRUE(folder.Made());
    const std::string a = folder.File("a.bmp");
    const std::string b = folder.File("b.bmp");
    WriteScreenshot(a, Small());
    WriteScreenshot(b, Small());
    const std::vector<uint8_t> bytes = ReadFile(a);
    EXPECT_EQ(bytes, EncodeScreenshot(Small()));
    EXPECT_EQ(bytes, ReadFile(b));
    // An existing file is replaced, not appended to.
    WriteScreenshot(a, Small());
    EXPECT_EQ(ReadFile(a), bytes);
}

TEST(Screenshot, AFileThatCannotBeWrittenIsAClearError) {
    const TTempFolder folder("lumoshot-");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.File("no_such_dir/shot.bmp");
    try {
        WriteScreenshot(path, Small());
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot write screenshot " + path + ": No such file or directory");
    }
    // A full device: the file opens but the bytes do not fit; the device itself stays.
    if (std::filesystem::exists("/dev/full")) {
        try {
            WriteScreenshot("/dev/full", Small());
            FAIL() << "no error";
        } catch (const EStreamError& e) {
            EXPECT_EQ(e.Message(), "Cannot write screenshot /dev/full: No space left on device");
        }
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
}

} // namespace

} // namespace lumo
