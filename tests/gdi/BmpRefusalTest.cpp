// Broken or hostile bitmaps are refused cleanly, for the reason that applies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/BmpDecoder.h"
#include "tests/gdi/BmpWriter.h"

namespace lumo {

namespace {

// Byte offsets in a file with a 40-byte header.
constexpr size_t OffBits = 10;
// The offsets count from the start of the file, so they include the 14-byte file header: BiSize is
// where the information header begins, and BiCompression is 14 + 16 = 30.
constexpr size_t BiSize = 14;
constexpr size_t BiWidth = 18;
constexpr size_t BiHeight = 22;
constexpr size_t BiBitCount = 28;
constexpr size_t BiCompression = 30;
constexpr size_t BiSizeImage = 34;
constexpr size_t BiClrUsed = 46;

// A valid 8-bit 4 x 2 bitmap with 4 colours (rows need no padding).
TBmpLayout Base() {
    // The file this gives is 78 bytes long: 14 for the file header, 40 for the information header,
    // 16 for four colours and 8 for the pixels, which start at offset 70. Many cases below depend
    // on these numbers.
    TBmpLayout s;
    s.Width = 4;
    s.Height = 2;
    s.BitCount = 8;
    s.ClrUsed = 4;
    s.Colors = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
    s.Bits = {0, 1, 2, 3, 3, 2, 1, 0};
    return s;
}

TBmpLayout Rle8(std::vector<uint8_t> stream) {
    // Width 4, Height 2 and SizeImage 0 stay as in Base, so a stream overruns or falls short
    // against a 4 x 2 image.
    TBmpLayout s = Base();
    s.Compression = BI_RLE8;
    s.Bits = std::move(stream);
    return s;
}

TBmpLayout Bitfields16(std::array<uint32_t, 3> masks) {
    // Two 16-bit pixels fill one 4-byte row without padding, and BmpFile puts the masks right
    // after the 40-byte header. That leaves the masks as the only possible fault.
    TBmpLayout s;
    s.Width = 2;
    s.Height = 1;
    s.BitCount = 16;
    s.Compression = BI_BITFIELDS;
    s.Masks = masks;
    s.Bits = {0, 0, 0, 0};
    return s;
}

// File holds the finished bytes rather than a layout, so patched and unpatched files go through
// the same loop.
struct TRefusal {
    const char* Name;
    std::vector<uint8_t> File;
    TBmpStatus Expected;
};

// Serialises the layout first and edits the bytes afterwards, so a patched field changes nothing
// else. Raising BiClrUsed, for example, still leaves four colours in the file and the pixel offset
// at 70.
std::vector<uint8_t> Patched(TBmpLayout layout,
                             const std::function<void(std::vector<uint8_t>&)>& f) {
    std::vector<uint8_t> file = BmpFile(layout);
    f(file);
    return file;
}
std::vector<uint8_t> With32(size_t at, uint32_t value) {
    return Patched(Base(), [&](std::vector<uint8_t>& b) { PutLE32(b, at, value); });
}
std::vector<uint8_t> With16(size_t at, uint16_t value) {
    return Patched(Base(), [&](std::vector<uint8_t>& b) { PutLE16(b, at, value); });
}

TEST(BmpRefusal, EachFaultIsRefusedForItsReason) {
    TBmpLayout large32 = Base();
    large32.BitCount = 32;
    // The product is 67,125,248 bytes, 16,384 over the limit. The file still carries only the 8
    // pixel bytes of Base, so the limit has to be checked before the length of the data for the
    // case to give TooLarge and not Truncated.
    large32.Width = 4097; // 4097 * 4096 * 4 bytes: just over 64 MiB
    large32.Height = 4096;
    large32.Colors.clear();
    large32.ClrUsed = 0;
    TBmpLayout topDownRle = Rle8({0x00, 0x01});
    // The stream is just an end-of-bitmap marker, which is valid, so the negative height is the
    // only thing to refuse.
    topDownRle.Height = -2;

    // The RLE cases count against four columns and two rows: 05 01 is a run of five, and 02 01
    // followed by a literal of three reaches column 5. In "pixels cut short" three rows need 12
    // bytes where the file has 8. Offset 20 points into the header, which ends at 54.
    const std::vector<TRefusal> cases = {
        {"signature", With16(0, 0x5858), TBmpStatus::BadSignature},
        {"header size 41", With32(BiSize, 41), TBmpStatus::BadHeaderSize},
        {"header size 64", With32(BiSize, 64), TBmpStatus::BadHeaderSize},
        {"width 0", With32(BiWidth, 0), TBmpStatus::BadDimensions},
        {"negative width", With32(BiWidth, 0xFFFFFFFF), TBmpStatus::BadDimensions},
        {"height 0", With32(BiHeight, 0), TBmpStatus::BadDimensions},
        {"width * height overflows",
         Patched(Base(),
                 [](std::vector<uint8_t>& b) {
                     // Each value is a valid positive dimension by itself. Their product is 2^62 -
                     // 2^32 + 1, which would wrap to 1 in 32 bits and slip under the size limit.
                     PutLE32(b, BiWidth, 0x7FFFFFFF);
                     PutLE32(b, BiHeight, 0x7FFFFFFF);
                 }),
         TBmpStatus::TooLarge},
        {"height -2^31", With32(BiHeight, 0x80000000), TBmpStatus::TooLarge},
        {"over 64 MiB", BmpFile(large32), TBmpStatus::TooLarge},
        {"0 bits", With16(BiBitCount, 0), TBmpStatus::BadBitCount},
        {"2 bits", With16(BiBitCount, 2), TBmpStatus::BadBitCount},
        {"64 bits", With16(BiBitCount, 64), TBmpStatus::BadBitCount},
        {"jpeg", With32(BiCompression, 4), TBmpStatus::BadCompression},
        {"rle4 on 8 bits", With32(BiCompression, BI_RLE4), TBmpStatus::BadCompression},
        {"bitfields on 8 bits", With32(BiCompression, BI_BITFIELDS), TBmpStatus::BadCompression},
        {"top-down rle", BmpFile(topDownRle), TBmpStatus::BadCompression},
        // A longer table is read up to what the pixels index, and those entries must be there.
        {"257 colours, 4 in the file", With32(BiClrUsed, 257), TBmpStatus::Truncated},
        {"2^32-1 colours", With32(BiClrUsed, 0xFFFFFFFF), TBmpStatus::Truncated},
        {"colour table past the end", With32(BiClrUsed, 256), TBmpStatus::Truncated},
        {"non-contiguous mask", BmpFile(Bitfields16({0xF00F, 0x07E0, 0x001F})),
         TBmpStatus::BadMasks},
        {"mask beyond 16 bits", BmpFile(Bitfields16({0x1F0000, 0x07E0, 0x001F})),
         TBmpStatus::BadMasks},
        {"pixel offset past the end", With32(OffBits, 4000), TBmpStatus::BadOffset},
        {"pixel offset 2^32-1", With32(OffBits, 0xFFFFFFFF), TBmpStatus::BadOffset},
        {"pixel offset inside the header", With32(OffBits, 20), TBmpStatus::BadOffset},
        {"pixels cut short", With32(BiHeight, 3), TBmpStatus::Truncated},
        {"rle run past the row", BmpFile(Rle8({0x05, 0x01})), TBmpStatus::RleOverrun},
        {"rle literal past the row", BmpFile(Rle8({0x02, 0x01, 0x00, 0x03, 1, 2, 3, 0})),
         TBmpStatus::RleOverrun},
        {"rle delta above the image", BmpFile(Rle8({0x00, 0x02, 0x00, 0x03})),
         TBmpStatus::RleOverrun},
        {"rle delta right of the row", BmpFile(Rle8({0x00, 0x02, 0x05, 0x00})),
         TBmpStatus::RleOverrun},
        {"rle run after the last row", BmpFile(Rle8({0x00, 0x00, 0x00, 0x00, 0x01, 0x01})),
         TBmpStatus::RleOverrun},
        {"rle literal past the data", BmpFile(Rle8({0x00, 0x04, 1, 2})), TBmpStatus::Truncated},
        {"rle delta cut", BmpFile(Rle8({0x00, 0x02, 0x01})), TBmpStatus::Truncated},
        {"rle size image past the data",
         Patched(Rle8({0x00, 0x01}), [](std::vector<uint8_t>& b) { PutLE32(b, BiSizeImage, 3); }),
         TBmpStatus::Truncated},
    };
    for (const TRefusal& c : cases) {
        TDib dib;
        dib.Width = 99; // a refusal leaves the output alone
        // The decode inside the message runs only when the comparison fails, because the streamed
        // part is not evaluated otherwise.
        EXPECT_EQ(DecodeBmpFile(c.File.data(), c.File.size(), dib), c.Expected)
            << c.Name << ": " << BmpStatusText(DecodeBmpFile(c.File.data(), c.File.size(), dib));
        EXPECT_EQ(dib.Width, 99) << c.Name;
    }
}

TEST(BmpRefusal, EveryTruncationOfAFileIsRefused) {
    // With biSizeImage given, a cut RLE stream is short of its stated size.
    TBmpLayout rle = Rle8({0x04, 0x01, 0x00, 0x00, 0x00, 0x04, 1, 2, 3, 0});
    // The stream is a run of four, an end of line and a literal of four. It fills both rows but
    // has no end-of-bitmap marker, so the stated size of 10 bytes is what exposes a cut.
    rle.SizeImage = static_cast<uint32_t>(rle.Bits.size());
    for (const TBmpLayout& layout : {Base(), rle}) {
        const std::vector<uint8_t> file = BmpFile(layout);
        TDib whole;
        // The uncut file must decode, or a decoder that refused everything would pass the loop
        // below.
        ASSERT_EQ(DecodeBmpFile(file.data(), file.size(), whole), TBmpStatus::Ok);
        // Cut copies, so that the sanitizers see any read past the end.
        for (size_t n = 0; n < file.size(); ++n) {
            const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(n));
            TDib dib;
            EXPECT_NE(DecodeBmpFile(cut.data(), cut.size(), dib), TBmpStatus::Ok) << n;
            // The packed DIB is the file without its 14-byte header. For n below 14 the end is
            // held at 14, which gives an empty range instead of a reversed one.
            const std::vector<uint8_t> dibCut(file.begin() + 14,
                                              file.begin() + static_cast<long>(n < 14 ? 14 : n));
            (void)DecodePackedDib(dibCut.data(), dibCut.size(), dib);
        }
    }
}

TEST(BmpRefusal, SizeLimitIsExactly64MiB) {
    // RLE data can be tiny while the bitmap is not: the limit is on the decoded pixels.
    TBmpLayout layout = Rle8({0x00, 0x01});
    // 8192 * 8192 is 2^26, exactly 64 MiB at one byte per index, and the two-byte stream leaves
    // every pixel unwritten.
    layout.Width = 8192;
    layout.Height = 8192;
    TDib dib;
    std::vector<uint8_t> file = BmpFile(layout);
    ASSERT_EQ(DecodeBmpFile(file.data(), file.size(), dib), TBmpStatus::Ok);
    EXPECT_EQ(dib.Indices.size(), size_t{64} << 20);
    // One more column makes 8193 * 8192 bytes, 8,192 over the limit. Only the header changes, so
    // the file is otherwise the one just accepted.
    PutLE32(file, BiWidth, 8193);
    EXPECT_EQ(DecodeBmpFile(file.data(), file.size(), dib), TBmpStatus::TooLarge);
}

TEST(BmpRefusal, NullAndEmptyInput) {
    TDib dib;
    // The length claims 100 bytes, so the null pointer must be noticed before the first read.
    EXPECT_EQ(DecodeBmpFile(nullptr, 100, dib), TBmpStatus::Truncated);
    EXPECT_EQ(DecodePackedDib(nullptr, 100, dib), TBmpStatus::Truncated);
    // Here the pointer is valid and only the zero length can cause the refusal.
    const uint8_t none[1] = {0};
    EXPECT_EQ(DecodePackedDib(none, 0, dib), TBmpStatus::Truncated);
}

} // namespace

} // namespace lumo
