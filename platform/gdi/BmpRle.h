#pragma once
/// \file
/// Run-length decoding of BI_RLE8 and BI_RLE4 pixel data (internal to the BMP decoder).
#include <cstddef>
#include <cstdint>

#include "platform/gdi/BmpDecoder.h"

namespace lumo {

/// Decodes a bottom-up RLE stream into width * height top-down indices (already zeroed: pixels
/// that the stream skips or never reaches stay 0). bitCount is 8 (RLE8) or 4 (RLE4).
[[nodiscard]] TBmpStatus DecodeRle(const uint8_t* data, size_t size, uint32_t bitCount,
                                   int32_t width, int32_t height, uint8_t* indices);

} // namespace lumo
