#pragma once
// The fixed part of every colour table the generator writes. Index 0 is black because the stats
// overlay keys on index 0; index 1 is the sprite cells' transparent key and appears nowhere else;
// white and red are there exactly once so the score text matches them exactly. The sprite and
// accent inks follow; the background's own colours fill the rest of the table.
#include <cstdint>
#include <vector>

#include "game/art/ArtTypes.h"

namespace lumo {

namespace art {

enum Ink : uint8_t {
    kBlack = 0,
    kKey,
    kWhite,
    kRed,
    // The figure.
    kOutline,
    kAntenna,
    kHelmetDark,
    kHelmetMid,
    kHelmetLight,
    kVisorDark,
    kVisorMid,
    kVisorLight,
    kEyeGlow,
    kEyeCore,
    kSuitDark,
    kSuitMid,
    kSuitLight,
    kSuitShine,
    kGearDark,
    kGearMid,
    kGearLight,
    kGearShine,
    kScarfDark,
    kScarfLight,
    kBulbMid,
    kBulbLight,
    // The still bottom platform: a floating island.
    kIslandOutline,
    kGrassDark,
    kGrassMid,
    kGrassLight,
    kGrassShine,
    kDirtDark,
    kDirtMid,
    kDirtLight,
    kRockDark,
    kRockMid,
    kRockLight,
    // The first sliding platform: a hover plate.
    kSteelOutline,
    kSteelDark,
    kSteelMid,
    kSteelLight,
    kSteelShine,
    kLampDim,
    kLampMid,
    kLampBright,
    kFlameOuter,
    kFlameInner,
    // The second sliding platform: a crystal slab.
    kCrystalOutline,
    kCrystalDark,
    kCrystalMid,
    kCrystalLight,
    kCrystalShine,
    kCrystalGlow,
    // Accents of the backgrounds, kept out of the quantiser so a few bright pixels keep their hue.
    kStarBlue,
    kStarWarm,
    kStarDim,
    kWindowDim,
    kWindowMid,
    kWindowBright,
    kMoonShadow,
    kMoonMid,
    kMoonLight,
    kInkCount
};

constexpr Color kKeyColor{255, 0, 255};

// Table with the fixed inks set and the remaining entries still free.
ColorTable FixedInks();

// Stores `colors` from index kInkCount on, nudging any that would repeat an earlier entry: the
// game's colour matching takes the first of equal entries, so every entry must be distinct for
// the image to survive loading unchanged.
void PlaceColors(ColorTable& table, const std::vector<Color>& colors);

// The accent inks a background may use besides its own quantised colours.
std::vector<uint8_t> AccentInks();

} // namespace art

} // namespace lumo
