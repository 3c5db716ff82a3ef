#pragma once
// A small BMP writer for the tests: every field is written as given, so a test can build both
// well-formed bitmaps and broken ones.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gdi/BmpDecoder.h" // BI_ compression values
#include "platform/gdi/GdiTypes.h"

namespace lumo {

struct TBmpLayout {
    uint32_t HeaderSize = 40; // 12 writes the OS/2 core header and a 3-byte colour table
    int32_t Width = 0;
    int32_t Height = 0; // as written: negative for top-down rows
    uint16_t BitCount = 8;
    uint32_t Compression = BI_RGB;
    uint32_t SizeImage = 0;
    uint32_t ClrUsed = 0;
    std::vector<RGBQUAD> Colors;     // the table written, whatever ClrUsed says
    std::array<uint32_t, 3> Masks{}; // BI_BITFIELDS: after a 40-byte header, else inside it
    std::vector<uint8_t> Bits;       // the pixel data as stored
};

// Information header, masks, colour table and pixels, as a bitmap resource holds them.
std::vector<uint8_t> PackedDib(const TBmpLayout& layout);
// "BM", the file size, bfOffBits pointing right after the colour table, then the packed DIB.
std::vector<uint8_t> BmpFile(const TBmpLayout& layout);

// Uncompressed rows in storage order (bottom-up, or top-down when topDown), each padded to
// 4 bytes. pixel(x, y) gives the value at column x of row y counted from the top: an index up
// to 8 bits, the raw 16- or 32-bit value, or 0x00RRGGBB for 24 bits.
std::vector<uint8_t> PackRows(int32_t width, int32_t height, uint16_t bitCount, bool topDown,
                              const std::function<uint32_t(int32_t, int32_t)>& pixel);

// A simple RLE8 / RLE4 encoding (runs of equal pixels, end of line after each row, end of
// bitmap at the end) of the rows of a bottom-up bitmap.
std::vector<uint8_t> EncodeRle(int32_t width, int32_t height, uint16_t bitCount,
                               const std::function<uint32_t(int32_t, int32_t)>& pixel);

void PutLE16(std::vector<uint8_t>& bytes, size_t at, uint16_t value);
void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);

} // namespace lumo
