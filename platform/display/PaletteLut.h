#pragma once
/// \file
/// The 256 colours of a palette as 32-bit pixels of the output's layout, so that converting a
/// picture is one table lookup per pixel.
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// Where red, green and blue sit in a 32-bit output pixel, and which bits are alpha (set opaque).
struct TChannelLayout {
    uint8_t RShift = 16;    ///< bit position of red's 8 bits
    uint8_t GShift = 8;     ///< bit position of green's 8 bits
    uint8_t BShift = 0;     ///< bit position of blue's 8 bits
    uint32_t AlphaMask = 0; ///< bits set in every pixel; 0 for no alpha
};

/// Entries of a palette and of its table.
constexpr int kPaletteSize = 256;

/// Fills lut with each palette entry as an output pixel of that layout.
void BuildPaletteLut(const PALETTEENTRY* palette, const TChannelLayout& layout,
                     uint32_t (&lut)[kPaletteSize]);

} // namespace lumo
