#pragma once
/// \file
/// The 256 colours of a palette as 32-bit pixels of the output's layout, so that converting a
/// picture is one table lookup per pixel.
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// Where red, green and blue sit in a 32-bit output pixel, and which bits are alpha (set opaque).
struct TChannelLayout {
    uint8_t RShift = 16;
    uint8_t GShift = 8;
    uint8_t BShift = 0;
    uint32_t AlphaMask = 0;
};

constexpr int kPaletteSize = 256;

void BuildPaletteLut(const PALETTEENTRY* palette, const TChannelLayout& layout,
                     uint32_t (&lut)[kPaletteSize]);

} // namespace lumo
