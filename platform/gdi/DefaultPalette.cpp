/*
 * Computes the palette at compile time and hands out a pointer to that one constant table.
 */
#include "platform/gdi/DefaultPalette.h"

#include <array>

namespace lumo {

namespace {

constexpr std::array<PALETTEENTRY, 256> MakeDefault() {
    std::array<PALETTEENTRY, 256> p{};
    for (unsigned i = 0; i < 256; ++i) {
        p[i].peRed = static_cast<uint8_t>(((i >> 5) & 7u) * 255u / 7u);
        p[i].peGreen = static_cast<uint8_t>(((i >> 2) & 7u) * 255u / 7u);
        p[i].peBlue = static_cast<uint8_t>((i & 3u) * 255u / 3u);
    }
    return p;
}

constexpr std::array<PALETTEENTRY, 256> kDefault = MakeDefault();
// 73 is binary 010 010 01: 2 * 255 / 7 = 72, and 1 * 255 / 3 = 85.
static_assert(kDefault[73] == PALETTEENTRY{72, 72, 85, 0});
static_assert(kDefault[224] == PALETTEENTRY{255, 0, 0, 0});

} // namespace

const PALETTEENTRY* DefaultPalette332() {
    return kDefault.data();
}

} // namespace lumo
