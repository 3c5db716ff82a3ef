// Every stored form of a small picture decodes to the same top-down pixels.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/BmpDecoder.h"
#include "tests/gdi/BmpWriter.h"

namespace lumo {

namespace {

constexpr int32_t W = 5; // odd, so rows of every depth need padding
constexpr int32_t H = 3;

struct TVariant {
    uint32_t HeaderSize;
    uint16_t BitCount;
    uint32_t Compression;
    bool TopDown;
};

std::string Name(const TVariant& v) {
    static const char* const compressions[] = {"rgb", "rle8", "rle4", "bitfields"};
    return "h" + std::to_string(v.HeaderSize) + "_" + std::to_string(v.BitCount) + "bit_" +
           compressions[v.Compression] + (v.TopDown ? "_topdown" : "_bottomup");
}

// The picture, asymmetric in both directions so that a flip or a shift shows.
uint32_t Index(int32_t x, int32_t y, uint16_t bits) {
    return static_cast<uint32_t>(x * 3 + y * 5 + 1) % (1u << bits);
}
// Three levels per channel for the deep formats.
int Level(int32_t x, int32_t y, int channel) {
    return (x + (channel + 1) * y + channel) % 3;
}
uint32_t ExpectedRgb(const TVariant& v, int32_t x, int32_t y) {
    // 5- and 6-bit levels 0, half and full widen to 0, 132 / 130 and 255.
    static const uint32_t five[] = {0, 132, 255};
    static const uint32_t six[] = {0, 130, 255};
    static const uint32_t eight[] = {0, 0x5A, 255};
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) {
        const int l = Level(x, y, c);
        uint32_t value = eight[l];
        if (v.BitCount == 16)
            value = c == 1 && v.Compression == BI_BITFIELDS ? six[l] : five[l];
        rgb |= value << (16 - 8 * c);
    }
    return rgb;
}
uint32_t RawPixel(const TVariant& v, int32_t x, int32_t y) {
    const int r = Level(x, y, 0), g = Level(x, y, 1), b = Level(x, y, 2);
    static const uint32_t five[] = {0, 16, 31};
    static const uint32_t six[] = {0, 32, 63};
    if (v.BitCount == 16 && v.Compression == BI_BITFIELDS) // 5-6-5
        return (five[r] << 11) | (six[g] << 5) | five[b];
    if (v.BitCount == 16) // 5-5-5
        return (five[r] << 10) | (five[g] << 5) | five[b];
    if (v.BitCount == 32 && v.Compression == BI_BITFIELDS) // blue high, red low
        return (ExpectedRgb(v, x, y) & 0x00FF00) | ((ExpectedRgb(v, x, y) >> 16) & 0xFF) |
               ((ExpectedRgb(v, x, y) & 0xFF) << 16);
    if (v.BitCount == 32) // the fourth byte is not colour
        return 0xA5000000 | ExpectedRgb(v, x, y);
    return ExpectedRgb(v, x, y);
}

TBmpLayout LayoutFor(const TVariant& v) {
    TBmpLayout s;
    s.HeaderSize = v.HeaderSize;
    s.Width = W;
    s.Height = v.TopDown ? -H : H;
    s.BitCount = v.BitCount;
    s.Compression = v.Compression;
    if (v.BitCount <= 8)
        for (uint32_t i = 0; i < (1u << v.BitCount); ++i)
            s.Colors.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                static_cast<uint8_t>(i * 7), 0});
    if (v.Compression == BI_BITFIELDS)
        s.Masks = v.BitCount == 16 ? std::array<uint32_t, 3>{0xF800, 0x07E0, 0x001F}
                                   : std::array<uint32_t, 3>{0x000000FF, 0x0000FF00, 0x00FF0000};
    const auto pixel = [&](int32_t x, int32_t y) {
        return v.BitCount <= 8 ? Index(x, y, v.BitCount) : RawPixel(v, x, y);
    };
    if (v.Compression == BI_RLE8 || v.Compression == BI_RLE4)
        s.Bits = EncodeRle(W, H, v.BitCount, pixel);
    else
        s.Bits = PackRows(W, H, v.BitCount, v.TopDown, pixel);
    s.SizeImage = static_cast<uint32_t>(s.Bits.size());
    return s;
}

std::vector<TVariant> AllVariants() {
    std::vector<TVariant> all;
    for (uint16_t bits : {uint16_t{1}, uint16_t{4}, uint16_t{8}, uint16_t{24}})
        all.push_back({12, bits, BI_RGB, false});
    for (uint32_t header : {40u, 108u, 124u}) {
        for (bool topDown : {false, true}) {
            for (int bits : {1, 4, 8, 16, 24, 32})
                all.push_back({header, static_cast<uint16_t>(bits), BI_RGB, topDown});
            all.push_back({header, 16, BI_BITFIELDS, topDown});
            all.push_back({header, 32, BI_BITFIELDS, topDown});
        }
        all.push_back({header, 8, BI_RLE8, false}); // RLE is bottom-up only
        all.push_back({header, 4, BI_RLE4, false});
    }
    return all;
}

class BmpVariant : public testing::TestWithParam<TVariant> {};

TEST_P(BmpVariant, DecodesToTheSamePicture) {
    const TVariant v = GetParam();
    const TBmpLayout layout = LayoutFor(v);
    TDib fromFile;
    ASSERT_EQ(DecodeBmpFile(BmpFile(layout).data(), BmpFile(layout).size(), fromFile),
              TBmpStatus::Ok);
    EXPECT_EQ(fromFile.Width, W);
    EXPECT_EQ(fromFile.Height, H);
    EXPECT_EQ(fromFile.BitCount, v.BitCount);
    if (v.BitCount <= 8) {
        EXPECT_EQ(fromFile.Colors, layout.Colors);
        ASSERT_EQ(fromFile.Indices.size(), size_t{W * H});
        EXPECT_TRUE(fromFile.Rgb.empty());
    } else {
        EXPECT_TRUE(fromFile.Colors.empty());
        ASSERT_EQ(fromFile.Rgb.size(), size_t{W * H});
    }
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const size_t at = static_cast<size_t>(y * W + x);
            if (v.BitCount <= 8)
                EXPECT_EQ(fromFile.Indices[at], Index(x, y, v.BitCount)) << x << "," << y;
            else
                EXPECT_EQ(fromFile.Rgb[at], ExpectedRgb(v, x, y)) << x << "," << y;
        }

    // The same bitmap as a resource (no file header) decodes identically.
    TDib fromResource;
    const std::vector<uint8_t> dib = PackedDib(layout);
    ASSERT_EQ(DecodePackedDib(dib.data(), dib.size(), fromResource), TBmpStatus::Ok);
    EXPECT_EQ(fromResource.Colors, fromFile.Colors);
    EXPECT_EQ(fromResource.Indices, fromFile.Indices);
    EXPECT_EQ(fromResource.Rgb, fromFile.Rgb);
}

INSTANTIATE_TEST_SUITE_P(AllStoredForms, BmpVariant, testing::ValuesIn(AllVariants()),
                         [](const testing::TestParamInfo<TVariant>& param) {
                             return Name(param.param);
                         });

// A colour table longer than the depth can index is read as viewers read it: the picture
// decodes with the entries the pixels reach. A packed DIB's pixels still follow the whole table.
TEST(BmpLongTable, DecodesWithTheEntriesThePixelsReach) {
    struct TCase {
        TVariant Variant;
        uint32_t Declared; // biClrUsed, and the entries written
    };
    const TCase cases[] = {
        {{40, 8, BI_RGB, false}, 300},  {{40, 4, BI_RGB, true}, 17},
        {{124, 8, BI_RGB, false}, 300}, {{40, 8, BI_RLE8, false}, 257},
        {{40, 24, BI_RGB, false}, 300}, {{108, 32, BI_RGB, true}, 300},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(Name(c.Variant) + " with " + std::to_string(c.Declared) + " colours");
        const TBmpLayout plain = LayoutFor(c.Variant);
        TBmpLayout layout = plain;
        layout.ClrUsed = c.Declared;
        while (layout.Colors.size() < c.Declared)
            layout.Colors.push_back({9, 8, 7, 0});
        TDib expected;
        ASSERT_EQ(DecodeBmpFile(BmpFile(plain).data(), BmpFile(plain).size(), expected),
                  TBmpStatus::Ok);
        const std::vector<uint8_t> file = BmpFile(layout);
        const std::vector<uint8_t> dib = PackedDib(layout);
        for (const bool packed : {false, true}) {
            TDib got;
            ASSERT_EQ(packed ? DecodePackedDib(dib.data(), dib.size(), got)
                             : DecodeBmpFile(file.data(), file.size(), got),
                      TBmpStatus::Ok)
                << (packed ? "packed" : "file");
            EXPECT_EQ(got.Colors, expected.Colors);
            EXPECT_EQ(got.Indices, expected.Indices);
            EXPECT_EQ(got.Rgb, expected.Rgb);
        }
        // Without the table's last entry the packed pixels would start inside the table.
        const std::vector<uint8_t> cut(dib.begin(), dib.end() -
                                                        static_cast<long>(plain.Bits.size()) -
                                                        (c.Variant.HeaderSize == 12 ? 3 : 4));
        TDib none;
        EXPECT_EQ(DecodePackedDib(cut.data(), cut.size(), none), TBmpStatus::Truncated);
    }
}

// Hand-written RLE streams: runs, literal runs with padding, delta, end of line, end of bitmap,
// a stream that stops without end of bitmap; pixels never written stay 0.
struct TRleCase {
    const char* Name;
    uint16_t BitCount;
    int32_t Width;
    int32_t Height;
    std::vector<uint8_t> Stream;
    std::vector<std::vector<uint8_t>> Rows; // top-down
};

TEST(BmpRle, StreamsDecodeAsCoded) {
    const std::vector<TRleCase> cases = {
        {"rle8 runs, literal, delta, eol, eob",
         8,
         4,
         3,
         {0x02, 0x07, 0x00, 0x00,             // bottom row: 7 7, end of line
          0x00, 0x03, 0x01, 0x02, 0x03, 0x00, // literal 1 2 3, padded
          0x00, 0x02, 0x00, 0x01,             // delta: up one row, same column
          0x01, 0x09, 0x00, 0x01,             // 9 at x = 3, end of bitmap
          0x05, 0x05},                        // after the end: ignored
         {{0, 0, 0, 9}, {1, 2, 3, 0}, {7, 7, 0, 0}}},
        {"rle4 alternating run, literal, no end code",
         4,
         5,
         2,
         {0x05, 0x12, 0x00, 0x00, // 1 2 1 2 1
          0x00, 0x03, 0x34, 0x50, // literal 3 4 5 (two bytes, no pad)
          0x02, 0x67},            // 6 7; the stream just ends
         {{3, 4, 5, 6, 7}, {1, 2, 1, 2, 1}}},
        {"rle4 odd literal with pad byte",
         4,
         6,
         1,
         {0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x01, 0x60, 0x00, 0x01},
         {{1, 2, 3, 4, 5, 6}}},
        {"rle8 delta onto the row's end, then end of line",
         8,
         4,
         2,
         {0x02, 0x07,             // bottom row: 7 7
          0x00, 0x02, 0x02, 0x00, // delta: two right, x = 4 is the row's end
          0x00, 0x00,             // end of line
          0x01, 0x05, 0x00, 0x01},
         {{5, 0, 0, 0}, {7, 7, 0, 0}}},
        {"rle8 early end of bitmap leaves zeros",
         8,
         3,
         2,
         {0x01, 0x04, 0x00, 0x01},
         {{0, 0, 0}, {4, 0, 0}}},
    };
    for (const TRleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBmpLayout layout;
        layout.Width = c.Width;
        layout.Height = c.Height;
        layout.BitCount = c.BitCount;
        layout.Compression = c.BitCount == 8 ? BI_RLE8 : BI_RLE4;
        layout.Colors.resize(16);
        layout.ClrUsed = 16;
        layout.Bits = c.Stream;
        TDib dib;
        const std::vector<uint8_t> file = BmpFile(layout);
        ASSERT_EQ(DecodeBmpFile(file.data(), file.size(), dib), TBmpStatus::Ok);
        std::vector<uint8_t> expected;
        for (const auto& row : c.Rows)
            expected.insert(expected.end(), row.begin(), row.end());
        EXPECT_EQ(dib.Indices, expected);
    }
}

// Rows are padded to four bytes, but the last row may end the data without its padding; one byte
// less is a cut file.
TEST(BmpRows, TheLastRowMayComeWithoutItsPadding) {
    TBmpLayout layout;
    layout.Width = 3;
    layout.Height = 2;
    layout.BitCount = 8;
    layout.Colors.resize(8);
    layout.ClrUsed = 8;
    layout.Bits = {4, 5, 6, 0, 1, 2, 3}; // bottom row padded, top row not
    TDib dib;
    std::vector<uint8_t> file = BmpFile(layout);
    ASSERT_EQ(DecodeBmpFile(file.data(), file.size(), dib), TBmpStatus::Ok);
    EXPECT_EQ(dib.Indices, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    file.pop_back();
    EXPECT_EQ(DecodeBmpFile(file.data(), file.size(), dib), TBmpStatus::Truncated);
}

} // namespace

} // namespace lumo
