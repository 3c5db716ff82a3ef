#pragma once
/// \file
/// Colour matching to an 8-bit palette: the nearest entry by RGB distance, ties to the lower index.
#include <cstdint>

#include "platform/gdi/GdiTypes.h"

namespace lumo {

/// The index of the entry of the 256-entry palette nearest to (r, g, b).
uint8_t NearestPaletteIndex(const PALETTEENTRY* palette, uint8_t r, uint8_t g, uint8_t b);
/// The index of the entry of the 256-entry palette nearest to colour c.
inline uint8_t NearestPaletteIndex(const PALETTEENTRY* palette, COLORREF c) {
    return NearestPaletteIndex(palette, GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace lumo
