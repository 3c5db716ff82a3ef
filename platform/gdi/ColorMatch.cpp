/*
 * Finds the closest palette entry by scanning the entries in order and comparing squared RGB
 * distances, stopping early at an exact match.
 */
#include "platform/gdi/ColorMatch.h"

namespace lumo {

uint8_t NearestPaletteIndex(const PALETTEENTRY* palette, uint8_t r, uint8_t g, uint8_t b) {
    uint32_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (uint32_t i = 0; i < 256; ++i) {
        const int32_t dr = int32_t{palette[i].peRed} - r;
        const int32_t dg = int32_t{palette[i].peGreen} - g;
        const int32_t db = int32_t{palette[i].peBlue} - b;
        // At most 3 * 255 * 255 = 195075, so the sum fits int32_t.
        const auto d = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
        if (d < bestDistance) { // strict: a tie keeps the lower index
            bestDistance = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace lumo
