#pragma once
// The three platform looks, each a 64x64 cell whose walking surface is row 0 and whose body
// hangs below it in the upper rows: a grassy floating island for the still bottom platform, a
// hover plate and a crystal slab for the sliding ones.
#include "game/art/ArtTypes.h"

namespace lumo {

namespace art {

IndexedImage DrawIsland();
IndexedImage DrawHoverPlate();
IndexedImage DrawCrystalSlab();

} // namespace art

} // namespace lumo
