#include "platform/display/headless/FrameConvert.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace lumo {

void ConvertPicture(const uint8_t* src, int32_t pitch, int32_t width, int32_t height,
                    const PALETTEENTRY* palette, uint32_t* dst) {
    assert(src != nullptr && palette != nullptr && dst != nullptr);
    assert(width > 0 && height > 0 && pitch >= width);
    uint32_t lut[256];
    for (size_t i = 0; i < 256; ++i)
        lut[i] = PaletteColor(palette[i]);
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    const auto step = static_cast<size_t>(pitch);
    // The eight-at-once load reads the bytes in memory order only on little-endian machines.
    const size_t blocks = std::endian::native == std::endian::little ? w / 8 : 0;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* s = src + y * step;
        uint32_t* d = dst + y * w;
        // Eight indices in one load; each pixel is one table lookup.
        for (size_t b = 0; b < blocks; ++b, s += 8, d += 8) {
            uint64_t v;
            std::memcpy(&v, s, 8);
            d[0] = lut[v & 0xff];
            d[1] = lut[(v >> 8) & 0xff];
            d[2] = lut[(v >> 16) & 0xff];
            d[3] = lut[(v >> 24) & 0xff];
            d[4] = lut[(v >> 32) & 0xff];
            d[5] = lut[(v >> 40) & 0xff];
            d[6] = lut[(v >> 48) & 0xff];
            d[7] = lut[v >> 56];
        }
        for (size_t x = blocks * 8; x < w; ++x)
            *d++ = lut[*s++];
    }
}

} // namespace lumo
