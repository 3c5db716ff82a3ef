#pragma once
/// \file
/// Turns an 8-bit palette picture into 32-bit pixels. Runs once per flip, so it is kept tight:
/// one lookup table per call and eight pixels per step.
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// 0x00RRGGBB of a palette entry.
constexpr uint32_t PaletteColor(const PALETTEENTRY& e) {
    return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | uint32_t{e.peBlue};
}

/// Converts Width x Height pixels of Src (rows Pitch bytes apart) through Palette (256 entries)
/// into Dst (Width x Height, no padding). Pitch >= Width > 0, Height > 0; the caller checks
/// (asserted).
void ConvertPicture(const uint8_t* src, int32_t pitch, int32_t width, int32_t height,
                    const PALETTEENTRY* palette, uint32_t* dst);

} // namespace lumo
