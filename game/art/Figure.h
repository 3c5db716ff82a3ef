#pragma once
// Lumo, the player's figure: a small astronaut with a glowing antenna and a red scarf, drawn in
// 64x64 cells. Standing, its boots rest on row 31, so a platform cell placed 32 rows lower
// carries it; jumping, it tucks and spins once around its middle over the 16 frames.
#include "game/art/ArtTypes.h"

namespace lumo {

namespace art {

constexpr int kCellSize = 64;
constexpr int kJumpFrames = 16;

IndexedImage DrawFigureStanding();
// frame: 1 to kJumpFrames; the cycle continues smoothly from the last frame to the first.
IndexedImage DrawFigureJump(int frame);
// The host's stand-in sprite: a glowing orb resting on row 31.
IndexedImage DrawOrb();

} // namespace art

} // namespace lumo
