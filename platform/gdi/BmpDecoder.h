#pragma once
/// \file
/// Decoding of Windows bitmaps (BMP files and packed DIBs) from memory. Reads 1, 4, 8, 16, 24 and
/// 32 bits per pixel, BI_RGB, BI_RLE8, BI_RLE4 and BI_BITFIELDS, bottom-up and top-down rows, and
/// the 12-byte core header as well as the 40-, 52-, 56-, 108- and 124-byte information headers.
/// Every count and offset is checked against the data before use; a refused input leaves the
/// output untouched and says why.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/Dib.h"

namespace lumo {

///@{
/// A biCompression value that is read.
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_RLE8 = 1;
constexpr uint32_t BI_RLE4 = 2;
constexpr uint32_t BI_BITFIELDS = 3;
///@}

/// Why a bitmap was refused, or Ok.
enum class TBmpStatus {
    Ok,             ///< decoded; the output holds the bitmap
    Truncated,      ///< a header, mask, colour table, row or RLE code runs past the data
    BadSignature,   ///< a file that does not start with "BM"
    BadHeaderSize,  ///< biSize is none of the known header sizes
    BadDimensions,  ///< width <= 0 or height == 0
    TooLarge,       ///< the normalised pixel buffer would exceed MaxDibPixelBytes
    BadBitCount,    ///< not 1, 4, 8, 16, 24 or 32 (core header: 1, 4, 8 or 24)
    BadCompression, ///< unknown, not matching the depth, or RLE stored top-down
    BadMasks,       ///< a BI_BITFIELDS mask that is not one run of bits inside the pixel
    BadOffset,      ///< the file's pixel-data offset points into the headers or past the end
    RleOverrun,     ///< an RLE run or delta that leaves the row or the image
};

/// A short English description of status, for messages.
const char* BmpStatusText(TBmpStatus status);

/// A BMP file: 14-byte file header, information header, colour table, pixels at bfOffBits.
[[nodiscard]] TBmpStatus DecodeBmpFile(const uint8_t* data, size_t size, TDib& out);

/// A packed DIB, as a bitmap resource holds it: information header, colour table and pixels
/// directly after each other, no file header.
[[nodiscard]] TBmpStatus DecodePackedDib(const uint8_t* data, size_t size, TDib& out);

} // namespace lumo
