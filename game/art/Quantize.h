#pragma once
// Turning painted RGB into palette indices: a variance-splitting colour quantiser picks the
// background's entries, and ordered dithering (each colour as the blend of the two nearby entries
// that match it best, laid out by an 8x8 Bayer threshold) keeps the long sky gradients free of
// bands without scattering stray colours.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/art/ArtTypes.h"

namespace lumo {

namespace art {

// Up to `count` colours that represent the pixels of `image` whose `mask` entry is non-zero
// (an empty mask takes every pixel).
std::vector<Color> QuantizeColors(const RgbImage& image, const std::vector<uint8_t>& mask,
                                  int count);

class PatternDither {
public:
    // Only the listed indices of `table` are ever picked.
    PatternDither(const ColorTable& table, std::vector<uint8_t> allowed);
    uint8_t Pick(Rgb color, int x, int y);

private:
    // Two entries and how many of the 64 threshold levels show the second.
    struct Mix {
        uint8_t first;
        uint8_t second;
        int level;
    };
    const Mix& MixFor(uint32_t key, Rgb color);

    const ColorTable& table_;
    std::vector<uint8_t> allowed_;
    std::unordered_map<uint32_t, Mix> cache_;
};

uint8_t ToByte(float v);

} // namespace art

} // namespace lumo
