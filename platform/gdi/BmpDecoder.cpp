/*
 * Turns BMP data into a TDib whose rows run top-down and hold either colour-table indices or
 * 0x00RRGGBB values. Both public entry points end in DecodeDib and differ only in how the start of
 * the pixels is found. DecodeDib lets ReadHeader validate the header and build the channel masks,
 * then measures the colour table and the pixel data against the bytes available, and only after
 * that allocates and decodes. This order matters: DecodeRows checks no bounds itself and relies on
 * the tests made before it.
 */
#include "platform/gdi/BmpDecoder.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/gdi/BmpRle.h"
#include "platform/rtl/LittleEndian.h"

namespace lumo {

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;

bool KnownHeaderSize(uint32_t size) {
    // core, info, info with RGB masks, info with RGBA masks, V4, V5
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// One colour channel of a BI_BITFIELDS pixel: a single run of bits, scaled to 0..255.
struct TChannel {
    uint32_t Mask = 0;
    uint32_t Shift = 0;
    uint32_t Bits = 0;

    uint32_t To8(uint32_t pixel) const {
        // A channel without a mask reads as 0. The early return also keeps max below from being 0,
        // which would divide by zero.
        if (Bits == 0)
            return 0;
        const uint32_t v = (pixel & Mask) >> Shift;
        // Wide channels keep their top 8 bits: a 10-bit value of 1023 becomes 1023 >> 2 = 255.
        if (Bits >= 8)
            return v >> (Bits - 8);
        // Scales with rounding, so that a full channel gives exactly 255. With 5 bits max is 31,
        // and 16 becomes (4080 + 15) / 31 = 132.
        const uint32_t max = (1u << Bits) - 1;
        return (v * 255 + max / 2) / max;
    }
};

// Returns false for a mask with gaps or with bits outside the pixel. A zero mask is accepted and
// leaves an empty channel.
bool MakeChannel(uint32_t mask, uint32_t bitCount, TChannel& c) {
    c = {};
    if (mask == 0)
        return true;
    // Shifting a 32-bit value by 32 is undefined, so bitCount is tested first; a 32-bit pixel has
    // room for every mask.
    if (bitCount < 32 && (mask >> bitCount) != 0)
        return false;
    c.Shift = static_cast<uint32_t>(std::countr_zero(mask));
    // Adding 1 to a solid run carries past all its bits: 0x7C00 gives run 0x1F, and 0x1F & 0x20 is
    // 0. A gap leaves a bit in common: 5 & 6 is 4.
    const uint32_t run = mask >> c.Shift;
    if ((run & (run + 1)) != 0) // not one contiguous run of ones
        return false;
    c.Mask = mask;
    c.Bits = static_cast<uint32_t>(std::popcount(mask));
    return true;
}

// Header fields in one form for both header families. The core header has no compression, image
// size or colour count, so those keep their defaults.
struct THeader {
    uint32_t Size = 0;
    int64_t Width = 0;
    int64_t Height = 0; // rows, positive
    bool TopDown = false;
    uint32_t BitCount = 0;
    uint32_t Compression = BI_RGB;
    uint32_t SizeImage = 0;
    uint32_t ClrUsed = 0;
};

// Reads and checks the information header at dib[0..avail). tableStart receives the offset,
// from the header's start, of the colour table (after any separate masks).
TBmpStatus ReadHeader(const uint8_t* dib, size_t avail, THeader& h, TChannel (&channels)[3],
                      size_t& tableStart) {
    // The size field decides how many more bytes must be present, so it is read and checked on its
    // own first.
    if (avail < 4)
        return TBmpStatus::Truncated;
    h.Size = le::Read32(dib);
    if (!KnownHeaderSize(h.Size))
        return TBmpStatus::BadHeaderSize;
    if (avail < h.Size)
        return TBmpStatus::Truncated;
    if (h.Size == CoreHeaderSize) {
        h.Width = le::Read16(dib + 4);
        h.Height = le::Read16(dib + 6);
        h.BitCount = le::Read16(dib + 10);
        if (h.Width == 0 || h.Height == 0)
            return TBmpStatus::BadDimensions;
        if (h.BitCount != 1 && h.BitCount != 4 && h.BitCount != 8 && h.BitCount != 24)
            return TBmpStatus::BadBitCount;
    } else {
        // These fields are signed, unlike the 16-bit ones of the core header: a negative height
        // marks rows stored top-down.
        const auto width = static_cast<int32_t>(le::Read32(dib + 4));
        const auto height = static_cast<int32_t>(le::Read32(dib + 8));
        if (width <= 0 || height == 0)
            return TBmpStatus::BadDimensions;
        h.Width = width;
        h.TopDown = height < 0;
        // Widened before negating, because -2147483648 has no positive counterpart in int32_t.
        h.Height = h.TopDown ? -int64_t{height} : int64_t{height};
        h.BitCount = le::Read16(dib + 14);
        h.Compression = le::Read32(dib + 16);
        h.SizeImage = le::Read32(dib + 20);
        h.ClrUsed = le::Read32(dib + 32);
        switch (h.BitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return TBmpStatus::BadBitCount;
        }
    }

    switch (h.Compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (h.BitCount != (h.Compression == BI_RLE8 ? 8u : 4u) || h.TopDown)
            return TBmpStatus::BadCompression;
        break;
    case BI_BITFIELDS:
        if (h.BitCount != 16 && h.BitCount != 32)
            return TBmpStatus::BadCompression;
        break;
    default:
        return TBmpStatus::BadCompression;
    }

    // Comes before any row size is computed or buffer allocated, so the later products work on
    // bounded dimensions.
    if (!DibSizeAllowed(h.Width, h.Height, h.BitCount))
        return TBmpStatus::TooLarge;

    tableStart = h.Size;
    uint32_t masks[3] = {0, 0, 0};
    if (h.Compression == BI_BITFIELDS) {
        // Offset 40 serves both layouts: a 40-byte header is followed by its masks there, and
        // longer headers hold them there as fields.
        const uint8_t* at = dib + InfoHeaderSize; // inside the header from 52 bytes on
        if (h.Size == InfoHeaderSize) {
            if (avail - h.Size < 12)
                return TBmpStatus::Truncated;
            // Separate masks push the colour table from offset 40 to 52.
            tableStart += 12;
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = le::Read32(at + 4 * i);
    } else if (h.BitCount == 16) {
        masks[0] = 0x7C00; // 5-5-5
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (h.BitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    // At 1, 4, 8 and 24 bits the masks are still 0, which gives empty channels that DecodeRows
    // does not use.
    for (int i = 0; i < 3; ++i)
        if (!MakeChannel(masks[i], h.BitCount, channels[i]))
            return TBmpStatus::BadMasks;
    return TBmpStatus::Ok;
}

// The caller must have checked that pixels holds every row, the last one possibly unpadded, and
// must have sized Indices or Rgb to Width * Height.
void DecodeRows(const uint8_t* pixels, const THeader& h, const TChannel (&c)[3], TDib& dib) {
    const uint64_t w = static_cast<uint64_t>(h.Width);
    const uint64_t rows = static_cast<uint64_t>(h.Height);
    const uint64_t stride = DibStride(w, h.BitCount);
    for (uint64_t r = 0; r < rows; ++r) {
        const uint8_t* s = pixels + r * stride;
        // Bottom-up rows are mirrored: with 3 rows, stored row 0 goes to output row 2.
        const uint64_t outRow = (h.TopDown ? r : rows - 1 - r) * w;
        switch (h.BitCount) {
        case 1:
            // The leftmost pixel is the highest bit: x = 9 reads byte 1 shifted right by 6.
            for (uint64_t x = 0; x < w; ++x)
                dib.Indices[static_cast<size_t>(outRow + x)] =
                    static_cast<uint8_t>((s[x / 8] >> (7 - x % 8)) & 1);
            break;
        case 4:
            for (uint64_t x = 0; x < w; ++x)
                dib.Indices[static_cast<size_t>(outRow + x)] =
                    static_cast<uint8_t>((x & 1) != 0 ? s[x / 2] & 0x0F : s[x / 2] >> 4);
            break;
        case 8:
            for (uint64_t x = 0; x < w; ++x)
                dib.Indices[static_cast<size_t>(outRow + x)] = s[x];
            break;
        case 24:
            for (uint64_t x = 0; x < w; ++x) {
                // The file stores blue, green, red in that order.
                const uint8_t* p = s + 3 * x;
                dib.Rgb[static_cast<size_t>(outRow + x)] =
                    (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
            }
            break;
        default: // 16 and 32 bits, through the channel masks
            for (uint64_t x = 0; x < w; ++x) {
                const uint32_t v = h.BitCount == 16 ? le::Read16(s + 2 * x) : le::Read32(s + 4 * x);
                dib.Rgb[static_cast<size_t>(outRow + x)] =
                    (c[0].To8(v) << 16) | (c[1].To8(v) << 8) | c[2].To8(v);
            }
            break;
        }
    }
}

// dib points at the information header; pixelOffset is the pixel data's offset from dib, or
// SIZE_MAX for a packed DIB (pixels directly after the colour table).
TBmpStatus DecodeDib(const uint8_t* dib, size_t avail, size_t pixelOffset, TDib& out) {
    THeader h;
    TChannel channels[3];
    size_t tableStart = 0;
    if (const TBmpStatus s = ReadHeader(dib, avail, h, channels, tableStart); s != TBmpStatus::Ok)
        return s;

    // Colour table: the core header always has a full one of 3-byte entries. Above 8 bits a
    // table is optional, for palette devices, and no part of the picture.
    const size_t entrySize = h.Size == CoreHeaderSize ? 3 : 4;
    // The table length the header claims, which locates the pixels of a packed DIB; colors below
    // is the part that is kept. A ClrUsed of 0 means a full table, 16 entries at 4 bits.
    uint64_t declared = 0;
    if (h.BitCount <= 8)
        declared =
            h.ClrUsed != 0 && h.Size != CoreHeaderSize ? h.ClrUsed : uint64_t{1} << h.BitCount;
    else if (h.Size != CoreHeaderSize)
        declared = h.ClrUsed;
    // A table longer than the pixels can index is read as common viewers read it: only the
    // entries the pixels reach are kept.
    const uint64_t colors = h.BitCount <= 8 ? std::min(declared, uint64_t{1} << h.BitCount) : 0;
    if (tableStart + colors * entrySize > avail)
        return TBmpStatus::Truncated;

    if (pixelOffset == SIZE_MAX) {
        // A packed DIB's pixels follow the whole table the header declares.
        const uint64_t tableEnd = tableStart + declared * entrySize;
        // ClrUsed can be close to 2^32, so the end is computed in 64 bits and compared before it
        // is narrowed to size_t.
        if (tableEnd > avail)
            return TBmpStatus::Truncated;
        pixelOffset = static_cast<size_t>(tableEnd);
    } else if (pixelOffset < h.Size || pixelOffset > avail) // inside the header or past the end
        return TBmpStatus::BadOffset;
    const uint8_t* pixels = dib + pixelOffset;
    const size_t pixelBytes = avail - pixelOffset;

    const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    size_t rleBytes = 0;
    if (rle) {
        // A nonzero SizeImage limits the RLE stream and must fit in the data. With 0 the stream
        // may run to the end of the data.
        if (h.SizeImage > pixelBytes)
            return TBmpStatus::Truncated;
        rleBytes = h.SizeImage != 0 ? h.SizeImage : pixelBytes;
    } else {
        // The last row may come without its padding.
        const uint64_t w = static_cast<uint64_t>(h.Width);
        // All rows but the last count with padding: a 24-bit 3 x 2 bitmap needs 12 + 9 = 21 bytes,
        // not 24.
        const uint64_t need = (static_cast<uint64_t>(h.Height) - 1) * DibStride(w, h.BitCount) +
                              (w * h.BitCount + 7) / 8;
        if (need > pixelBytes)
            return TBmpStatus::Truncated;
    }

    // Built aside and moved to out at the end, since DecodeRle can still fail halfway through the
    // pixels.
    TDib dibOut;
    dibOut.Width = static_cast<int32_t>(h.Width);
    dibOut.Height = static_cast<int32_t>(h.Height);
    dibOut.BitCount = static_cast<uint16_t>(h.BitCount);
    const size_t pixelCount = static_cast<size_t>(h.Width) * static_cast<size_t>(h.Height);
    if (h.BitCount <= 8) {
        dibOut.Colors.resize(static_cast<size_t>(colors));
        for (size_t i = 0; i < dibOut.Colors.size(); ++i) {
            const uint8_t* e = dib + tableStart + i * entrySize;
            // Entries have the byte order of RGBQUAD: blue, green, red, reserved. The 3-byte core
            // entries lack the last byte, so it becomes 0.
            dibOut.Colors[i] = {e[0], e[1], e[2], entrySize == 4 ? e[3] : uint8_t{0}};
        }
        dibOut.Indices.assign(pixelCount, 0);
    } else {
        dibOut.Rgb.assign(pixelCount, 0);
    }

    if (rle) {
        if (const TBmpStatus s = DecodeRle(pixels, rleBytes, h.BitCount, dibOut.Width,
                                           dibOut.Height, dibOut.Indices.data());
            s != TBmpStatus::Ok)
            return s;
    } else {
        DecodeRows(pixels, h, channels, dibOut);
    }
    out = std::move(dibOut);
    return TBmpStatus::Ok;
}

} // namespace

const char* BmpStatusText(TBmpStatus status) {
    switch (status) {
    case TBmpStatus::Ok:
        return "ok";
    case TBmpStatus::Truncated:
        return "data ends too soon";
    case TBmpStatus::BadSignature:
        return "not a BMP file";
    case TBmpStatus::BadHeaderSize:
        return "unknown header size";
    case TBmpStatus::BadDimensions:
        return "bad width or height";
    case TBmpStatus::TooLarge:
        return "bitmap too large";
    case TBmpStatus::BadBitCount:
        return "unsupported bits per pixel";
    case TBmpStatus::BadCompression:
        return "unsupported compression";
    case TBmpStatus::BadMasks:
        return "bad colour masks";
    case TBmpStatus::BadOffset:
        return "pixel data offset out of range";
    case TBmpStatus::RleOverrun:
        return "RLE data leaves the bitmap";
    }
    // Reached only by a value that matches no enumerator.
    return "unknown";
}

TBmpStatus DecodeBmpFile(const uint8_t* data, size_t size, TDib& out) {
    if (data == nullptr || size < FileHeaderSize)
        return TBmpStatus::Truncated;
    if (data[0] != 'B' || data[1] != 'M')
        return TBmpStatus::BadSignature;
    const uint32_t offBits = le::Read32(data + 10);
    // Without this test the subtraction below would wrap around.
    if (offBits < FileHeaderSize)
        return TBmpStatus::BadOffset;
    // The stored offset counts from the file's start, DecodeDib's from the header: 1078 becomes
    // 1064, which is 40 + 256 * 4. The result stays below UINT32_MAX, so it cannot be mistaken for
    // the SIZE_MAX marker.
    return DecodeDib(data + FileHeaderSize, size - FileHeaderSize, offBits - FileHeaderSize, out);
}

TBmpStatus DecodePackedDib(const uint8_t* data, size_t size, TDib& out) {
    if (data == nullptr)
        return TBmpStatus::Truncated;
    // No size test is needed here, as ReadHeader refuses fewer than 4 bytes before reading.
    return DecodeDib(data, size, SIZE_MAX, out);
}

} // namespace lumo
