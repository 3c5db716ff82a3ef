#include "game/art/Inks.h"

#include <array>
#include <cstddef>

namespace lumo {

namespace art {
namespace {

constexpr std::array<Color, kInkCount> kInks = {{
    {0, 0, 0},       // kBlack
    kKeyColor,       // kKey
    {255, 255, 255}, // kWhite
    {255, 0, 0},     // kRed
    {28, 14, 40},    // kOutline
    {96, 84, 120},   // kAntenna
    {138, 140, 176}, // kHelmetDark
    {206, 208, 228}, // kHelmetMid
    {242, 242, 250}, // kHelmetLight
    {16, 30, 64},    // kVisorDark
    {30, 62, 110},   // kVisorMid
    {70, 124, 178},  // kVisorLight
    {96, 250, 236},  // kEyeGlow
    {214, 255, 250}, // kEyeCore
    {170, 62, 22},   // kSuitDark
    {234, 116, 30},  // kSuitMid
    {255, 170, 56},  // kSuitLight
    {255, 220, 128}, // kSuitShine
    {22, 90, 118},   // kGearDark
    {34, 150, 168},  // kGearMid
    {84, 212, 214},  // kGearLight
    {176, 248, 238}, // kGearShine
    {148, 0, 34},    // kScarfDark
    {255, 104, 86},  // kScarfLight
    {255, 226, 84},  // kBulbMid
    {255, 250, 196}, // kBulbLight
    {22, 16, 30},    // kIslandOutline
    {34, 112, 44},   // kGrassDark
    {72, 178, 58},   // kGrassMid
    {138, 228, 84},  // kGrassLight
    {206, 252, 146}, // kGrassShine
    {66, 40, 34},    // kDirtDark
    {112, 70, 46},   // kDirtMid
    {156, 106, 66},  // kDirtLight
    {58, 52, 74},    // kRockDark
    {94, 88, 112},   // kRockMid
    {138, 132, 156}, // kRockLight
    {20, 22, 36},    // kSteelOutline
    {62, 70, 94},    // kSteelDark
    {108, 120, 148}, // kSteelMid
    {160, 174, 200}, // kSteelLight
    {204, 216, 234}, // kSteelShine
    {150, 84, 12},   // kLampDim
    {255, 180, 36},  // kLampMid
    {255, 238, 150}, // kLampBright
    {236, 92, 196},  // kFlameOuter
    {255, 184, 246}, // kFlameInner
    {24, 20, 70},    // kCrystalOutline
    {72, 64, 178},   // kCrystalDark
    {110, 124, 236}, // kCrystalMid
    {162, 190, 255}, // kCrystalLight
    {226, 240, 255}, // kCrystalShine
    {120, 236, 255}, // kCrystalGlow
    {196, 214, 255}, // kStarBlue
    {255, 232, 196}, // kStarWarm
    {150, 156, 196}, // kStarDim
    {170, 120, 50},  // kWindowDim
    {240, 186, 80},  // kWindowMid
    {255, 230, 150}, // kWindowBright
    {196, 186, 170}, // kMoonShadow
    {236, 228, 206}, // kMoonMid
    {255, 250, 232}, // kMoonLight
}};

bool Taken(const ColorTable& table, size_t before, const Color& c) {
    for (size_t i = 0; i < before; ++i)
        if (table[i] == c)
            return true;
    return false;
}

} // namespace

ColorTable FixedInks() {
    ColorTable table{};
    for (size_t i = 0; i < kInks.size(); ++i)
        table[i] = kInks[i];
    return table;
}

void PlaceColors(ColorTable& table, const std::vector<Color>& colors) {
    size_t index = kInkCount;
    for (const Color& original : colors) {
        if (index >= table.size())
            break;
        Color c = original;
        // Step through neighbouring colours until the entry is new; the walk over ever wider
        // 3x3x3 neighbourhoods ends because fewer than 256 colours are taken.
        for (int step = 0; Taken(table, index, c) || c == kKeyColor; ++step) {
            const int radius = 1 + step / 27;
            const int cell = step % 27;
            const int offsets[3] = {cell % 3 - 1, (cell / 3) % 3 - 1, cell / 9 - 1};
            auto shift = [radius](uint8_t v, int o) {
                const int shifted = static_cast<int>(v) + o * radius;
                return static_cast<uint8_t>(shifted < 0 ? 0 : (shifted > 255 ? 255 : shifted));
            };
            c = {shift(original.r, offsets[0]), shift(original.g, offsets[1]),
                 shift(original.b, offsets[2])};
        }
        table[index++] = c;
    }
    // Unused entries get distinct dark greys-blues so the table never holds repeats.
    for (uint32_t n = 0; index < table.size(); ++n) {
        const Color c{static_cast<uint8_t>(1 + n % 7), static_cast<uint8_t>(1 + n / 7 % 7),
                      static_cast<uint8_t>(2 + n / 49)};
        if (!Taken(table, index, c))
            table[index++] = c;
    }
}

std::vector<uint8_t> AccentInks() {
    return {kBlack,     kWhite,     kRed,          kStarBlue,   kStarWarm, kStarDim,
            kWindowDim, kWindowMid, kWindowBright, kMoonShadow, kMoonMid,  kMoonLight};
}

} // namespace art

} // namespace lumo
