#include "platform/display/PaletteLut.h"

namespace lumo {

void BuildPaletteLut(const PALETTEENTRY* palette, const TChannelLayout& layout,
                     uint32_t (&lut)[kPaletteSize]) {
    for (int i = 0; i < kPaletteSize; ++i) {
        const PALETTEENTRY& e = palette[i];
        lut[i] = (uint32_t{e.peRed} << layout.RShift) | (uint32_t{e.peGreen} << layout.GShift) |
                 (uint32_t{e.peBlue} << layout.BShift) | layout.AlphaMask;
    }
}

} // namespace lumo
