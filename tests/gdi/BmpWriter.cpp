/*
 * Turns a TBmpLayout into the bytes of a bitmap and patches fields in bytes already written, all
 * in little-endian order. PackRows and EncodeRle prepare pixel bytes from a callback, for a test
 * to store in the layout's Bits. PackedDib then writes header, masks, colour table and pixels
 * without checking them against each other, and BmpFile puts the 14-byte file header in front. The
 * PutLE functions come last: they overwrite a field in place and leave sizes and offsets stored
 * elsewhere as they were.
 */
#include "tests/gdi/BmpWriter.h"

#include "platform/rtl/LittleEndian.h"

namespace lumo {

void PutLE16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    (void)bytes.at(at + 1); // in range, or the test stops here
    le::Write16(bytes.data() + at, value);
}

// Checking the highest of the four bytes covers the others; vector::at throws when it lies past
// the end.
void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    (void)bytes.at(at + 3);
    le::Write32(bytes.data() + at, value);
}

std::vector<uint8_t> PackedDib(const TBmpLayout& layout) {
    std::vector<uint8_t> b;
    le::Append32(b, layout.HeaderSize);
    // The core header has 16-bit dimensions, so only the low 16 bits of Width and Height are kept,
    // and it has no place for Compression, SizeImage or ClrUsed.
    if (layout.HeaderSize == 12) {
        le::Append16(b, static_cast<uint16_t>(layout.Width));
        le::Append16(b, static_cast<uint16_t>(layout.Height));
        le::Append16(b, 1);
        le::Append16(b, layout.BitCount);
    } else {
        le::Append32(b, static_cast<uint32_t>(layout.Width));
        le::Append32(b, static_cast<uint32_t>(layout.Height));
        le::Append16(b, 1);
        le::Append16(b, layout.BitCount);
        le::Append32(b, layout.Compression);
        le::Append32(b, layout.SizeImage);
        le::Append32(b, 2835); // 72 dpi
        le::Append32(b, 2835);
        le::Append32(b, layout.ClrUsed);
        le::Append32(b, 0);
        // Larger headers carry the masks (alpha 0), then fields these tests leave at zero.
        if (layout.HeaderSize > 40)
            for (uint32_t m : layout.Masks)
                le::Append32(b, m);
        // The header is the first thing in b, so its size is also the wanted length here. A
        // 108-byte header has 52 bytes so far and gets 56 zeros; a 40-byte header is already
        // complete.
        b.resize(layout.HeaderSize, 0);
        if (layout.HeaderSize == 40 && layout.Compression == BI_BITFIELDS)
            for (uint32_t m : layout.Masks)
                le::Append32(b, m);
    }
    // The count comes from Colors and not from ClrUsed, which lets a test state a longer table
    // than it stores.
    for (const RGBQUAD& c : layout.Colors) {
        b.push_back(c.rgbBlue);
        b.push_back(c.rgbGreen);
        b.push_back(c.rgbRed);
        if (layout.HeaderSize != 12)
            b.push_back(c.rgbReserved);
    }
    b.insert(b.end(), layout.Bits.begin(), layout.Bits.end());
    return b;
}

std::vector<uint8_t> BmpFile(const TBmpLayout& layout) {
    const std::vector<uint8_t> dib = PackedDib(layout);
    std::vector<uint8_t> b{'B', 'M'};
    le::Append32(b, static_cast<uint32_t>(14 + dib.size()));
    le::Append32(b, 0);
    // The pixels are the last part of the DIB, so subtracting them gives their start: with a
    // 40-byte header, 4 colours and 8 pixel bytes, 14 + 64 - 8 = 70.
    le::Append32(b, static_cast<uint32_t>(14 + dib.size() - layout.Bits.size()));
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

std::vector<uint8_t> PackRows(int32_t width, int32_t height, uint16_t bitCount, bool topDown,
                              const std::function<uint32_t(int32_t, int32_t)>& pixel) {
    // Rounds the row's bits up to whole 32-bit words, and the division must come before the
    // multiplication. Width 5 at 24 bits is 120 bits: 151 / 32 = 4 words, 16 bytes.
    const size_t stride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
    std::vector<uint8_t> bits;
    for (int32_t r = 0; r < height; ++r) {
        const int32_t y = topDown ? r : height - 1 - r;
        // Starts at zero because the 1- and 4-bit cases OR pixels into shared bytes, and because
        // the padding is never written.
        std::vector<uint8_t> row(stride, 0);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = pixel(x, y);
            const auto ux = static_cast<size_t>(x);
            switch (bitCount) {
            case 1:
                // The leftmost pixel takes the highest bit: x = 0 is shifted by 7, and x = 8
                // starts the next byte.
                row[ux / 8] |= static_cast<uint8_t>((v & 1) << (7 - ux % 8));
                break;
            case 4:
                row[ux / 2] |= static_cast<uint8_t>((v & 15) << (ux % 2 == 0 ? 4 : 0));
                break;
            case 8:
                row[ux] = static_cast<uint8_t>(v);
                break;
            case 16:
                row[2 * ux] = static_cast<uint8_t>(v);
                row[2 * ux + 1] = static_cast<uint8_t>(v >> 8);
                break;
            case 24:
                row[3 * ux] = static_cast<uint8_t>(v);
                row[3 * ux + 1] = static_cast<uint8_t>(v >> 8);
                row[3 * ux + 2] = static_cast<uint8_t>(v >> 16);
                break;
            default:
                for (size_t k = 0; k < 4; ++k)
                    row[4 * ux + k] = static_cast<uint8_t>(v >> (8 * k));
                break;
            }
        }
        bits.insert(bits.end(), row.begin(), row.end());
    }
    return bits;
}

std::vector<uint8_t> EncodeRle(int32_t width, int32_t height, uint16_t bitCount,
                               const std::function<uint32_t(int32_t, int32_t)>& pixel) {
    std::vector<uint8_t> b;
    for (int32_t y = height - 1; y >= 0; --y) {
        int32_t x = 0;
        while (x < width) {
            const uint32_t v = pixel(x, y);
            int32_t n = 1;
            // The count must fit in one byte, so 300 equal pixels become runs of 255 and 45. A run
            // also stops at the end of its row.
            while (x + n < width && n < 255 && pixel(x + n, y) == v)
                ++n;
            b.push_back(static_cast<uint8_t>(n));
            // An RLE4 run alternates between the two nibbles of its byte, so both hold the same
            // index: 5 becomes 0x55. The index must be below 16.
            b.push_back(static_cast<uint8_t>(bitCount == 8 ? v : (v << 4) | v));
            x += n;
        }
        // A first byte of zero marks an escape, which cannot be mistaken for a run because n is at
        // least 1.
        b.push_back(0);
        b.push_back(0);
    }
    b.push_back(0);
    b.push_back(1);
    return b;
}

} // namespace lumo
