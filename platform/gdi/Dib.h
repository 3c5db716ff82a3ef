#pragma once
/// \file
/// A decoded device-independent bitmap, normalised for drawing: rows top-down, one colour-table
/// index per pixel up to 8 bits, 0x00RRGGBB per pixel above. The file's bit depth and colour
/// table are kept, as a DIB section keeps them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiTypes.h"

// The largest pixel buffer a bitmap may take; anything bigger is refused before allocating.
// The fuzz build lowers it so that runs spend their time on parsing, not on clearing memory.
#ifndef LUMO_MAX_DIB_PIXEL_BYTES
/// The largest normalised pixel buffer in bytes, 64 MiB unless the build sets it lower.
#define LUMO_MAX_DIB_PIXEL_BYTES (uint64_t{64} << 20)
#endif
namespace lumo {

/// The largest normalised pixel buffer a bitmap may take, in bytes; bigger ones are refused.
constexpr uint64_t MaxDibPixelBytes = LUMO_MAX_DIB_PIXEL_BYTES;
/// So every pixel index, counted in 64 bits, also fits size_t where it has 32 (wasm32).
static_assert(MaxDibPixelBytes <= SIZE_MAX);

/// The decoder's output and a bitmap's pixels.
struct TDib {
    int32_t Width = 0;            ///< in pixels, > 0 once decoded
    int32_t Height = 0;           ///< in pixels, > 0 once decoded (the rows are top-down)
    uint16_t BitCount = 0;        ///< depth as stored: 1, 4, 8, 16, 24 or 32
    std::vector<RGBQUAD> Colors;  ///< colour table, at most 256 entries (empty above 8 bits)
    std::vector<uint8_t> Indices; ///< BitCount <= 8: Width * Height indices
    std::vector<uint32_t> Rgb;    ///< BitCount > 8: Width * Height 0x00RRGGBB values
};

/// Bytes per row at the stored depth, rounded up to whole 32-bit words (GDI's DIB row size).
constexpr uint64_t DibStride(uint64_t width, uint32_t bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

/// True when a Width x Height bitmap of this depth fits MaxDibPixelBytes once normalised.
bool DibSizeAllowed(int64_t width, int64_t height, uint32_t bitCount);

/// True when the pixel buffer matches the size and depth (what every consumer relies on).
bool DibIsConsistent(const TDib& dib);

/// Nearest-neighbour resize to Width x Height (both > 0), keeping depth and colour table.
/// Returns false, leaving out untouched, when the size is not allowed.
[[nodiscard]] bool ScaleDib(const TDib& src, int32_t width, int32_t height, TDib& out);

} // namespace lumo
